// Rewarded advertisements behind the consent step, on the platform's house advertisements with the shipped ads
// settings: nothing is asked of the network before the consent step starts the manager (and nothing at all when
// that step fails), a ready advertisement is offered and shown once, a spent one is replaced alone, and going
// offline stops loads and shows until the device is back. The template's shops give their advertisement's reward
// only when one was ready.
#include "FakeNetwork.h"
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/InternetController.h"
#include "game/player/AdsManager.h"
#include "game/player/ConsentSetup.h"
#include "game/player/StandInScreens.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/TemplateScreens.h"
#include "platform/Completions.h"
#include "platform/PlatformConfig.h"
#include "platform/ads/Ads.h"
#include "platform/analytics/Analytics.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using player::test::PlayerTest;

const std::vector<std::string> kRewardedUnits = {"tilvaro-rewarded-out-of-moves", "tilvaro-rewarded-design-reward",
                                                 "tilvaro-rewarded-daily-free-item"};

class AdsTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        PlayerTest::SetUp();
        app = runtime->CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container->BindInstance<IApplicationService>(app, false);
        container->BindInstance<platform::HttpClient>(&http, false);
        container->BindInstance<platform::Reachability>(&network, false);
        container->BindInstance<platform::PlatformConfig>(&config, false);
        container->BindInstance<platform::AdsClient>(&platform->Ads(), false);
        platform->AnalyticsClient().SetObserver([this](const engine::Json& event) {
            if (event["name"] == "ad_click") clicks.push_back(event["parameters"]["source"].get<std::string>());
        });
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::SetSink(nullptr);
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }

    // The scene's ads manager and consent step, as the boot makes them; the consent step starts on the next frame.
    void MakeScene(bool insideConsentRegion) {
        engine::Entity* object = runtime->CreateEntity("AdsManager");
        ads = object->AddComponent<AdsManager>();
        ads->adsSettings = engine::Resources::Load<AdsSettings>("config/AdsSettings");
        container->InjectInto(*ads);
        consent =
            std::make_unique<platform::LocalConsent>(platform->Queue(), platform->Faults(), platform->StandInScreens(),
                                                     platform->ThisDevice(), insideConsentRegion);
        step = runtime->CreateEntity("GDPRConsent")->AddComponent<GDPRConsent>();
        step->consent = consent.get();
    }
    // Answers the connectivity probe in flight; offline needs a failed probe on an unreachable network.
    void Probe(bool online) {
        network.status = online ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                : platform::NetworkReachability::NotReachable;
        platform->SetOnline(online);
        ASSERT_FALSE(http.pending.empty());
        if (online)
            http.Succeed();
        else
            http.Fail();
        RunFor(4.1);
    }
    const std::vector<std::string>& Requests() { return platform->Ads().Requests(); }
    bool Logged(const std::string& line) {
        for (const std::string& each : logged)
            if (each.find(line) != std::string::npos) return true;
        return false;
    }

    ApplicationService* app = nullptr;
    FakeHttp http;
    FakeReachability network;
    platform::PlatformConfig config;
    AdsManager* ads = nullptr;
    GDPRConsent* step = nullptr;
    std::unique_ptr<platform::LocalConsent> consent;
    std::vector<std::string> clicks;
    std::vector<std::string> logged;
};

TEST_F(AdsTest, NothingIsRequestedBeforeTheConsentStepStartsTheManagerNorAtAllWhenItFails) {
    platform->Faults().consent.fail = true;
    MakeScene(false);
    // What the level window and the screens do before the consent step has an answer.
    ads->CreateAndLoadAd();
    EXPECT_FALSE(ads->CheckRewardedAd(GamePlaceAds::OutMovesFree));
    ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    RunFor(1);
    EXPECT_TRUE(ads->ActivateAds) << "the consent step's start lets ads be active";
    EXPECT_TRUE(ErrorLogged(platform->Faults().consent.failMessage));
    EXPECT_FALSE(ads->Started());
    ads->CreateAndLoadAd();
    ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    EXPECT_FALSE(ads->CheckRewardedAd(GamePlaceAds::WinReward));
    RunFor(1);
    EXPECT_TRUE(Requests().empty()) << "no advertisement is requested in a run whose consent step failed";
    EXPECT_TRUE(clicks.empty());
    EXPECT_TRUE(ads->AdUnitId(GamePlaceAds::OutMovesFree).empty()) << "the ad unit ids are not even chosen";
}

TEST_F(AdsTest, TheConsentFormIsAskedAgainAfterADismissalAndTheManagerStartsBeforeTheAnswer) {
    std::vector<std::function<void(platform::ConsentChoice)>> forms;
    platform->StandInScreens().showConsentForm = [&forms](std::function<void(platform::ConsentChoice)> answered) {
        forms.push_back(std::move(answered));
    };
    MakeScene(true);
    RunFor(0.5);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_TRUE(ads->Started()) << "started as soon as the consent information is known";
    EXPECT_EQ(Requests(), kRewardedUnits) << "the three rewarded placements, in order";
    forms[0](platform::ConsentChoice::Dismiss);
    RunFor(0.5);
    ASSERT_EQ(forms.size(), 2u) << "a dismissal without a decision shows the form again";
    forms[1](platform::ConsentChoice::Consent);
    RunFor(0.5);
    EXPECT_EQ(forms.size(), 2u);
    EXPECT_EQ(consent->Status(), platform::ConsentStatus::Obtained);
}

TEST_F(AdsTest, AReadyAdvertisementIsOfferedAndShownOnceAndOnlyASpentSlotIsReloaded) {
    MakeScene(false);
    ads->ShowRewardedAd(GamePlaceAds::WinReward);  // before the consent step: nothing, not even the click
    RunFor(0.1);
    ASSERT_TRUE(ads->Started());
    ads->ShowRewardedAd(GamePlaceAds::WinReward);  // its load has not come back yet
    EXPECT_EQ(clicks, (std::vector<std::string>{"WinReward"}));
    EXPECT_TRUE(Logged("Ads: Wrong place"));
    RunFor(0.5);

    EXPECT_FALSE(ads->CheckRewardedAd(GamePlaceAds::IntWinLevel));
    EXPECT_TRUE(Logged("Ads: Check Rewarded Ad IntWinLevel False"));
    ASSERT_TRUE(ads->CheckRewardedAd(GamePlaceAds::OutMovesFree));
    EXPECT_TRUE(Logged("Ads: Check Rewarded Ad OutMovesFree True"));
    ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    EXPECT_EQ(platform->Ads().Shown(), 1);
    EXPECT_EQ(clicks.back(), "OutMovesFree");
    EXPECT_FALSE(ads->CheckRewardedAd(GamePlaceAds::OutMovesFree)) << "a shown advertisement is spent";
    ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    EXPECT_EQ(platform->Ads().Shown(), 1);

    // The next level window asks for a new one for the spent slot and leaves the ready ones alone.
    const size_t before = Requests().size();
    ads->CreateAndLoadAd();
    RunFor(0.5);
    ASSERT_EQ(Requests().size(), before + 1);
    EXPECT_EQ(Requests().back(), kRewardedUnits[0]);
    EXPECT_TRUE(ads->CheckRewardedAd(GamePlaceAds::OutMovesFree));

    // A failed load is logged, keeps what the slot held and is not tried again.
    platform->Faults().ads.fail = true;
    ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    ads->CreateAndLoadAd();
    RunFor(2);
    EXPECT_TRUE(ErrorLogged("Rewarded ad failed to load an ad with error : " + platform->Faults().ads.failMessage));
    EXPECT_EQ(Requests().size(), before + 2);
    EXPECT_NE(*ads->Slot(GamePlaceAds::OutMovesFree), nullptr);
}

TEST_F(AdsTest, OfflineNothingLoadsOrShowsAndComingBackOnlineLoadsAgain) {
    MakeScene(false);
    Probe(false);
    ASSERT_TRUE(ads->Started());
    EXPECT_FALSE(ads->ActivateAds);
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(ads->CheckRewardedAd(GamePlaceAds::OutMovesFree));
    ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    RunFor(0.5);
    EXPECT_TRUE(Requests().empty()) << "a check offline loads nothing";
    EXPECT_TRUE(clicks.empty()) << "a show offline does nothing, not even the click";

    Probe(true);
    EXPECT_TRUE(ads->ActivateAds);
    EXPECT_TRUE(platform->Ads().PausesAppWhileShowing());
    EXPECT_EQ(Requests(), kRewardedUnits) << "the client is initialised again and the ads loaded";
    EXPECT_TRUE(ads->CheckRewardedAd(GamePlaceAds::FreeDailyIap));
}

TEST_F(AdsTest, TheTemplateShopsGiveTheirRewardOnlyForAnAdvertisementReadyToWatch) {
    MakeScene(false);
    SignIn();
    auto* lifeShop = runtime->CreateEntity("LifeShop")->AddComponent<LifeShop>();
    auto* coinShop = runtime->CreateEntity("ShopPopup")->AddComponent<ShopPopup>();
    ASSERT_TRUE(host->lives && host->gameSettings);
    host->lives->defaultField = "CapOfLife";
    host->lives->SetValue(1);
    ads->ActivateAds = false;  // as while the device is offline
    EXPECT_FALSE(lifeShop->WatchAd());
    EXPECT_EQ(host->lives->GetValue(), 1);
    EXPECT_EQ(platform->Ads().Shown(), 0);

    ads->ActivateAds = true;
    RunFor(0.6);
    ASSERT_TRUE(ads->Started());
    ASSERT_TRUE(lifeShop->WatchAd());
    EXPECT_EQ(host->lives->GetValue(), host->gameSettings->CapOfLife);
    EXPECT_EQ(platform->Ads().Shown(), 1);

    // The coin shop's advertisement shares the spent slot: nothing until a new one has loaded.
    const int coins = users->CurrentUser()->Coins;
    EXPECT_FALSE(coinShop->WatchAd());
    ads->CreateAndLoadAd();
    RunFor(0.5);
    ASSERT_TRUE(coinShop->WatchAd());
    EXPECT_EQ(platform->Ads().Shown(), 2);
    EXPECT_EQ(users->CurrentUser()->Coins, coins + host->gameSettings->coinsReward);
}

// The house advertisement as the player sees it: it counts its length down, and closing it early is not watching it.
TEST_F(AdsTest, TheHouseAdvertisementCountsDownAndAnEarlyCloseIsNotAWatch) {
    engine::Entity* root =
        runtime->Instantiate(*engine::Resources::Load<engine::Template>("ui/HouseAd"), nullptr, true);
    auto* screen = root->GetComponent<HouseAdScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->screen->ActiveSelf());
    std::vector<bool> watched;
    for (int show = 0; show < 2; ++show) {
        // As the platform's advertisement asks for it.
        ASSERT_TRUE(platform->StandInScreens().showAd);
        platform->StandInScreens().showAd(platform::LocalAds::kAdSeconds,
                                          [&watched](bool toTheEnd) { watched.push_back(toTheEnd); });
        EXPECT_TRUE(screen->screen->ActiveSelf());
        RunFor(show == 0 ? 2 : platform::LocalAds::kAdSeconds + 0.2);
        EXPECT_EQ(screen->countdown->text, show == 0 ? "Reward in 3" : "Reward earned!");
        EXPECT_EQ(screen->rewardBadge->ActiveSelf(), show == 1);
        screen->Close();
        screen->Close();
        EXPECT_FALSE(screen->screen->ActiveSelf());
    }
    EXPECT_EQ(watched, (std::vector<bool>{false, true})) << "each show is closed once";
    runtime->DestroyImmediate(root);
    EXPECT_FALSE(platform->StandInScreens().showAd) << "a screen that goes takes its show back";
}

}  // namespace
