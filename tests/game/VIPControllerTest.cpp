// The season pass's controller on a real platform with the shipped calendar (a season every month): the season is
// chosen by instants, so its last local hours in any zone keep the pass; a move across zones is no new season,
// while the next month is; without a season the stored progress is left alone and the first season found loads its
// tracks over the record's progress; the pass holds the life cap at 8 until its season ends.
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "game/GameTypes.h"
#include "game/economy/VIPController.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameSettings.h"
#include "platform/documents/DocumentValues.h"

#include <string>
#include <vector>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using player::test::PlayerTest;
using player::test::TimeZone;
using vippass::State;

constexpr int U = static_cast<int>(State::Unlocked);
constexpr int C = static_cast<int>(State::Claimed);

// A local time of the zone in force, as the instant it names.
DateTime Local(int year, int month, int day, int hour, int minute = 0) {
    const DateTime guess = DateTime::FromParts(year, month, day, hour, minute, 0);
    // The zone's offset at that time; a second look settles a time near a change of offset.
    DateTime utc = guess - DateTime::LocalOffsetAt(guess.Ticks());
    utc = guess - DateTime::LocalOffsetAt(utc.Ticks());
    return utc;
}

class VIPControllerTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        PlayerTest::SetUp();
        // The calendar is made around the day the content is first looked at: here, 2027-03-01.
        ASSERT_FALSE(VIPController::LoadSeasons().empty());
    }
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }

    // A run of the game at `now`: the player signed in, the lives counter at `lives`, and the pass started.
    VIPController* Launch(DateTime now, int lives = 5) {
        engine::WallClock::UseVirtual(now);
        if (!users->CurrentUser()) SignIn();
        counter = runtime->CreateEntity("Lives")->AddComponent<GUICounter>();
        counter->SetValue(lives);
        host->lives = counter;
        controller = runtime->CreateEntity("VIPController")->AddComponent<VIPController>();
        container->InjectInto(*controller);
        Frames(3);
        return controller;
    }
    void Relaunch(DateTime now, int lives = 5) {
        PlayerTest::Relaunch();
        Launch(now, lives);
    }
    std::string SeasonName() const { return controller->season ? controller->season->Name() : "none"; }
    VIPProgressData Stored() { return VIPProgressData::FromDocument(Server()["VIPProgress"]); }
    int Cap() { return engine::Resources::Load<GameSettings>("Settings/GameSettings")->CapOfLife; }
    // Buys the pass, wins one level's XP and claims the free reward of level 1.
    void BuyAndClaim() {
        controller->AddXP(1);
        controller->VIPPurchased();
        VIPController::ClaimLevelReward(false, 0);
        RunFor(1.5);
    }

    VIPController* controller = nullptr;
    GUICounter* counter = nullptr;
};

class VIPZoneTest : public VIPControllerTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(VIPZoneTest, TheLastLocalHoursOfASeasonKeepThePass) {
    TimeZone tz(GetParam());
    Launch(Local(2027, 3, 12, 9));
    BuyAndClaim();
    ASSERT_EQ(SeasonName(), "Season-2027-03-01");
    const DateTime end = controller->LocalSeasonEndDate();

    // Half an hour before local midnight on the last day: still March's season, with its pass and claims.
    Relaunch(Local(2027, 3, 31, 23, 30));
    EXPECT_EQ(SeasonName(), "Season-2027-03-01");
    EXPECT_TRUE(controller->SeasonRunning());
    const std::shared_ptr<VIPProgressData> kept = VIPController::Progress();
    EXPECT_TRUE(kept->vip);
    EXPECT_EQ(kept->freeStates[0], C);
    EXPECT_EQ(controller->LocalSeasonEndDate(), end);
    EXPECT_EQ(Cap(), VIPController::kPassCap);
    EXPECT_EQ(Server()["MaxHealth"], VIPController::kPassCap);
}

// Ten hours east of UTC, eight west with its change to summer time inside the season, and UTC.
INSTANTIATE_TEST_SUITE_P(Zones, VIPZoneTest, ::testing::Values("AEST-10", "PST8PDT,M3.2.0,M11.1.0", "UTC0"));

TEST_F(VIPControllerTest, AMoveAcrossZonesIsNoNewSeasonButTheNextMonthIs) {
    // From the first zone of the day to the last: the season's local end moves 26 hours later.
    {
        TimeZone east("XXX-14");
        Launch(Local(2027, 3, 20, 12));
        BuyAndClaim();
    }
    const VIPProgressData bought = Stored();
    ASSERT_TRUE(bought.vip);
    const engine::Json storedEnd = Server()["CurrentVIPSeasonEndDate"];
    {
        TimeZone west("XXX12");
        Relaunch(Local(2027, 3, 21, 12), 8);
        EXPECT_EQ(SeasonName(), "Season-2027-03-01");
        EXPECT_EQ(*VIPController::Progress(), bought) << "the same season: pass and claims stay";
        EXPECT_EQ(Server()["CurrentVIPSeasonEndDate"], storedEnd);
        EXPECT_EQ(counter->GetValue(), 8) << "the pass's lives are not cut";

        // The season ends while the game runs: April's starts fresh, and the pass's cap goes with March's.
        engine::WallClock::UseVirtual(Local(2027, 4, 1, 0, 0) + TimeSpan::FromSeconds(1));
        RunFor(2);
        EXPECT_EQ(SeasonName(), "Season-2027-04-01");
        const VIPProgressData fresh = Stored();
        EXPECT_FALSE(fresh.vip);
        EXPECT_EQ(fresh.currentLevel, 0);
        EXPECT_EQ(fresh.freeStates, std::vector<int>(kSeasonLevels, 0));
        EXPECT_EQ(Cap(), VIPController::kCap);
        EXPECT_EQ(counter->GetValue(), VIPController::kCap);
        EXPECT_NE(Server()["CurrentVIPSeasonEndDate"], storedEnd);
    }
}

TEST_F(VIPControllerTest, WithoutASeasonTheStoredProgressStaysAndTheFirstSeasonFoundLoadsItsTracksOverIt) {
    // A pass of March with two levels reached, one claimed.
    Launch(Local(2027, 3, 5, 10));
    controller->AddXP(1);
    controller->AddXP(2);
    controller->VIPPurchased();
    VIPController::ClaimLevelReward(true, 0);
    RunFor(1.5);
    const VIPProgressData march = Stored();
    ASSERT_EQ(march.currentLevel, 2);
    ASSERT_EQ(march.vipStates[0], C);
    ASSERT_EQ(march.vipStates[1], U);

    // Far past the calendar this run knows: no season, and nothing stored is touched; no pass without a season.
    Relaunch(DateTime::FromParts(2027, 9, 1, 10, 0, 0), 8);
    EXPECT_EQ(SeasonName(), "none");
    RunFor(2);
    EXPECT_EQ(Stored(), march);
    EXPECT_EQ(Cap(), VIPController::kCap);
    EXPECT_EQ(counter->GetValue(), VIPController::kCap);
    controller->AddXP(5);
    RunFor(1.5);
    EXPECT_EQ(Stored(), march) << "XP without a season is kept in memory only";

    // The clock comes back into March: the season is found, its tracks are loaded and the record's progress
    // (nothing else was cached for it) goes on, pass and claims included.
    engine::WallClock::UseVirtual(Local(2027, 3, 6, 10));
    RunFor(2);
    ASSERT_EQ(SeasonName(), "Season-2027-03-01");
    EXPECT_EQ(controller->season->freeLevels.size(), static_cast<size_t>(kSeasonLevels));
    EXPECT_EQ(controller->season->vipLevels.size(), static_cast<size_t>(kSeasonLevels));
    const std::shared_ptr<VIPProgressData> now = VIPController::Progress();
    EXPECT_TRUE(now->vip);
    EXPECT_EQ(now->vipStates[0], C);
    EXPECT_EQ(now->vipStates[1], U);
    EXPECT_EQ(Cap(), VIPController::kPassCap);
}

TEST_F(VIPControllerTest, XPPastTheLastLevelChangesNothingAndAPassGrantedTwiceKeepsItsClaims) {
    Launch(Local(2027, 3, 5, 10));
    for (int level = 0; level < kSeasonLevels; ++level) {
        const int need = controller->season->xpForLevel[static_cast<size_t>(level)];
        controller->AddXP(need);
    }
    VIPController::ClaimLevelReward(false, kSeasonLevels - 1);
    controller->VIPPurchased();
    VIPController::ClaimLevelReward(true, 3);
    controller->VIPPurchased();
    RunFor(1.5);
    const VIPProgressData done = Stored();
    EXPECT_EQ(done.currentLevel, kSeasonLevels);
    EXPECT_EQ(done.vipStates[3], C);
    EXPECT_EQ(done.freeStates[kSeasonLevels - 1], C);

    int levelUps = 0;
    VIPController::OnLevelUp.Add(this, [&levelUps] { ++levelUps; });
    controller->AddXP(10);
    RunFor(1.5);
    EXPECT_EQ(Stored(), done);
    EXPECT_EQ(VIPController::Progress()->currentXP, 0);
    EXPECT_EQ(levelUps, 0);
    VIPController::OnLevelUp.Remove(this);
}

}  // namespace
