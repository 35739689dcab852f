// The infinity boosters on a real platform: the seven countdowns the pregame popup starts, the flags the record's
// deliveries keep, the end of a period written to the record, and a resume that counts the time away.
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "game/GameTypes.h"
#include "game/economy/BoostersService.h"
#include "game/economy/BoostersTimer.h"
#include "game/framework/ApplicationService.h"
#include "game/player/InfinityBoosters.h"

#include <map>
#include <vector>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using Kind = InfinityBoosterType;
using player::test::PlayerTest;

constexpr Kind kKinds[] = {Kind::Rocket, Kind::Dynamite,    Kind::ColorBomb, Kind::Hammer,
                           Kind::Saw,    Kind::PaintRoller, Kind::Windmill};

class InfinityBoostersTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        PlayerTest::SetUp();
        app = runtime->CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container->BindInstance<IApplicationService>(app, false);
        timer = static_cast<BoostersTimer*>(container->BindSingleton<IBoostersTimer, BoostersTimer>());
        boosters = static_cast<BoostersService*>(container->BindSingleton<IBoostersService, BoostersService>());
        for (Kind kind : kKinds) {
            timer->InfinityRemain(kind).Add(this, [this, kind](float seconds) { told[kind].push_back(seconds); });
            timer->InfinityEnded(kind).Add(this, [this, kind] { ++ended[kind]; });
        }
        SignIn();
        RunFor(1.5);  // the sign-in's own profile update
    }
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }
    DateTime Now() { return firestore->GetLocalTime(); }
    UserData& User() { return *users->CurrentUser(); }
    // What the pregame popup does when it shows: every kind from the record's end times.
    void ShowPregame() {
        for (Kind kind : kKinds) timer->UpdateInfinityTimer(kind, (User().*InfinityBoosterOf(kind).endTime).ToLocal());
    }
    // A period granted as the reward provider does, delivered and told to the screens.
    void Grant(Kind kind, double seconds) {
        (writer->*InfinityBoosterOf(kind).write)(true, Now() + TimeSpan::FromSeconds(seconds));
        RunFor(1.5);
    }

    ApplicationService* app = nullptr;
    BoostersTimer* timer = nullptr;
    BoostersService* boosters = nullptr;
    std::map<Kind, std::vector<float>> told;
    std::map<Kind, int> ended;
};

TEST_F(InfinityBoostersTest, APregameShowWithNoPeriodEndsEveryCountdownAtOnceAndWritesNothing) {
    const engine::Json before = Server();
    ShowPregame();
    for (Kind kind : kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(ended[kind], 1);
        EXPECT_FALSE(timer->Running(kind));
        // A pre-level kind tells its non-positive time once before it ends; an in-level one tells nothing.
        EXPECT_EQ(told[kind].size(), InfinityBoosterOf(kind).preLevel ? 1u : 0u);
    }
    RunFor(2);
    EXPECT_EQ(Server(), before);
}

TEST_F(InfinityBoostersTest, AGrantedPeriodCountsDownOnlyFromThePregameAndEndsInTheRecord) {
    Grant(Kind::Hammer, 10);
    EXPECT_TRUE(boosters->IsInfinityHammer());
    EXPECT_FALSE(timer->Running(Kind::Hammer)) << "no countdown runs until the pregame popup shows";

    ShowPregame();
    ASSERT_EQ(told[Kind::Hammer].size(), 1u) << "an in-level kind tells its time once at the start";
    EXPECT_NEAR(told[Kind::Hammer][0], 10, 1.6);
    timer->UpdateInfinityHammerTimer(Now() + TimeSpan::FromHours(1));
    Live(3.5);
    const auto& hammer = told[Kind::Hammer];
    ASSERT_EQ(hammer.size(), 4u) << "a second start leaves the running countdown alone";
    for (size_t i = 1; i < hammer.size(); ++i) EXPECT_FLOAT_EQ(hammer[i], hammer[i - 1] - 1);

    // Closing the popup stops every countdown; the next show counts from the stored end again.
    timer->Initialise();
    BoostersTimer::CleanUp.Raise();
    EXPECT_FALSE(timer->Running(Kind::Hammer));
    Live(2);
    EXPECT_EQ(hammer.size(), 4u);
    ShowPregame();
    Live(8);
    EXPECT_EQ(ended[Kind::Hammer], 1);
    RunFor(2);
    EXPECT_FALSE(User().InfinityHammer);
    EXPECT_LE(User().InfinityHammerEndTime.ToLocal(), Now());
    EXPECT_FALSE(boosters->IsInfinityHammer());
}

TEST_F(InfinityBoostersTest, APeriodExtendedWhileItsCountdownRunsOutlivesTheOldEnd) {
    Grant(Kind::Saw, 3);
    ShowPregame();
    (writer->*InfinityBoosterOf(Kind::Saw).write)(true, Now() + TimeSpan::FromMinutes(10));
    Live(4);
    EXPECT_EQ(ended[Kind::Saw], 1);
    EXPECT_TRUE(User().InfinitySaw) << "the flag stays: the stored end is ahead";
    EXPECT_TRUE(boosters->IsInfinitySaw());
    ShowPregame();
    EXPECT_NEAR(told[Kind::Saw].back(), 600 - 4, 1.6) << "the next start counts towards the new end";
}

// A countdown that ran through a pause is set right from the stored end on resume, so an expired booster stops
// being free; a kind the record does not flag is not started by a resume.
TEST_F(InfinityBoostersTest, AResumeRestartsEachFlaggedKindFromItsStoredEnd) {
    Grant(Kind::Dynamite, 120);
    Grant(Kind::Rocket, 30);
    EXPECT_TRUE(boosters->IsInfinityRocket());
    (writer->*InfinityBoosterOf(Kind::Windmill).write)(false, Now() + TimeSpan::FromMinutes(5));
    RunFor(1.5);
    ShowPregame();
    Live(2);
    const float dynamite = told[Kind::Dynamite].back();
    runtime->SendPause(true);
    engine::WallClock::Advance(TimeSpan::FromSeconds(60));
    Frames();
    EXPECT_EQ(told[Kind::Dynamite].back(), dynamite) << "a pause changes nothing by itself";
    const float windmill = told[Kind::Windmill].back();
    runtime->SendPause(false);
    Frames();
    EXPECT_NEAR(told[Kind::Dynamite].back(), dynamite - 60, 1.1);
    EXPECT_TRUE(timer->Running(Kind::Dynamite));
    // The windmill runs from the pregame show although its flag is off; the resume leaves it on its old count.
    EXPECT_NEAR(told[Kind::Windmill].back(), windmill, 1.1);

    // The rocket's period ran out while away: it ends at the resume, not 30 s later.
    EXPECT_EQ(ended[Kind::Rocket], 1);
    RunFor(2);
    EXPECT_FALSE(User().InfinityRocket);
    EXPECT_FALSE(boosters->IsInfinityRocket());
}

}  // namespace
