// Sign-in reaches the player document once, with one listener, online and offline, for returning and new players;
// it never registers on a guess nor writes over a stored record; a failed registration is tried again. The
// developer resets delete what they name.
#include "PlayerFixture.h"
#include "platform/documents/DocumentValues.h"

namespace player::test {
namespace {

using engine::DateTime;
using engine::Json;

// A returning player's record, as the server holds it.
Json StoredRecord(const std::string& id) {
    UserData user("Ada", id, DateTime::FromParts(2027, 2, 1, 9, 0, 0));
    user.Coins = 77;
    user.LastMatch2Level = 12;
    return user.ToDocument();
}

struct SignInCase {
    const char* name;
    bool stored;   // the server has the player's document
    bool cached;   // this device has a copy of it
    bool offline;  // the device has no network at sign-in
};

class SignInTest : public PlayerTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInTest, ReachesThePlayerDocumentOnceWithOneListenerAndWritesOnlyForANewPlayer) {
    const SignInCase& c = GetParam();
    Json stored = StoredRecord(Id());
    if (c.stored) platform->Documents().ServerMerge(Path(), stored);
    if (c.cached) {
        auto seen = platform->Documents().Get(Path());
        ASSERT_TRUE(RunUntil([&] { return seen.IsDone(); }));
    }
    platform->SetOnline(!c.offline);
    firestore->Login();
    firestore->Login();  // a second start of the sign-in changes nothing

    if (c.offline && !c.cached) {
        // Nothing is known about this player: no sign-in, no record, nothing written, until the network is back.
        RunFor(12);
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(users->CurrentUser(), nullptr);
        EXPECT_EQ(Server(), c.stored ? stored : Json());
        EXPECT_TRUE(firestore->UserID().empty());
        platform->SetOnline(true);
    }
    ASSERT_TRUE(RunUntil([&] { return users->CurrentUser() != nullptr; }));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(deliveries, 1);
    EXPECT_EQ(firestore->UserID(), Id());
    if (c.stored) {
        EXPECT_EQ(Server(), stored) << "nothing is written for a returning player";
        EXPECT_EQ(users->CurrentUser()->Coins, 77);
    } else {
        Json registered = Server();
        EXPECT_EQ(registered.size(), static_cast<size_t>(UserData::kFieldCount));
        EXPECT_EQ(registered["Name"], "");
        EXPECT_EQ(registered["UserId"], Id());
        EXPECT_TRUE(registered["DateOfExit"].is_null());
        EXPECT_TRUE(registered["VIPProgress"].is_null());
        EXPECT_EQ(registered["RestLifeTime"], 1800);
        EXPECT_EQ(registered["ShowRateUsAtLevel"], 9);
        EXPECT_EQ(registered["ShowFirstTimePurchaseAtLevel"], 15);
        DateTime created = *platform::ReadTimestamp(registered["LastLifeGotten"]);
        EXPECT_EQ(created, DateTime::FromParts(2027, 3, 1, 10, 0, 0));
        EXPECT_EQ(*platform::ReadTimestamp(registered["LastFreeIapClaimed"]), created.AddDays(-1));
        EXPECT_EQ(users->CurrentUser()->ToDocument(), registered);
    }
    // One listener: a change made elsewhere arrives once.
    platform->SetOnline(true);
    ServerMerge({{"Coins", 5}});
    RunFor(2);
    EXPECT_EQ(deliveries, 2);
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(users->CurrentUser()->Coins, 5);
}

INSTANTIATE_TEST_SUITE_P(Paths, SignInTest,
                         ::testing::Values(SignInCase{"ReturningOnline", true, false, false},
                                           SignInCase{"NewOnline", false, false, false},
                                           SignInCase{"ReturningOfflineWithCopy", true, true, true},
                                           SignInCase{"ReturningOfflineWithoutCopy", true, false, true},
                                           SignInCase{"NewOffline", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, AFailedRegistrationIsLoggedAndTriedAgainStillSigningInOnce) {
    firestore->Login();  // the read is on its way and will find no document
    platform->Faults().documents.fail = true;
    RunFor(7);
    EXPECT_TRUE(ErrorLogged("registering the new player failed"));
    EXPECT_EQ(logins, 0);
    EXPECT_TRUE(Server().is_null());

    platform->Faults().documents.fail = false;
    ASSERT_TRUE(RunUntil([&] { return users->CurrentUser() != nullptr; }));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(Server()["UserId"], Id());
    ServerMerge({{"Coins", 5}});
    RunFor(1);
    EXPECT_EQ(deliveries, 2) << "one listener";
}

TEST_F(PlayerTest, ThePlayersReferencesNeedASignedInPlayer) {
    EXPECT_THROW(firestore->GetUserDocReference(), std::logic_error);
    EXPECT_THROW(firestore->GetUserVansSaveReference(), std::logic_error);
    EXPECT_EQ(firestore->GetSettingsDocReference().Path(), "settings/general");
    auto reset = firestore->ResetUser();
    RunFor(0.2);
    ASSERT_TRUE(reset.IsDone());
    EXPECT_THROW(reset.Result(), std::logic_error);
    SignIn();
    EXPECT_EQ(firestore->GetUserEventsSaveReference().Path(), Path() + "/Events");
    EXPECT_EQ(firestore->GetVansSettingsReference().Path(), "settings/VanInteriorCost");
}

// The first-run story resets the vans at its start, also on a device that is offline with no copy of them.
TEST_F(PlayerTest, AVanResetThatCannotReadTheSavesLogsNoErrorAndStillClearsTheName) {
    SignIn();
    ServerMerge({{"Name", "Ada"}});
    platform->Faults().documents.fail = true;
    auto vans = firestore->ResetVans();
    platform->Faults().documents.fail = false;
    ASSERT_TRUE(RunUntil([&] { return vans.IsDone(); }));
    EXPECT_NO_THROW(vans.Result());
    RunFor(0.5);
    EXPECT_FALSE(ErrorLogged("")) << "an outage is no fault of the game's";
    EXPECT_EQ(Server()["Name"], "");
}

TEST_F(PlayerTest, ResetsDeleteTheSavesTheyNameAndTheUserResetTheDocumentLast) {
    SignIn();
    auto& store = platform->Documents();
    for (const char* van : {"van1", "van2", "van3"}) store.ServerMerge(Path() + "/VanSaves/" + van, {{"save", "{}"}});
    store.ServerMerge(Path() + "/Events/Fishing", {{"save", "{}"}});
    ServerMerge({{"Name", "Ada"}});

    auto vans = firestore->ResetVans();
    ASSERT_TRUE(RunUntil([&] { return vans.IsDone(); }));
    vans.Result();
    RunFor(0.5);
    for (const char* van : {"van1", "van2", "van3"})
        EXPECT_TRUE(store.ServerGet(Path() + "/VanSaves/" + van).is_null());
    EXPECT_FALSE(store.ServerGet(Path() + "/Events/Fishing").is_null());
    EXPECT_EQ(Server()["Name"], "");
    EXPECT_EQ(Server()["Coins"], 0) << "the player document is kept";

    // The user reset: the events go before the player document, which goes last. The player document is
    // watched first, so that deletes made together would show it first.
    std::vector<std::string> gone;
    for (const std::string& path : {Path(), Path() + "/Events/Fishing"}) {
        store.Listen(path, [&gone, path](const platform::DocumentSnapshot& s) {
            if (!s.Exists()) gone.push_back(path);
        });
    }
    RunFor(0.2);
    auto user = firestore->ResetUser();
    ASSERT_TRUE(RunUntil([&] { return user.IsDone(); }));
    user.Result();
    RunFor(0.2);
    EXPECT_EQ(gone, (std::vector<std::string>{Path() + "/Events/Fishing", Path()}));
    EXPECT_TRUE(Server().is_null());
    // The record in memory stays: a reader is never left without one, nor handed a made-up one.
    ASSERT_NE(users->CurrentUser(), nullptr);
    EXPECT_EQ(users->CurrentUser()->Name, "");
}

}  // namespace
}  // namespace player::test
