// The stand-ins for the advertising network, its consent form and the social client: answers on later frames,
// loads that need the network, an advertisement shown once through the game's screen, and the consent answer kept
// across runs.
#include "PlatformFixture.h"
#include "platform/ads/Ads.h"
#include "platform/device/Device.h"
#include "platform/social/Social.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>

namespace platform::test {
namespace {

// Each helper starts a request, runs two frames so that the callback can come, and hands the
// answer back as a plain return value.
class AdsTest : public PlatformTest {
protected:
    // Loads one advertisement and waits for the answer.
    std::shared_ptr<RewardedAd> Load(const std::string& id, std::string* error = nullptr) {
        // The callback writes to these locals by reference, so the frames that deliver the answer
        // have to run before Load returns.
        std::shared_ptr<RewardedAd> loaded;
        bool answered = false;
        platform.Ads().LoadRewardedAd(id, [&](std::shared_ptr<RewardedAd> ad, const std::string& e) {
            loaded = std::move(ad);
            answered = true;
            if (error) *error = e;
        });
        EXPECT_FALSE(answered) << "the answer comes on a later frame";
        Frames(2);
        EXPECT_TRUE(answered);
        return loaded;
    }
    // Asks for the consent information and waits for the answer.
    std::string UpdateConsent(const ConsentRequest& request = {}) {
        // The optional keeps two cases apart: an empty string is an answer without an error, while
        // no value means the callback never came.
        std::optional<std::string> answer;
        platform.Consent().RequestConsentInfoUpdate(request, [&](const std::string& error) { answer = error; });
        Frames(2);
        EXPECT_TRUE(answer.has_value());
        return answer.value_or("no answer");
    }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // following Relaunch.
    void WriteConfig(const std::string& text) { std::ofstream(folder + "/" + PlatformConfig::kFileName) << text; }
};

TEST_F(AdsTest, AnAdvertisementNeedsTheNetworkAndShowsOnceThroughTheScreen) {
    struct Case {
        const char* what;
        std::string id;
        bool networkDown, refused;
    };
    // Each row has a single reason to fail: the first is online with no fault set, so only its
    // empty id can be refused. The error string is new for each row, so a message cannot carry
    // over from the row before.
    for (const Case& c : {Case{"no ad unit id", "", false, false}, Case{"offline", "unit-1", true, false},
                          Case{"a refusal", "unit-1", false, true}}) {
        platform.SetOnline(!c.networkDown);
        platform.Faults().ads.fail = c.refused;
        std::string error;
        EXPECT_EQ(Load(c.id, &error), nullptr) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    platform.SetOnline(true);
    platform.Faults().ads.fail = false;

    // The screen keeps the closing callback here instead of calling it, so the test decides when
    // the advertisement ends.
    std::function<void(bool)> closeScreen;
    double shownFor = 0;
    platform.StandInScreens().showAd = [&](double seconds, std::function<void(bool)> closed) {
        shownFor = seconds;
        closeScreen = std::move(closed);
    };
    std::shared_ptr<RewardedAd> ad = Load("unit-1");
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    int closed = 0;
    ad->Show([&] { ++closed; });
    EXPECT_FALSE(ad->CanShowAd()) << "a shown advertisement cannot be shown again";
    // The second Show must neither open the screen nor call its callback: Shown stays at 1, and
    // closing the screen below brings the count to 1, not 2.
    ad->Show([&] { ++closed; });
    EXPECT_EQ(shownFor, LocalAds::kAdSeconds);
    EXPECT_EQ(platform.Ads().Shown(), 1);
    ASSERT_TRUE(closeScreen);
    closeScreen(false);  // skipped by the player
    EXPECT_EQ(closed, 1);

    // Without a screen it runs its length unseen; a client gone with its platform calls nobody back.
    platform.StandInScreens().showAd = nullptr;
    std::shared_ptr<RewardedAd> unseen = Load("unit-2");
    ASSERT_NE(unseen, nullptr);
    unseen->Show([&] { ++closed; });
    // The length in seconds times 30 frames a second, with two frames to spare.
    Frames(static_cast<int>(LocalAds::kAdSeconds * 30) + 2);
    EXPECT_EQ(closed, 2);
    // Failed loads are recorded too: the empty id, then unit-1 three times (offline, refused,
    // loaded), then unit-2.
    EXPECT_EQ(platform.Ads().Requests(), (std::vector<std::string>{"", "unit-1", "unit-1", "unit-1", "unit-2"}));
    // The test's shared pointer keeps this advertisement alive past the relaunch, so it has to
    // cope with its client being gone.
    std::shared_ptr<RewardedAd> orphan = Load("unit-3");
    Relaunch();
    EXPECT_FALSE(orphan->CanShowAd());
}

TEST_F(AdsTest, ConsentIsAskedInsideTheRegionUntilThePlayerAnswersAndTheAnswerIsKept) {
    EXPECT_EQ(UpdateConsent(), "");
    EXPECT_EQ(platform.Consent().Status(), ConsentStatus::NotRequired) << "outside the region by default";
    EXPECT_FALSE(platform.Consent().IsConsentFormAvailable());

    // A debug request names this device: it counts as inside the region.
    EXPECT_EQ(UpdateConsent({false, true, {platform.ThisDevice().UniqueId()}}), "");
    EXPECT_EQ(platform.Consent().Status(), ConsentStatus::Required);

    // This time the request names no device, so the region has to come from the file, which takes
    // a relaunch to apply.
    WriteConfig(R"({"consentRegion": true})");
    Relaunch();
    EXPECT_EQ(UpdateConsent(), "");
    EXPECT_EQ(platform.Consent().Status(), ConsentStatus::Required);
    ASSERT_TRUE(platform.Consent().IsConsentFormAvailable());

    std::function<void(ConsentChoice)> answer;
    platform.StandInScreens().showConsentForm = [&](std::function<void(ConsentChoice)> answered) {
        answer = std::move(answered);
    };
    std::shared_ptr<ConsentForm> form;
    platform.Consent().LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const std::string&) { form = f; });
    Frames(2);
    ASSERT_NE(form, nullptr);
    int dismissals = 0;
    // Two callbacks are chained here: the screen reports the player's choice to the form, and the
    // form then reports its dismissal to this one, with an empty error.
    form->Show([&](const std::string& error) {
        EXPECT_EQ(error, "");
        ++dismissals;
    });
    answer(ConsentChoice::Dismiss);
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(platform.Consent().Status(), ConsentStatus::Required) << "a dismissal decides nothing";
    // Unlike an advertisement, the same form can be shown again after it was dismissed.
    form->Show([&](const std::string&) { ++dismissals; });
    answer(ConsentChoice::Decline);
    // Obtained means that the player has answered, not agreed; Answer tells which choice it was.
    EXPECT_EQ(platform.Consent().Status(), ConsentStatus::Obtained);
    EXPECT_EQ(platform.Consent().Answer(), "declined");

    Relaunch();
    EXPECT_EQ(UpdateConsent(), "");
    EXPECT_EQ(platform.Consent().Status(), ConsentStatus::Obtained) << "the answer outlives the run";

    platform.Faults().consent.fail = true;
    EXPECT_EQ(UpdateConsent(), platform.Faults().consent.failMessage);
    // The information request and the form load have separate faults, so the first is cleared to
    // leave the form load as the only failure.
    platform.Faults().consent.fail = false;
    platform.Faults().consentForm.fail = true;
    std::string formError;
    platform.Consent().LoadConsentForm([&](std::shared_ptr<ConsentForm> f, const std::string& e) {
        EXPECT_EQ(f, nullptr);
        formError = e;
    });
    Frames(2);
    EXPECT_EQ(formError, platform.Faults().consentForm.failMessage);
}

// Of the three events, the first comes before Initialize and the last while the fault is set, so
// only the middle one may reach the file.
TEST_F(AdsTest, AppEventsAreKeptOnlyOnceTheSocialClientIsInitialised) {
    SocialClient& social = platform.Social();
    social.LogAppEvent("too_early", 1.0);
    social.Initialize();
    social.LogAppEvent("vip_pass_viewed", 4.99, {{"season", std::string("summer")}});
    platform.Faults().social.fail = true;
    social.LogAppEvent("refused");

    std::ifstream in(folder + "/" + LocalSocial::kFileName);
    std::vector<nlohmann::json> lines;
    // The file holds one JSON object per line; a broken line makes parse throw, which fails the
    // test.
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["name"], "vip_pass_viewed");
    // The event's number is stored among its parameters under the key value, beside the ones
    // passed in the map.
    EXPECT_EQ(lines[0]["parameters"], nlohmann::json({{"season", "summer"}, {"value", 4.99}}));
}

}  // namespace
}  // namespace platform::test
