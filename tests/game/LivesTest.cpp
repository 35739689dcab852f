// The lives: the counter's floor and persistence, spending and gaining against the cap, and the regeneration's
// catch-up of the time away, including pauses that come before it.
#include "PlayerFixture.h"
#include "game/framework/IApplicationService.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/ui/framework/CounterWidgets.h"

#include <optional>

namespace {

using player::test::PlayerTest;

// Pause and quit notices on demand; routines are not run.
class TestApplication : public IApplicationService {
public:
    engine::Event<bool>& PauseTriggered() override { return pause; }
    engine::Event<bool>& OnFocusTriggered() override { return focus; }
    engine::Event<>& OnQuitTriggered() override { return quit; }
    engine::Event<>& DestroyTriggered() override { return destroy; }
    void OpenLinkInNewTab(const std::string&) override {}
    engine::RoutineHandle StartSimpleCoroutine(engine::Routine) override { return {}; }
    void StopSpecificCoroutine(const engine::RoutineHandle&) override {}
    bool CheckInternetConnection() override { return true; }
    engine::Event<bool> pause, focus;
    engine::Event<> quit, destroy;
};

// The fixture signs in a player whose manager uses a test application and settings with a cap of
// five lives and a 30-minute period, so 1800 s is a full rest time. The lives are kept in a local
// counter, while the rest time and date of exit live in the server record. Tests therefore set
// both, usually before SignIn, because the catch-up after login combines them.
class LivesTest : public PlayerTest {
protected:
    void SetUp() override {
        settings.CapOfLife = 5;
        settings.TotalTimeForRestLifeMin = 30;
        PlayerTest::SetUp();
        Prepare();
    }
    // The manager only exists after the base set-up, and it must have both pointers before
    // sign-in.
    void Prepare() {
        host->applicationService = &application;
        host->gameSettings = &settings;
    }
    // This hides the base version so that the manager of the next run is also given the test
    // application and settings.
    void Relaunch() {
        PlayerTest::Relaunch();
        Prepare();
    }
    // A returning player: a record on the server with these fields over a fresh one.
    void StoredRecord(const engine::Json& fields) {
        // The given fields are laid over a complete fresh document, so a test names only what it
        // cares about and the rest keeps its defaults.
        engine::Json doc = UserData(std::string(), Id(), firestore->GetLocalTime()).ToDocument();
        doc.update(fields);
        ServerMerge(doc);
    }
    // A negative argument gives a date in the future.
    std::string Ago(double seconds) { return firestore->GetLocalTime().AddSeconds(-seconds).ToString(); }
    // Both receivers of the engine's pause notice: the manager directly, the regeneration through the service.
    void Pause(bool paused) {
        host->OnApplicationPause(paused);
        application.pause.Raise(paused);
    }
    // This gives up after five seconds and returns false, so callers assert on it before reading
    // lives or rest time.
    bool CaughtUp() {
        return RunUntil([this] { return host->lifeTimer->HasCaughtUp(); }, 5);
    }
    int Lives() { return host->lives->GetValue(); }

    GameSettings settings;
    TestApplication application;
};

TEST_F(LivesTest, CounterNeverGoesBelowZeroAndKeepsItsValueAcrossRuns) {
    GUICounter& lives = *host->lives;
    EXPECT_EQ(lives.GetValue(), 5) << "a fresh install starts at the default";
    std::vector<int> seen;
    lives.OnChangeValue.Add(this, [&](int v) { seen.push_back(v); });
    struct Case {
        int start;
        void (GUICounter::*op)(int);
        int amount, expected;
    };
    // The first three cases would end below zero, for example 4 - 10 = -6, and must stop at 0. The
    // last is a plain 2 + 3 = 5. Listeners must hear the limited value, not the raw sum.
    for (Case c : {Case{4, &GUICounter::IncrementValue, -10, 0}, Case{2, &GUICounter::DecrementValue, 3, 0},
                   Case{2, &GUICounter::SetValue, -1, 0}, Case{2, &GUICounter::IncrementValue, 3, 5}}) {
        lives.SetValue(c.start);
        (lives.*c.op)(c.amount);
        EXPECT_EQ(lives.GetValue(), c.expected) << "from " << c.start << " by " << c.amount;
        EXPECT_EQ(seen.back(), c.expected);
    }
    // 3 differs from the default of 5, so reading it after the relaunch proves that it was stored.
    lives.SetValue(3);
    Relaunch();
    EXPECT_EQ(Lives(), 3) << "a stored value wins over the default";
}

TEST_F(LivesTest, SpendingAndGainingAgainstTheCap) {
    SignIn();
    ASSERT_TRUE(CaughtUp());
    int livesOut = 0;
    host->LivesOut.Add(this, [&] { ++livesOut; });

    host->lives->SetValue(5);
    // A leftover of 12 s must not carry over: with full lives no period is running, so the next
    // life spent starts a new one.
    host->restLifeTimer = 12;
    EXPECT_TRUE(host->SpendLife(1, false));
    EXPECT_EQ(Lives(), 4);
    EXPECT_FLOAT_EQ(host->restLifeTimer, 1800) << "the first life taken from full lives starts a full period";
    // Record changes reach the server with a delay, so time has to pass before the server copy is
    // compared.
    RunFor(1.5);
    EXPECT_FLOAT_EQ(Server()["RestLifeTime"].get<float>(), 1800);

    EXPECT_TRUE(host->GainLife(1));
    EXPECT_EQ(Lives(), 5);
    EXPECT_FALSE(host->GainLife(1)) << "nothing is added at the cap";
    host->lives->SetValue(7);
    EXPECT_TRUE(host->IsLifeFull()) << "lives above the cap (a reward) are full";

    host->lives->SetValue(0);
    // With no lives left the second argument decides: false still succeeds and raises nothing,
    // while true refuses and raises LivesOut once.
    EXPECT_TRUE(host->SpendLife(1, false));
    EXPECT_EQ(livesOut, 0);
    EXPECT_FALSE(host->SpendLife(1, true));
    EXPECT_EQ(livesOut, 1);
    EXPECT_EQ(Lives(), 0);
}

TEST_F(LivesTest, CatchUpAfterLoginCountsTheTimeAway) {
    struct Case {
        const char* name;
        int lives;
        float rest;
        std::optional<double> away;  // none: no date of exit
        bool passHolder;
        int expectedLives;
        float expectedRest;
    };
    // In the first case 2000 s away use up the 100 s left for one life and 1800 s for a second,
    // and the remaining 100 s leave 1700 of the next period. In the second, one life reaches the
    // cap of 5 and the rest time stays at 500. A missing or future date gives nothing. The pass
    // holder starts at 5 and still gains two, as the pass's cap is higher.
    for (Case c :
         {Case{"two lives back", 2, 100, 2000, false, 4, 1700}, Case{"stops at the cap", 4, 500, 10000, false, 5, 500},
          Case{"no date of exit", 2, 100, std::nullopt, false, 2, 100},
          Case{"date in the future", 2, 100, -600, false, 2, 100},
          Case{"a pass holder counts to the pass's cap", 5, 100, 2000, true, 7, 1700}}) {
        SCOPED_TRACE(c.name);
        engine::Json fields = {{"RestLifeTime", c.rest}};
        if (c.away) fields["DateOfExit"] = Ago(*c.away);
        if (c.passHolder)
            fields["VIPProgress"] = {{"currentLevel", 1},
                                     {"currentXP", 0},
                                     {"vip", true},
                                     {"freeStates", engine::Json::array()},
                                     {"vipStates", engine::Json::array()}};
        StoredRecord(fields);
        // The lives must be in the counter before sign-in, because the catch-up adds to what it
        // finds there.
        host->lives->SetValue(c.lives);
        SignIn();
        ASSERT_TRUE(CaughtUp());
        EXPECT_EQ(Lives(), c.expectedLives);
        EXPECT_NEAR(host->restLifeTimer, c.expectedRest, 0.5);
        RunFor(1.5);
        EXPECT_EQ(Server()["DateOfExit"], host->GetDateOfExit()) << "the catch-up stores when it measured up to";
        EXPECT_NEAR(Server()["RestLifeTime"].get<float>(), c.expectedRest, 1);
        // Each case needs a new run, since the catch-up being tested is the one that follows a
        // login.
        Relaunch();
    }
}

TEST_F(LivesTest, APauseBeforeTheFirstCatchUpWritesNothing) {
    host->lives->SetValue(2);
    const std::string exited = Ago(2000);
    StoredRecord({{"RestLifeTime", 100}, {"DateOfExit", exited}});
    // The regeneration is not handed its services at login: the record is there, the catch-up is not yet.
    host->applicationService = nullptr;
    SignIn();
    RunFor(1.5);
    // Resume, pause and quit each come while the catch-up is still outstanding. If one of them
    // stored a new date of exit, the 2000 s away would be lost.
    host->OnApplicationPause(false);
    host->OnApplicationPause(true);
    host->OnApplicationQuit();
    RunFor(1.5);
    EXPECT_EQ(Server()["DateOfExit"], exited);
    EXPECT_EQ(host->GetDateOfExit(), exited);
    EXPECT_FLOAT_EQ(Server()["RestLifeTime"].get<float>(), 100);

    // Handing over the services lets the catch-up run at last. It counts from the untouched date:
    // 2000 s with 100 s left give two lives and leave 1700 s.
    host->lifeTimer->SetupServices(firestore, &application);
    ASSERT_TRUE(CaughtUp());
    EXPECT_EQ(Lives(), 4) << "the absence before this run still counts";
    EXPECT_NEAR(host->restLifeTimer, 1700, 0.5);
}

TEST_F(LivesTest, APauseKeepsTheRestTimeAndDateSoNoAbsenceCountsTwice) {
    host->lives->SetValue(3);
    StoredRecord({{"RestLifeTime", 1000}});
    SignIn();
    ASSERT_TRUE(CaughtUp());
    Pause(false);  // the first notice after start-up only arms the later ones
    RunFor(100);
    // Ordinary running time counts down too: 1000 - 100 = 900.
    EXPECT_NEAR(host->restLifeTimer, 900, 1);

    // Only the wall clock moves and no frame runs between the two absences, so the second pause
    // comes right after the first resume. Neither absence may be lost or counted twice.
    for (int away : {600, 600}) {
        Pause(true);
        engine::WallClock::Advance(engine::TimeSpan::FromSeconds(away));
        Pause(false);
    }
    Frames();
    // 900 s were left; 1200 s away gives one life and 300 s of the next period.
    EXPECT_EQ(Lives(), 4);
    EXPECT_NEAR(host->restLifeTimer, 1500, 1);
}

TEST_F(LivesTest, ALifeArrivesAsTheCountdownPassesOneSecond) {
    host->lives->SetValue(4);
    StoredRecord({{"RestLifeTime", 10}});
    SignIn();
    ASSERT_TRUE(CaughtUp());
    // 10 - 8.5 leaves about 1.5 s, still above the one-second mark, so no life yet. The next
    // second crosses it, adds the life and sets the rest time back to a full 1800.
    RunFor(8.5);
    EXPECT_EQ(Lives(), 4);
    EXPECT_EQ(host->lifeTimer->value.substr(0, 4), "00:0");
    RunFor(1);
    EXPECT_EQ(Lives(), 5);
    EXPECT_NEAR(host->restLifeTimer, 1800, 1);
    // The text follows slightly later than the life itself, so a few more frames run before it is
    // read.
    RunFor(0.1);
    EXPECT_EQ(host->lifeTimer->value, "Full");
}

TEST_F(LivesTest, BoostersCrystalsSwitchesAndLevelGoThroughTheRecord) {
    StoredRecord({{"Crystals", 50}, {"UserId", ""}, {"LastMatch2Level", 120}, {"LastEocMatch2Level", 7}});
    // A last level of 120 with 120 level assets already counts as past the end, so the stored
    // end-of-content level 7 is used. Further down, level 12 is below the count and is returned as
    // it is.
    host->levelCount = 120;
    SignIn();
    ASSERT_TRUE(CaughtUp());
    RunFor(1.5);
    EXPECT_EQ(host->GetCurrentLevel(), 7) << "past the last level asset the end-of-content level is played";

    const BoostType kinds[] = {BoostType::Rocket, BoostType::Dynamite,    BoostType::ColorBomb, BoostType::Hammer,
                               BoostType::Saw,    BoostType::PaintRoller, BoostType::FanRandom};
    // Every kind gets a different amount, 10 to 16, so two kinds stored in the same field would
    // show up. The two rockets added afterwards make 12.
    for (int i = 0; i < 7; ++i) host->SetBooster(kinds[i], 10 + i);
    host->AddBooster(BoostType::Rocket, 2);
    // 60 is more than the 50 crystals held, so it is refused and takes nothing. Paying 20 then
    // leaves the 30 checked on the server.
    EXPECT_FALSE(host->Purchasing(60));
    EXPECT_TRUE(host->Purchasing(20));
    host->MusicToggleChanged(false);
    host->SoundToggleChanged(true);
    RunFor(1.5);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(host->GetBoosterCount(kinds[i]), 10 + i + (i == 0 ? 2 : 0)) << i;
    EXPECT_EQ(host->GetBoosterCount(BoostType::None), 0);
    const engine::Json server = Server();
    EXPECT_EQ(server["PreLevelBooster1"], 12);
    EXPECT_EQ(server["LevelBooster4"], 16);
    EXPECT_EQ(server["Crystals"], 30);
    EXPECT_FALSE(host->GetMusicToggleState());
    EXPECT_TRUE(host->GetSoundToggleState());
    EXPECT_EQ(server["UserId"], Id()) << "storing a date of exit fills an empty user id";

    ServerMerge({{"LastMatch2Level", 12}});
    RunFor(1.5);
    EXPECT_EQ(host->GetCurrentLevel(), 12);

    // The cap is changed in the settings object the manager already points to, so the widget has
    // to read it at each call and not keep an earlier value.
    settings.CapOfLife = 8;
    EXPECT_EQ(HeartContainerView::MaxHealthCount(), 8) << "the hearts follow the cap the season pass sets";
}

}  // namespace
