// The economy's grant point and infinite lives on a real platform with the shipped configuration: the level gate,
// what each kind of reward changes, lives capped at the record's cap, infinite-lives grants that add up, and the
// countdown that ends the period in the record.
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/render/Sprite.h"
#include "game/GameTypes.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/LivesService.h"
#include "game/economy/LivesTimer.h"
#include "game/economy/RewardsProvider.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/IDataService.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameSettings.h"
#include "platform/preferences/Preferences.h"

#include <vector>

namespace {

using engine::DateTime;
using engine::TimeSpan;
using player::test::PlayerTest;

// Grants rewards and runs the infinite-lives countdown with the real services for a signed-in
// player. A grant changes the record in memory at once, and what is stored comes back later as a
// delivery, so tests that check stored values run the game for a while and fetch the user again.
// The timer takes its end time from the delivered record, counts down and finally writes the end
// of the period back. The last test uses no player and looks at the configuration alone.
class EconomyTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        PlayerTest::SetUp();
        app = runtime->CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container->BindInstance<IApplicationService>(app, false);
        container->BindInstance<platform::Preferences>(&platform->Prefs(), false);
        // Binding order matters: a service is given only what was bound before it, so the timer,
        // the lives and the rewards each see just those above them.
        timer = container->BindSingleton<ILivesTimer, LivesTimer>();
        lives = container->BindSingleton<ILivesService, LivesService>();
        rewards = container->BindSingleton<IRewardsProvider, RewardsProvider>();
        counter = runtime->CreateEntity("Lives")->AddComponent<GUICounter>();
        host->lives = counter;
        settings.CapOfLife = 5;
        host->gameSettings = &settings;
        SignIn();
        user = users->CurrentUser();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }
    DateTime Now() { return firestore->GetLocalTime(); }
    // Negative once the end has passed.
    double HoursFromNow(DateTime end) { return (end - Now()).TotalHours(); }

    ApplicationService* app = nullptr;
    LivesTimer* timer = nullptr;
    LivesService* lives = nullptr;
    RewardsProvider* rewards = nullptr;
    GUICounter* counter = nullptr;
    GameSettings settings;
    UserData* user = nullptr;
};

TEST_F(EconomyTest, ALockedBoosterPaysCoinsUntilItsLevelAndEachKindChangesItsOwnValue) {
    const int coins = user->Coins, crystals = user->Crystals, rockets = user->PreLevelBooster1;
    user->LastMatch2Level = 4;  // the rocket unlocks at level 5
    // Three locked rockets pay 100 coins in all, not 100 each, and no rocket is added. One level
    // later the same grant adds the three rockets and no coins.
    rewards->ReceiveReward(RewardType::Rocket, 3);
    EXPECT_EQ(user->Coins, coins + 100);
    EXPECT_EQ(user->PreLevelBooster1, rockets);
    user->LastMatch2Level = 5;
    rewards->ReceiveReward(RewardType::Rocket, 3);
    EXPECT_EQ(user->PreLevelBooster1, rockets + 3);
    EXPECT_EQ(user->Coins, coins + 100);

    rewards->ReceiveReward(RewardType::Crystals, 50);
    EXPECT_EQ(user->Crystals, crystals + 50);
    const int bought = user->FirstTimePurchaseCount;
    rewards->ReceiveReward(RewardType::FirstTimePurchase3, 1);
    rewards->ReceiveReward(RewardType::NoAds, 1);
    rewards->ReceiveReward(RewardType::None, 5);
    // 26 is one past the last kind. Like None, it must change nothing, which the coins and
    // crystals at the end confirm.
    rewards->ReceiveReward(static_cast<RewardType>(26), 5);
    // Gives the writes time to return; the record is then fetched again, as the old pointer may no
    // longer be the current one.
    RunFor(2);
    user = users->CurrentUser();
    // Purchases leave their mark twice, in the device's preferences and in the record, and the two
    // must agree.
    EXPECT_EQ(platform->Prefs().GetInt(RewardsProvider::kFirstTimePurchaseKey), 1);
    EXPECT_TRUE(user->FirstTimePurchaseState);
    EXPECT_EQ(user->FirstTimePurchaseCount, bought + 1);
    EXPECT_EQ(platform->Prefs().GetInt(RewardsProvider::kNoAdsKey), 1);
    EXPECT_TRUE(user->RemoveAdsState);
    EXPECT_EQ(user->Coins, coins + 100);
    EXPECT_EQ(user->Crystals, crystals + 50);
}

TEST_F(EconomyTest, LivesStopAtTheRecordsCapAndTheLifeCapRewardRaisesItInMemoryOnly) {
    struct Case {
        int lives, grant, expected;
    };
    user->MaxHealth = 5;
    // 3 + 5 stops at the cap of 5. A player already above it, at 7, is brought down to 5 by a
    // grant rather than left alone.
    for (Case c : {Case{3, 1, 4}, Case{3, 5, 5}, Case{7, 1, 5}}) {
        counter->SetValue(c.lives);
        rewards->ReceiveReward(RewardType::Life, c.grant);
        EXPECT_EQ(counter->GetValue(), c.expected) << c.lives << " + " << c.grant;
    }
    // Taken before the reward, to compare with what the server holds afterwards.
    const engine::Json storedCap = Server()["MaxHealth"];
    counter->SetValue(2);
    // The amount is 0 and plays no part: the kind alone raises the cap to 8 and fills the lives
    // from 2 up to it.
    rewards->ReceiveReward(RewardType::IncreasedLifeCap, 0);
    EXPECT_EQ(counter->GetValue(), 8);
    EXPECT_EQ(settings.CapOfLife, 8);
    EXPECT_EQ(user->MaxHealth, 8);
    // Time for a write to reach the server, if there were one.
    Frames(3);
    EXPECT_EQ(Server()["MaxHealth"], storedCap);
}

TEST_F(EconomyTest, InfiniteLivesGrantedBeforeTheRecordReturnsAddUp) {
    struct Case {
        double storedHours;  // the stored end, from now
        double firstHours, secondHours;
    };
    // Nothing running: the first grant starts now and the second one where the first ends, not now again.
    for (Case c : {Case{-2, 1, 2}, Case{0.5, 1.5, 2.5}}) {
        SCOPED_TRACE(testing::Message() << "stored end " << c.storedHours << " h from now");
        // The provider remembers the end it last granted, so one shared by both rows would carry
        // the first row's end into the second.
        RewardsProvider fresh;  // nothing granted yet in this run
        container->InjectInto(fresh);
        const DateTime stored = Now() + TimeSpan::FromHours(c.storedHours);
        user->InfinityLivesEndTime = stored;
        fresh.ReceiveReward(RewardType::InfinityLive, 3600);
        EXPECT_TRUE(user->InfinityHealth);
        EXPECT_NEAR(HoursFromNow(user->InfinityLivesEndTime), c.firstHours, 1e-6);
        // Without the remembered end, the second grant would start from this old value and give 1
        // or 1.5 hours again, losing the first.
        user->InfinityLivesEndTime = stored;  // a record delivered before the first grant came back
        fresh.ReceiveReward(RewardType::InfinityLive, 3600);
        EXPECT_NEAR(HoursFromNow(user->InfinityLivesEndTime), c.secondHours, 1e-6);
    }

    // Infinity boosters have no running end: each grant starts from the stored end or the clock.
    user->LastMatch2Level = 20;
    user->InfinityHammerEndTime = Now() + TimeSpan::FromMinutes(10);
    // The amount is in minutes here, while infinite lives count in seconds: 10 minutes left plus
    // 30 gives 40. With the end in the past, the 30 start from now.
    rewards->ReceiveReward(RewardType::InfinityHammer, 30);
    EXPECT_NEAR((user->InfinityHammerEndTime - Now()).TotalMinutes(), 40, 1e-6);
    user->InfinityHammerEndTime = Now() - TimeSpan::FromMinutes(10);
    rewards->ReceiveReward(RewardType::InfinityHammer, 30);
    EXPECT_NEAR((user->InfinityHammerEndTime - Now()).TotalMinutes(), 30, 1e-6);
}

TEST_F(EconomyTest, TheCountdownTicksEachSecondAndEndsThePeriodInTheRecord) {
    std::vector<float> told;
    int ended = 0;
    timer->InfinityLivesRemain().Add(this, [&told](float seconds) { told.push_back(seconds); });
    timer->InfinityLivesEnded().Add(this, [&ended] { ++ended; });
    RunFor(2);  // the sign-in's own profile update

    writer->SetInfinityLives(true, Now() + TimeSpan::FromSeconds(10));
    Live(1.5);  // the delivery, and the profile update a second later
    // Guards the two reads that follow.
    ASSERT_GE(told.size(), 2u);
    // The first two calls carry the same value, which is why the check for steps of one second
    // further down starts at index 2.
    EXPECT_EQ(told[0], told[1]);
    // The period is 10 seconds and at most 1.5 have gone, so the value lies between 8.5 and 10.
    EXPECT_GT(told[0], 8.5);
    EXPECT_LE(told[0], 10);
    Live(4);
    for (size_t i = 2; i < told.size(); ++i) EXPECT_FLOAT_EQ(told[i], told[i - 1] - 1);
    // 5.5 seconds in, with the period still running.
    EXPECT_TRUE(lives->IsInfinityLives());

    // Brings the total to 10.5 seconds, just past the end, which must be announced exactly once.
    Live(5);
    EXPECT_EQ(ended, 1);
    // Time for the timer's own write to come back, so that the flag is read from the delivered
    // record.
    RunFor(2);
    EXPECT_FALSE(users->CurrentUser()->InfinityHealth);
    EXPECT_FALSE(lives->IsInfinityLives());
    EXPECT_LE(users->CurrentUser()->InfinityLivesEndTime, Now());
    // A delivery with the flag off starts no countdown.
    const size_t count = told.size();
    // Any changed field causes a delivery; coins have nothing to do with lives.
    ServerMerge({{"Coins", 7}});
    RunFor(3);
    EXPECT_EQ(told.size(), count);
}

TEST_F(EconomyTest, AResumeSetsTheCountdownRightFromTheStoredEnd) {
    float left = 0;
    timer->InfinityLivesRemain().Add(this, [&left](float seconds) { left = seconds; });
    writer->SetInfinityLives(true, Now() + TimeSpan::FromHours(1));
    Live(3);
    const float before = left;
    // While the game is paused the wall clock jumps by 300 seconds without the countdown running.
    // On resume the time left has to be worked out from the stored end again, not carried on from
    // the last value; the tolerance leaves room for one tick.
    runtime->SendPause(true);
    engine::WallClock::Advance(TimeSpan::FromMinutes(5));
    Frames();
    EXPECT_EQ(left, before);  // a pause changes nothing by itself
    runtime->SendPause(false);
    Frames();
    EXPECT_NEAR(left, before - 300, 1.1);
}

// Has no fixture, so it registers the types and mounts and unmounts the content itself.
TEST(EconomyConfigTest, LookUpsTakeTheFirstMatchAndCopyTheCalendar) {
    RegisterGameTypes();
    engine::Resources::Mount(TILVARO_PACKED_CONTENT);
    auto* data = engine::Resources::Load<StaticData>("config/StaticData");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(data->DailyRewards(), nullptr);
    // Returns the days from the first up to the given one, as a copy: spoiling the copy leaves the
    // configuration untouched. Day 0 gives an empty list, and day 8 throws because the calendar
    // has seven.
    std::vector<RewardContainer> days = data->DailyRewards()->GetRewardsByDay(3);
    ASSERT_EQ(days.size(), 3u);
    days[0].count = -1;
    EXPECT_NE(data->DailyRewards()->Rewards[0].count, -1);
    EXPECT_TRUE(data->DailyRewards()->GetRewardsByDay(0).empty());
    EXPECT_THROW(data->DailyRewards()->GetRewardsByDay(8), std::out_of_range);

    RewardSpritesDatabase sprites;
    engine::Sprite first, second;
    // Infinite lives stand here twice with different pictures, to show that the first entry wins.
    // A kind that is not listed gives null.
    sprites.sprites = {
        {RewardType::Coins, &second}, {RewardType::InfinityLive, &first}, {RewardType::InfinityLive, &second}};
    EXPECT_EQ(sprites.GetSpriteByType(RewardType::InfinityLive), &first);
    EXPECT_EQ(sprites.GetSpriteByType(RewardType::Saw), nullptr);

    const ShopProductsConfig* shop = data->ShopProductsConfig();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetProductByType("com.quenmar.crystal_low").mainReward.rewardType, RewardType::Crystals);
    // Product ids are compared with case. An unknown one gives a blank product instead of an
    // error, and its reward still reads as Coins with a count of 0, so callers have to look at the
    // id to tell.
    const ShopProductsConfig::Product none = shop->GetProductByType("com.quenmar.CRYSTAL_LOW");
    EXPECT_TRUE(none.id.empty());
    EXPECT_EQ(none.mainReward.rewardType, RewardType::Coins);
    EXPECT_EQ(none.mainReward.count, 0);
    // Every kind has its picture.
    for (int kind = 0; kind <= 25; ++kind) {
        EXPECT_NE(data->RewardSpritesDatabase()->GetSpriteByType(static_cast<RewardType>(kind)), nullptr) << kind;
    }
    engine::Resources::UnmountAll();
}

}  // namespace
