// The user service replaces the record at once on every delivery and tells everyone once a second, with the latest
// record, on a routine of the game manager, which keeps its first instance.
#include "PlayerFixture.h"

namespace player::test {
namespace {

struct Notice {
    double at;
    int coins;
};

TEST_F(PlayerTest, DeliveriesWithinASecondGiveOneNoticeWithTheLatestRecord) {
    SignIn();
    RunFor(1.5);  // the sign-in's own notice has gone
    std::vector<Notice> notices;
    std::vector<double> delivered;
    users->ProfileUpdated().Add(this, [&](UserData* user) {
        notices.push_back({engine::Time::NowPrecise(), user->Coins});
    });
    firestore->ProfileUpdated().Add(
        &delivered, [&](const platform::DocumentSnapshot&) { delivered.push_back(engine::Time::NowPrecise()); });

    // Changes made elsewhere at 0.0 s, 0.3 s, 0.8 s and 1.2 s.
    const std::pair<double, int> changes[] = {{0.0, 1}, {0.3, 2}, {0.8, 3}, {1.2, 4}};
    double start = engine::Time::NowPrecise();
    for (const auto& [at, coins] : changes) {
        RunUntil([&, at = at] { return engine::Time::NowPrecise() - start >= at; });
        ServerMerge({{"Coins", coins}});
        Frames();
        EXPECT_EQ(users->CurrentUser()->Coins, coins) << "the record changes at once";
    }
    RunFor(2);
    ASSERT_EQ(delivered.size(), 4u);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].coins, 3);
    EXPECT_NEAR(notices[0].at - delivered[0], 1.0, 1.5 * kFrame);
    EXPECT_EQ(notices[1].coins, 4);
    EXPECT_NEAR(notices[1].at - delivered[3], 1.0, 1.5 * kFrame);
}

TEST_F(PlayerTest, AWaitWhoseHostWasStoppedIsReplacedByTheNextDelivery) {
    SignIn();
    RunFor(1.5);
    int notices = 0;
    users->ProfileUpdated().Add(this, [&](UserData*) { ++notices; });
    ServerMerge({{"Coins", 1}});
    RunFor(0.5);
    host->GetEntity().SetActive(false);  // ends the wait running on it
    host->GetEntity().SetActive(true);
    RunFor(1);
    EXPECT_EQ(notices, 0);
    ServerMerge({{"Coins", 2}});
    RunFor(1.5);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(users->CurrentUser()->Coins, 2);
}

TEST_F(PlayerTest, TheFirstGameManagerIsKeptAndALaterOneDestroysItself) {
    EXPECT_EQ(GameManager::Instance.Get(), host);
    engine::Entity* second = runtime->CreateEntity("GameManager");
    engine::Ref<engine::Entity> secondRef(second);
    second->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance.Get(), host);
    Frames();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(GameManager::Instance.Get(), host);
    // The instance goes with the runtime, so a second boot starts afresh.
    Relaunch();
    EXPECT_EQ(GameManager::Instance.Get(), host);
}

}  // namespace
}  // namespace player::test
