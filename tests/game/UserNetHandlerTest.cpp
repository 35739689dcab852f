// The record writer: changes made in one frame all count, balances are checked against the record as it is now,
// nothing is written before there is a player and a record, and the stored forms of its special rows.
#include "PlayerFixture.h"
#include "platform/documents/DocumentValues.h"

namespace player::test {
namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Json;

// Every call of the writer, each with an argument that would change the document.
void CallEverything(UserNetHandler& w, std::vector<bool>& answers) {
    DateTime later = DateTime::FromParts(2027, 3, 2, 10, 0, 0, DateTimeKind::Local);
    VIPProgressData progress;
    progress.currentXP = 5;
    w.ChangeName("Bea");
    answers.push_back(w.RemoveCoins(0));
    w.AddCoins(10);
    answers.push_back(w.RemoveCrystals(0));
    w.AddCrystals(10);
    w.SaveLastTimeGotten();
    w.SetInfinityLives(true, later);
    w.SetBooster(BoostType::Saw, 4);
    w.AddBooster(BoostType::Hammer, 4);
    w.AddSessionCounter(1);
    w.SetDateOfExit("2027-03-01T10:00:00.0000000Z");
    w.SetLastMatch2Level(20);
    w.SetEndOfContentMatch2Level(20);
    w.SetEndOfContentProgress(20);
    w.SaveLastTimeRewardGotten(3);
    w.SetRemoveAdsState(true);
    w.SetFirstTimePurchaseState(true);
    w.RemoveAllCoins();
    w.RemoveAllCrystals();
    w.SetTutorialState(true);
    w.SetTutorialStage(3);
    w.SetRestLifeTime(12);
    w.SetShowRateUsAtLevel(40);
    w.SetDailyFreeIap(2, later);
    w.SetShowFirstTimePurchaseAtLevel(40);
    w.SetUserId("someone");
    w.SetIsUserSpender(true);
    w.SetReceipts("com.quenmar.crystal_low");
    w.IncreaseFirstTimePurchaseCount();
    w.IncreasePiggyBankPurchase();
    w.SetPiggyBankLevelCompleted(4);
    w.SetShownPiggyBankPopup(true);
    w.SetMaxHealth(8);
    w.SetInfinityRocket(true, later);
    w.SetInfinityDynamite(true, later);
    w.SetInfinityColorBomb(true, later);
    w.SetInfinityHammer(true, later);
    w.SetInfinitySaw(true, later);
    w.SetInfinityPaintRoller(true, later);
    w.SetInfinityWindmill(true, later);
    w.SetVIPProgress(&progress);
    w.SetVIPSeasonEndDate(later);
    w.ChangeNotificationState(false);
    w.ChangeSoundState(false);
    w.ChangeMusicState(false);
    w.SetEndlessLevelsState(true);
}

TEST_F(PlayerTest, NothingIsWrittenBeforeThePlayerIdAndTheRecordExist) {
    std::vector<bool> answers;
    // Before sign-in: no id, no record.
    CallEverything(*writer, answers);
    auto reset = writer->ResetUser();
    EXPECT_TRUE(reset.IsDone());
    // A record handed in before sign-in has no document to go to.
    users->SetCurrentUser(UserData("Bea", "someone", DateTime::FromParts(2027, 2, 1)));
    CallEverything(*writer, answers);
    RunFor(1);
    EXPECT_TRUE(Server().is_null());
    Relaunch();

    // A returning player between the sign-in and the first record: the id is there, the record is not yet.
    Json stored = UserData("Ada", Id(), DateTime::FromParts(2027, 2, 1)).ToDocument();
    platform->Documents().ServerMerge(Path(), stored);
    bool calledBeforeRecord = false;
    firestore->LoginSuccess().Add(&answers, [&] {
        calledBeforeRecord = users->CurrentUser() == nullptr;
        CallEverything(*writer, answers);
    });
    SignIn();
    EXPECT_TRUE(calledBeforeRecord);
    RunFor(1);
    EXPECT_EQ(Server(), stored);
    EXPECT_EQ(answers, std::vector<bool>(6, false)) << "removals answer false";

    // With both, a call writes.
    writer->AddCoins(10);
    RunFor(0.2);
    EXPECT_EQ(Server()["Coins"], 10);
}

using Answers = std::vector<bool>;
struct SameFrameCase {
    const char* name;
    const char* field;
    int stored;  // in memory at once, on the server, and in the next delivery
    Answers answers;
    std::function<Answers(IUserNetHandler&)> act;
};

TEST_F(PlayerTest, ChangesInOneFrameAllCountAndABalanceIsNeverSpentTwice) {
    // Each starts from 100 coins, 60 crystals, 1 rocket and no fan.
    // clang-format off
    const SameFrameCase cases[] = {
        {"two grants", "Coins", 115, {}, [](IUserNetHandler& w) {
            w.AddCoins(10);
            w.AddCoins(5);
            return Answers{};
        }},
        {"spend twice", "Crystals", 10, {true, false}, [](IUserNetHandler& w) {
            return Answers{w.RemoveCrystals(50), w.RemoveCrystals(50)};
        }},
        {"grant then spend", "Crystals", 10, {true}, [](IUserNetHandler& w) {
            w.AddCrystals(50);
            return Answers{w.RemoveCrystals(100)};
        }},
        {"exactly enough", "Coins", 0, {true, false}, [](IUserNetHandler& w) {
            return Answers{w.RemoveCoins(100), w.RemoveCoins(1)};
        }},
        {"boosters", "PreLevelBooster1", 6, {}, [](IUserNetHandler& w) {
            w.AddBooster(BoostType::Rocket, 2);
            w.AddBooster(BoostType::Rocket, 3);
            w.AddBooster(BoostType::None, 9);
            return Answers{};
        }},
        {"set then add", "LevelBooster4", 5, {}, [](IUserNetHandler& w) {
            w.SetBooster(BoostType::FanRandom, 4);
            w.AddBooster(BoostType::FanRandom, 1);
            return Answers{};
        }},
        {"wipe then grant", "Coins", 7, {}, [](IUserNetHandler& w) {
            w.RemoveAllCoins();
            w.AddCoins(7);
            return Answers{};
        }},
    };
    // clang-format on
    SignIn();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMerge({{"Coins", 100}, {"Crystals", 60}, {"PreLevelBooster1", 1}, {"LevelBooster4", 0}});
        RunFor(1.5);
        ASSERT_EQ(users->CurrentUser()->Coins, 100);
        EXPECT_EQ(c.act(*writer), c.answers);
        EXPECT_EQ(users->CurrentUser()->ToDocument()[c.field], c.stored) << "the record in memory";
        RunFor(0.5);
        EXPECT_EQ(Server()[c.field], c.stored);
        EXPECT_EQ(users->CurrentUser()->ToDocument()[c.field], c.stored) << "the delivered record";
    }
}

TEST_F(PlayerTest, PeriodsAndStampsAreInMemoryAtOnceAndStoredAsInstants) {
    TimeZone plusTwo("UTC-2");
    SignIn();
    DateTime localSix = DateTime::FromParts(2027, 3, 1, 18, 0, 0, DateTimeKind::Local);
    writer->SetInfinityLives(true, localSix);
    writer->SetInfinityWindmill(true, localSix);
    writer->SaveLastTimeRewardGotten(3);
    UserData* user = users->CurrentUser();
    EXPECT_TRUE(user->InfinityHealth);
    EXPECT_TRUE(user->InfinityWindmill);
    EXPECT_EQ(user->DailyRewardDay, 3);
    // As a delivered record holds them: universal times of the same instants.
    EXPECT_EQ(user->InfinityLivesEndTime.Hour(), 16);
    EXPECT_EQ(user->InfinityWindmillEndTime.Hour(), 16);
    EXPECT_EQ(user->DailyRewardLastTime.Kind(), DateTimeKind::Utc);
    UserData before = *user;

    RunFor(1.5);
    Json server = Server();
    EXPECT_EQ(*platform::ReadTimestamp(server["InfinityWindmillEndTime"]), DateTime::FromParts(2027, 3, 1, 16, 0, 0));
    EXPECT_EQ(server["DailyRewardDay"], 3);
    EXPECT_EQ(*platform::ReadTimestamp(server["DailyRewardLastTime"]), DateTime::FromParts(2027, 3, 1, 10, 0, 0));
    // What memory held is what the document gives back.
    EXPECT_TRUE(users->CurrentUser()->Equals(before));
    EXPECT_EQ(users->CurrentUser()->InfinityWindmillEndTime, before.InfinityWindmillEndTime);
}

TEST_F(PlayerTest, ReceiptsAppendAndAbsentProgressIsWrittenFresh) {
    SignIn();
    writer->SetReceipts("com.quenmar.valuepack1");
    EXPECT_EQ(users->CurrentUser()->Receipts, ">com.quenmar.valuepack1");
    writer->SetReceipts("com.quenmar.vipseasonpass");
    writer->SetVIPProgress(nullptr);
    RunFor(0.5);
    EXPECT_EQ(Server()["Receipts"], ">com.quenmar.valuepack1>com.quenmar.vipseasonpass");
    EXPECT_EQ(Server()["VIPProgress"], (Json{{"currentLevel", 0},
                                             {"currentXP", 0},
                                             {"vip", false},
                                             {"freeStates", Json::array()},
                                             {"vipStates", Json::array()}}));
}

}  // namespace
}  // namespace player::test
