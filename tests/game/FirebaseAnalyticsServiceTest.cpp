// The analytics reporter: launch, load and quit across runs, the first purchase on a device, the level end, and
// stored numbers and times that read back whatever the locale (or count as absent when they do not).
#include "PlayerFixture.h"
#include "platform/analytics/Analytics.h"
#include "platform/preferences/Preferences.h"

namespace player::test {
namespace {

using engine::Json;
using engine::TimeSpan;
using engine::WallClock;

class AnalyticsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        Observe();
    }
    // Collects the events of this run by name and parameters.
    void Observe() {
        platform->AnalyticsClient().SetObserver([this](const Json& event) {
            events.push_back({{"name", event["name"]}, {"parameters", event["parameters"]}});
        });
    }
    void Launch() {
        Relaunch();
        Observe();
        analytics->HandleGameLaunch();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& event : events) names.push_back(event["name"]);
        return names;
    }
    Json Milliseconds(size_t index) const { return events.at(index)["parameters"]["milliseconds"]; }
    void Advance(double seconds) { WallClock::Advance(TimeSpan::FromSeconds(seconds)); }

    std::vector<Json> events;
};

TEST_F(AnalyticsTest, LoadQuitAndLifetimeAcrossRuns) {
    analytics->HandleGameLaunch();
    Advance(2);
    analytics->HandleGameLoad();
    Advance(58);
    analytics->HandleGameClose();
    EXPECT_EQ(Names(), (std::vector<std::string>{"load_time", "life_time", "session_intensity"}));
    EXPECT_EQ(Milliseconds(0), 2000.0);
    EXPECT_EQ(Milliseconds(1), 60000.0);
    EXPECT_EQ(events[2]["parameters"]["type"], "only_launch");

    // The second run: the time since the quit, and a lifetime that adds both runs.
    events.clear();
    Advance(40);
    Launch();
    Advance(1);
    analytics->HandleGameLoad();
    analytics->HandleLevelStart();
    Advance(59);
    analytics->HandleGameClose();
    EXPECT_EQ(Names(), (std::vector<std::string>{"load_time", "session_interval", "life_time", "session_intensity"}));
    EXPECT_EQ(Milliseconds(0), 1000.0);
    EXPECT_EQ(Milliseconds(1), 41000.0);
    EXPECT_EQ(Milliseconds(2), 120000.0);
    EXPECT_EQ(events[3]["parameters"]["type"], "played_level");

    // A run that ends without a quit adds nothing.
    Launch();
    Advance(500);
    events.clear();
    Launch();
    Advance(10);
    analytics->HandleGameClose();
    EXPECT_EQ(Milliseconds(0), 130000.0);
}

TEST_F(AnalyticsTest, StoredTextsThatDoNotReadBackCountAsAbsent) {
    // As another locale would have written them.
    platform->Prefs().SetString("LifeTime", "60000,5");
    platform->Prefs().SetString("LastQuitDateTime", "01.03.2027 09:00:00");
    analytics->HandleGameLaunch();
    Advance(3);
    analytics->HandleGameLoad();
    analytics->HandleGameClose();
    EXPECT_EQ(Names(), (std::vector<std::string>{"load_time", "life_time", "session_intensity"}));
    EXPECT_EQ(Milliseconds(1), 3000.0);
    // What it stores itself reads back.
    EXPECT_TRUE(engine::DateTime::Parse(platform->Prefs().GetString("LastQuitDateTime")).has_value());
    EXPECT_EQ(platform->Prefs().GetString("LifeTime"), "3000");
}

TEST_F(AnalyticsTest, OnlyTheFirstStorePurchaseOnADeviceIsReportedAsFirst) {
    analytics->HandleGameLaunch();
    Advance(5);
    analytics->HandlePurchaseWithRealMoney("com.quenmar.crystal_low");
    Launch();
    analytics->HandlePurchaseWithRealMoney("com.quenmar.crystal_hi");
    EXPECT_EQ(Names(), (std::vector<std::string>{"iap_purchase", "first_purchase", "iap_purchase"}));
    EXPECT_EQ(events[0]["parameters"]["iap_name"], "com.quenmar.crystal_low");
    EXPECT_EQ(Milliseconds(1), 5000.0);
}

TEST_F(AnalyticsTest, ALevelEndReportsTheLevelThenItsOutcomeByName) {
    analytics->HandleLevelStart();
    Advance(42);
    analytics->HandleLevelEnd(12, true, 17, {{"Hammer", 2}});
    analytics->HandleLevelEnd(13, false, 30);
    analytics->HandlePiggyPurchase(3);
    ASSERT_EQ(Names(),
              (std::vector<std::string>{platform::Analytics::kLevelEndEvent, "Level_Complete_12",
                                        platform::Analytics::kLevelEndEvent, "Level_Failed_13", "piggy_purchased 3"}));
    EXPECT_EQ(events[0]["parameters"].dump(), Json({{"level_number", 12},
                                                    {"result", "win"},
                                                    {"turn_count", 17},
                                                    {"seconds", 42.0},
                                                    {"used_booster_Hammer_count", 2}})
                                                  .dump());
    EXPECT_EQ(events[2]["parameters"]["result"], "lose");
    EXPECT_TRUE(events[1]["parameters"].empty());
}

}  // namespace
}  // namespace player::test
