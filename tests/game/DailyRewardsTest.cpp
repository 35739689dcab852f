// The daily bonus service, the daily free item's tile, the piggy bank's medallion and payout on a real platform
// with the shipped configuration; and the content build's checks of their records against their views.
#include "ContentBuild.h"
#include "PlayerFixture.h"

#include "engine/assets/Resources.h"
#include "engine/scene/Template.h"
#include "game/GameTypes.h"
#include "game/economy/DailyBonusService.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/PiggyBank.h"
#include "game/economy/RewardsProvider.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/IDataService.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/ui/popups/DailyFreeIap.h"
#include "game/ui/popups/PiggyBankPopup.h"
#include "platform/preferences/Preferences.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using player::test::PlayerTest;
using player::test::TimeZone;

// Drives the daily bonus, the free item's tile and the piggy bank through real services, and the
// content build through small files laid over the shipped content. A test sets the player's state
// either in the record in memory or on the server, moves the wall clock forward, then asks the
// service or view what it now shows. Whatever goes through the writer or the server has to be
// waited for with Delivered(), which also fetches the current record again. The fixtures build on
// each other: the tile and piggy tests start from the same signed-in economy, while the content
// tests need no player.
class StaticDataService : public IDataService {
public:
    ::StaticData* StaticData() override { return data; }
    ::DynamicData* DynamicData() override { return &dynamic; }
    ::StaticData* data = nullptr;
    ::DynamicData dynamic;
};

class DailyRewardsTest : public PlayerTest {
protected:
    // The test framework calls this once for each suite, and the derived fixtures inherit it, so
    // RegisterGameTypes has to bear being called several times in one process.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        // Content is mounted first because BindEconomy loads config/StaticData from it.
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        PlayerTest::SetUp();
        BindEconomy();
    }
    // The economy's services over the player's, signed in; again after each relaunch.
    void BindEconomy() {
        // The container gives a service only what was bound before it, so the data, the
        // application service and the preferences go in ahead of the two singletons, and the
        // rewards provider ahead of the bonus service.
        data.data = engine::Resources::Load<StaticData>("config/StaticData");
        container->BindInstance<IDataService>(&data, false);
        app = runtime->CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container->BindInstance<IApplicationService>(app, false);
        container->BindInstance<platform::Preferences>(&platform->Prefs(), false);
        rewards = container->BindSingleton<IRewardsProvider, RewardsProvider>();
        // The same object bound a second time under its own class, so that asking for the
        // interface or for the class leads to one provider.
        container->BindInstance<RewardsProvider>(rewards, false);
        daily = container->BindSingleton<IDailyBonusService, DailyBonusService>();
        counter = runtime->CreateEntity("Lives")->AddComponent<GUICounter>();
        // The host gets its lives counter and settings before the sign-in, so they are in place
        // when the record arrives.
        host->lives = counter;
        settings.CapOfLife = 5;
        host->gameSettings = &settings;
        SignIn();
        user = users->CurrentUser();
    }
    // Everything BindEconomy assigns is renewed here. Pointers a derived fixture keeps, such as
    // the tile, are not, and the test has to clear them itself.
    void Relaunched() {
        Relaunch();
        BindEconomy();
    }
    // The reverse of SetUp: the player side goes down while the loaded configuration it points to
    // is still mounted.
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }
    DateTime Now() { return firestore->GetLocalTime(); }
    // The record as the database gives it back.
    void Delivered() {
        // Waits for a delivery later than this call; one that came in earlier does not count. If
        // none comes, the assertion leaves this helper alone: the test runs on with the old user
        // pointer and is marked as failed.
        const int before = deliveries;
        ASSERT_TRUE(RunUntil([&] { return deliveries > before; }));
        user = users->CurrentUser();
    }

    StaticDataService data;
    ApplicationService* app = nullptr;
    RewardsProvider* rewards = nullptr;
    DailyBonusService* daily = nullptr;
    GUICounter* counter = nullptr;
    // The host holds a pointer to this, so it lives in the fixture rather than in BindEconomy.
    GameSettings settings;
    // The record as last fetched. A delivery can put another in its place, so read it again
    // through Delivered() or CurrentUser() before checking stored values.
    UserData* user = nullptr;
};

TEST_F(DailyRewardsTest, TheBonusIsDueADayAfterTheLastClaimAndWalksTheWeek) {
    // The hours count back to the last claim, shown is the number of entries GetRewards returns,
    // and dayInMemory is the record's day after the service has looked at it.
    struct Case {
        const char* what;
        int level, day;
        double hours;
        bool available;
        size_t shown;
        int dayInMemory;
    };
    // A due bonus shows the days taken plus the next one: day 3 gives 3 + 1 = 4 entries, and day 7
    // wraps round to 1. One that is not due shows the days taken, cut to the calendar's length, so
    // day 9 gives 7. The streak survives 30 hours but not 49, where day 5 becomes 0 and one entry
    // is shown. A negative day also becomes 0, yet nothing is due even after 30 hours. Below level
    // 5 nothing is shown and the day stays as it was.
    const Case cases[] = {
        {"a new player, 23 hours on", 5, 0, 23, false, 0, 0},
        {"a new player, a day on", 5, 0, 24, true, 1, 0},
        {"day 3, 30 hours on", 8, 3, 30, true, 4, 3},
        {"day 7, 25 hours on: the week starts again", 8, 7, 25, true, 1, 7},
        {"day 5, 49 hours on: the streak is broken", 8, 5, 49, true, 1, 0},
        {"day 2, 3 hours on: both days shown as taken", 8, 2, 3, false, 2, 2},
        {"a day past the calendar shows the whole week", 8, 9, 3, false, 7, 9},
        {"below the bonus's level", 4, 3, 30, false, 0, 0},
        {"a negative day starts again", 8, -1, 30, false, 0, 0},
    };
    for (const Case& c : cases) {
        user->LastMatch2Level = c.level;
        user->DailyRewardDay = c.day;
        // Set straight in memory with no delivery, so the service must read the record afresh on
        // each call. The 24-hour row sits on the limit itself and has to count as due.
        user->DailyRewardLastTime = UserData::AsStored(Now() - TimeSpan::FromHours(c.hours));
        EXPECT_EQ(daily->IsRewardAvailable(), c.available) << c.what;
        const std::vector<RewardContainer> shown = daily->GetRewards();
        EXPECT_EQ(shown.size(), c.shown) << c.what;
        // Checked after both calls, since looking at the bonus is what resets a broken or negative
        // day.
        EXPECT_EQ(user->DailyRewardDay, c.dayInMemory) << c.what;
    }
    // Day 3 due: the fourth entry is the one a claim grants.
    user->LastMatch2Level = 8;
    // Set again because the loop left the record at its last row, day -1.
    user->DailyRewardDay = 3;
    user->DailyRewardLastTime = UserData::AsStored(Now() - TimeSpan::FromHours(30));
    const std::vector<RewardContainer> week = data.data->DailyRewards()->Rewards;
    const std::vector<RewardContainer> shown = daily->GetRewards();
    // An assertion rather than an expectation: back() on an empty list would be undefined.
    ASSERT_EQ(shown.size(), 4u);
    // Index 3 is the fourth day: with three days taken, the last entry shown is the one still to
    // be granted.
    EXPECT_EQ(shown.back().rewardType, week[3].rewardType);
    EXPECT_EQ(shown.back().count, week[3].count);
}

TEST_F(DailyRewardsTest, BelowTheLevelEveryLookMovesTheClaimTimeSoTheFirstRewardComesADayAfterTheLastLook) {
    // Goes through the server, so the level reaches the service in a delivered record.
    ServerMerge({{"LastMatch2Level", 4}});
    Delivered();
    engine::WallClock::Advance(TimeSpan::FromDays(3));
    EXPECT_FALSE(daily->IsRewardAvailable());
    EXPECT_TRUE(daily->GetRewards().empty());
    // Waits for the write made by the looks just above; nothing else in the test has changed the
    // claim time.
    Delivered();
    EXPECT_LT(std::abs((Now() - user->DailyRewardLastTime).TotalSeconds()), 1) << "stored, not only in memory";
    ServerMerge({{"LastMatch2Level", 5}});
    Delivered();
    // Level 5 is reached, but the last look moved the claim time to about now, so the three days
    // already waited count for nothing and a full 24 hours start from there.
    EXPECT_FALSE(daily->IsRewardAvailable());
    engine::WallClock::Advance(TimeSpan::FromHours(24));
    EXPECT_TRUE(daily->IsRewardAvailable());
}

TEST_F(DailyRewardsTest, AClaimIsDueAgainADayLaterInWhateverTimeZoneBeforeAndAfterTheRecordReturns) {
    ServerMerge({{"LastMatch2Level", 8}});
    Delivered();
    {
        // The zone lasts as long as the object, so the claim is made at UTC+2 and looked at again
        // at UTC-5. A time kept as local clock time would be 7 hours out, and 24 hours would look
        // like 17.
        TimeZone east("EET-2");
        writer->SaveLastTimeRewardGotten(1, nullptr);
        EXPECT_FALSE(daily->IsRewardAvailable()) << "in memory at once";
        // Five seconds short of a day; the ten added further down make it 24 hours and 5 seconds,
        // so the limit is crossed between the two looks.
        engine::WallClock::Advance(TimeSpan::FromHours(24) - TimeSpan::FromSeconds(5));
        EXPECT_FALSE(daily->IsRewardAvailable());
    }
    TimeZone west("EST5");
    engine::WallClock::Advance(TimeSpan::FromSeconds(10));
    EXPECT_TRUE(daily->IsRewardAvailable()) << "the record in memory";
    // Until here the checks read the value the writer put in memory. From here they read the one
    // that has been to the database and back, which must give the same answer.
    Delivered();
    EXPECT_EQ(user->DailyRewardDay, 1);
    EXPECT_TRUE(daily->IsRewardAvailable()) << "the record as stored";
    // One day taken and the next one due: 1 + 1 entries.
    EXPECT_EQ(daily->GetRewards().size(), 2u);
}

// The daily free item's tile, made from its template as the shop places it.

class FreeItemTest : public DailyRewardsTest {
protected:
    // Makes the tile at the first call and keeps it, but runs Setup at each call, because Setup is
    // what decides whether the tile is shown and which item it holds.
    DailyFreeIAP* Tile() {
        if (!tile) {
            const engine::Template* made = engine::Resources::Load<engine::Template>("ui/DailyFreeTile");
            tile = runtime->Instantiate(*made, nullptr)->GetComponent<DailyFreeIAP>();
        }
        tile->Setup(users, rewards, data.data->RewardSpritesDatabase(), writer, nullptr);
        return tile;
    }
    // More than a question: it runs Setup, which may choose an item and write its index to the
    // record. To see the tile as it stands, read the entity directly.
    bool Shown() { return Tile()->GetEntity().ActiveSelf(); }
    // Signed, so that Items() - 2, the highest index that may be chosen, can be compared with the
    // record's int.
    int Items() { return static_cast<int>(rewards->GetFreeDailyStoreReward().size()); }
    // Belongs to the runtime that made it; set it to null after a relaunch so that Tile() makes a
    // new one.
    DailyFreeIAP* tile = nullptr;
};

TEST_F(FreeItemTest, TheTileShowsWheneverTheItemIsAvailableAlsoLaterInTheSameRun) {
    ASSERT_TRUE(Shown()) << "a new record: last claimed the day before it was made";
    // The first Shown() has already made the choice, so the index can be read before any delivery.
    const int chosen = user->LastFreeIapIndex;
    EXPECT_GE(chosen, 1);
    EXPECT_LE(chosen, Items() - 2);
    Delivered();
    EXPECT_EQ(user->LastFreeIapIndex, chosen) << "the choice is stored";
    // Pressed, the tile goes; the shop shows it again the next time while the item is still there.
    tile->HandleBuy();
    // Read from the entity, because Shown() would run Setup and bring the tile back, as the next
    // line proves.
    EXPECT_FALSE(tile->GetEntity().ActiveSelf());
    EXPECT_TRUE(Shown());
    // Claimed: gone for the rest of the UTC day, back once the next one has begun, with the same item.
    writer->SetDailyFreeIap(chosen, Now());
    Delivered();
    EXPECT_FALSE(Shown());
    // 14.5 hours after the claim it is 00:30 on the next day. That is less than 24 hours, so the
    // calendar day decides, not the time since the claim.
    engine::WallClock::Advance(TimeSpan::FromHours(14.5));  // from 10:00 past midnight UTC
    EXPECT_TRUE(Shown());
    EXPECT_EQ(user->LastFreeIapIndex, chosen);
}

TEST_F(FreeItemTest, AClaimKeepsTheTileAwayAcrossARelaunchUntilTheNextUtcDay) {
    ASSERT_TRUE(Shown());
    const int chosen = user->LastFreeIapIndex;
    writer->SetDailyFreeIap(chosen, Now());
    Delivered();
    engine::WallClock::Advance(TimeSpan::FromHours(13));  // 23:00 UTC, still the day of the claim
    // The new run knows of the claim through the stored record alone.
    Relaunched();
    tile = nullptr;
    EXPECT_FALSE(Shown());
    // 23:00 plus two hours is 01:00 on the next UTC day, 15 hours after the claim.
    engine::WallClock::Advance(TimeSpan::FromHours(2));
    Relaunched();
    tile = nullptr;
    EXPECT_TRUE(Shown());
    EXPECT_EQ(user->LastFreeIapIndex, chosen) << "the same item, day after day";
}

TEST_F(FreeItemTest, TheFirstAndLastItemsAreNeverChosenAndAStoredIndexOutsideTheListIsChosenAgain) {
    std::set<int> chosen;
    // Odd rounds store 0, the first item, which is never a valid choice. Even rounds store Items()
    // + i, starting exactly one past the end. Both must lead to a new choice, and sixty of them
    // make it next to impossible that a random one falls on a single index throughout.
    for (int i = 0; i < 60; ++i) {
        user->LastFreeIapIndex = i % 2 ? 0 : Items() + i;  // none yet, or one from a longer list
        ASSERT_TRUE(Shown());
        chosen.insert(user->LastFreeIapIndex);
        const auto items = rewards->GetFreeDailyStoreReward();
        // The tile's item and the stored index must agree, since the index is what a later run
        // goes by.
        EXPECT_EQ(tile->Item().rewardType, items[static_cast<size_t>(user->LastFreeIapIndex)].rewardType);
    }
    // The set is sorted, so its first and last members are the lowest and highest index chosen.
    EXPECT_GE(*chosen.begin(), 1);
    EXPECT_LE(*chosen.rbegin(), Items() - 2);
    EXPECT_GT(chosen.size(), 1u) << "a choice, not a fixed entry";

    struct Label {
        RewardContainer item;
        const char* text;
    };
    // Timed rewards count in seconds and are labelled in whole minutes, 3600 / 60 = 60; others
    // show the bare count.
    for (const Label& label : {Label{{RewardType::InfinityLive, 3600}, "60m"}, Label{{RewardType::Coins, 150}, "150"}})
        EXPECT_EQ(FreeItemCountText(label.item), label.text);
}

// The piggy bank.

class PiggyTest : public DailyRewardsTest {
protected:
    void SetUp() override {
        DailyRewardsTest::SetUp();
        controller = runtime->CreateEntity("PiggyBankController")->AddComponent<PiggyBankController>();
        // Lets the controller start before the medallion exists; the test below first makes sure
        // that the shared instance is this controller.
        Frames();
        engine::Entity* button = runtime->CreateEntity("Piggy");
        button->AddComponent<engine::Image>();
        medallion = button->AddComponent<PiggyBankMedallion>();
    }
    PiggyBankController* controller = nullptr;
    PiggyBankMedallion* medallion = nullptr;
};

TEST_F(PiggyTest, TheMedallionShowsFillingOrFullAndWithoutALevelIsHiddenAndNotFull) {
    ASSERT_EQ(PiggyBankController::instance.Get(), controller);
    // Taken from the configuration, so the rows below stay right when the shipped number changes.
    const int need = controller->GetPiggyDataForLevel(0)->LevelsNeededToComplete;
    struct Case {
        int completed, level;
        bool shown, full;
    };
    // Full begins at exactly the needed count and holds beyond it. Level 99 has no data, so the
    // medallion is hidden and not full although the count would be enough. The last row follows
    // the hidden one and so also proves that the medallion comes back.
    const Case cases[] = {{need - 1, 0, true, false},
                          {need, 0, true, true},
                          {need + 7, 0, true, true},
                          {need + 7, 99, false, false},
                          {0, 0, true, false}};
    for (const Case& c : cases) {
        medallion->UpdatePiggyBankMedallionImage(c.completed, c.level);
        EXPECT_EQ(medallion->GetEntity().ActiveSelf(), c.shown) << c.completed << " of level " << c.level;
        EXPECT_EQ(medallion->IsFull(), c.full) << c.completed << " of level " << c.level;
    }
}

TEST_F(PiggyTest, ThePriceIsTakenThroughTheCrystalsPaidOut) {
    struct Case {
        const char* what;
        std::vector<EventReward> rewards;
        int crystals, coins;
    };
    // The player starts with 450 crystals and the price is 400. A payout of 1000 adds 1000 - 400 =
    // 600; one of 100 adds 100 - 400 = -300, which takes from the player's own. With no crystals
    // reward there is nothing to take the price through, and the 450 stay. Coins are paid in full
    // each time.
    const Case cases[] = {
        {"more crystals than the price", {{RewardType::Crystals, 1000}, {RewardType::Coins, 500}}, 450 + 600, 500},
        {"fewer crystals than the price", {{RewardType::Crystals, 100}, {RewardType::Coins, 500}}, 450 - 300, 500},
        {"no crystals at all", {{RewardType::Coins, 500}}, 450, 500},
    };
    PiggyBankPopupView view;
    for (const Case& c : cases) {
        // Puts the balance back, so that no row builds on the payout of the one before.
        ServerMerge({{"Crystals", 450}, {"Coins", 0}});
        Delivered();
        view.StartGivingRewards(c.rewards, writer, rewards, 400);
        // One delivery is waited for, and both crystals and coins are expected to be right after
        // it.
        Delivered();
        EXPECT_EQ(user->Crystals, c.crystals) << c.what;
        EXPECT_EQ(user->Coins, c.coins) << c.what;
    }
    EXPECT_EQ(PiggyBankPopupView::RewardLabel({RewardType::InfinityLive, 3600}), "60m");
    EXPECT_EQ(PiggyBankPopupView::RewardLabel({RewardType::Hammer, 3}), "x3");
    // The two popups label time differently: the piggy bank in whole minutes, the daily bonus as
    // minutes and seconds. 5430 is 90 * 60 + 30, and minutes do not roll over into hours, so 7200
    // reads 120:00.
    EXPECT_EQ(DailyBonusPopupView::RewardLabel({RewardType::InfinityLive, 5430}), "90:30");
    EXPECT_EQ(DailyBonusPopupView::RewardLabel({RewardType::InfinityLive, 7200}), "120:00");
    EXPECT_EQ(DailyBonusPopupView::RewardLabel({RewardType::Coins, 100}), "x100");
}

// The content build's checks across records and views, on content laid over the shipped content.

class PopupContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        // The random suffix keeps test processes running side by side out of each other's
        // directory. Build() creates it.
        root = std::filesystem::temp_directory_path() / ("popup-content-" + std::to_string(std::random_device()()));
    }
    void TearDown() override {
        engine::Resources::UnmountAll();
        std::filesystem::remove_all(root);
    }
    // Builds one file over the shipped content and returns the errors, an empty list meaning that
    // the build passed. Output and cache lie under the same root and are wiped too, so nothing
    // from an earlier case reaches the next.
    std::vector<std::string> Build(const std::string& file, const std::string& text) {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories((root / "content" / file).parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the build reads it.
        std::ofstream(root / "content" / file) << text;
        content::BuildOptions options{root / "content", root / "out", root / "cache", TILVARO_PACKED_CONTENT};
        return content::BuildContent(options).errors;
    }
    std::filesystem::path root;
};

TEST_F(PopupContentTest, ListsThatDoNotFitTheirViewsAndHooksOutOfOrderFailTheBuild) {
    // The head shared by the piggy records; each case adds its own level and rewards, so those
    // alone can be at fault.
    const std::string piggy = "type: PiggyBankData\nLevelsNeededToComplete: 2\nGemCostToComplete: 10\n";
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    // Each file breaks one rule that a record alone cannot show. Piggy levels must follow on
    // without a gap or a repeat: 7 fails because 5 is next, and 2 is already taken. Two crystals
    // rewards in one level are refused, as are four rewards for a popup with three icon slots. The
    // animation cases have their hooks in the wrong order, or a claim clip that never calls its
    // hook.
    const Case cases[] = {
        {"config/DailyRewards.yaml",
         "type: DailyRewardsConfig\nRewards: [{rewardType: Coins, count: 1}, {rewardType: Coins, count: 2}]\n",
         "config/DailyRewards: Rewards holds 2 days; the daily bonus walks through 7"},
        {"config/FreeDailyStoreReward.yaml",
         "type: FreeDailyStoreReward\nRewards: [{rewardType: Coins, count: 1}, {rewardType: Saw, count: 1}]\n",
         "config/FreeDailyStoreReward: Rewards holds 2 items"},
        {"PiggyBankData/Piggy_7.yaml", piggy + "PiggyLevel: 7\nRewards: [{rewardType: Crystals, rewardCount: 5}]\n",
         "PiggyBankData/Piggy_7: PiggyLevel 7 stands where level 5 is due"},
        {"PiggyBankData/Piggy_9.yaml", piggy + "PiggyLevel: 2\nRewards: [{rewardType: Crystals, rewardCount: 5}]\n",
         "PiggyLevel 2 is also"},
        {"PiggyBankData/Piggy_1.yaml",
         piggy + "PiggyLevel: 1\nRewards: [{rewardType: Crystals, rewardCount: 5}, {rewardType: Crystals, rewardCount: "
                 "5}]\n",
         "PiggyBankData/Piggy_1: Rewards holds 2 Crystals rewards"},
        {"PiggyBankData/Piggy_4.yaml",
         piggy +
             "PiggyLevel: 4\nRewards: [{rewardType: Crystals, rewardCount: 5}, {rewardType: Coins, rewardCount: 5}, "
             "{rewardType: Saw, rewardCount: 1}, {rewardType: Hammer, rewardCount: 1}]\n",
         "views/PiggyBankPopup: PiggyBankPopupView.m_RewardIcons holds 3 slots; a piggy level pays 4 rewards"},
        {"anim/PiggyBank.yaml",
         "type: AnimatorController\nlayers:\n  - name: Base\n    states:\n      - name: PiggyPopupFullToEmpty\n"
         "        clip:\n          length: 1\n          events:\n            - {time: 0.2, operation: "
         "StartFlyingItems}\n"
         "            - {time: 0.4, operation: UpdateLevelText}\n            - {time: 0.6, operation: "
         "UpdatePiggyStateScreen}\n",
         "in that order"},
        {"anim/DailyBonus.yaml",
         "type: AnimatorController\nparameters: [{name: ReceiveReward, type: Trigger}, {name: Open, type: Trigger}, "
         "{name: Close, type: Trigger}]\nlayers:\n  - name: Base\n    states:\n      - {name: Shown}\n"
         "      - {name: Claiming, clip: {length: 0.5}}\n    transitions:\n"
         "      - {from: Shown, to: Claiming, trigger: ReceiveReward}\n",
         "ReceiveReward never calls HandleRewardClaimedAnim"},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> errors = Build(c.file, c.text);
        bool found = false;
        // One bad file may raise several errors, so the expected text may stand in any of them and
        // need only be a part of it.
        for (const std::string& error : errors) found = found || error.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.file << ": " << (errors.empty() ? "built" : errors[0]);
    }
}

}  // namespace
