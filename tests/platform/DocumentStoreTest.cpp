#include "PlatformFixture.h"
#include "platform/documents/DocumentStore.h"
#include "platform/documents/DocumentValues.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <vector>

namespace platform::test {
namespace {

using engine::Json;

class DocumentStoreTest : public PlatformTest {
protected:
    DocumentStore& Store() { return platform.Documents(); }

    // Every snapshot a listener on `path` receives.
    std::vector<DocumentSnapshot>& Watch(const std::string& path) {
        auto& seen = snapshots.emplace_back(std::make_unique<std::vector<DocumentSnapshot>>());
        auto* into = seen.get();
        registrations.push_back(
            Store().Document(path).Listen([into](const DocumentSnapshot& s) { into->push_back(s); }));
        return *into;
    }
    DocumentSnapshot Read(const std::string& path) {
        auto task = Store().Get(path);
        EXPECT_TRUE(Await(task));
        return task.Result();
    }
    std::string ReadError(const std::string& path) {
        auto task = Store().Get(path);
        EXPECT_TRUE(Await(task));
        try {
            task.Result();
        } catch (const DocumentError& e) {
            return e.what();
        }
        return "no error";
    }
    std::vector<std::unique_ptr<std::vector<DocumentSnapshot>>> snapshots;
    std::vector<ListenerRegistration> registrations;
};

TEST_F(DocumentStoreTest, ListenersGetTheDocumentOnceThenEachChangeOnALaterFrame) {
    Run(Store().Merge("users/a", {{"Coins", 1}}));
    auto& seen = Watch("users/a");
    EXPECT_TRUE(seen.empty()) << "nothing arrives inside the call";
    Frames(5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Data()["Coins"], 1);

    // Two writes in one frame and one in the next: nothing inside the calls, and each snapshot holds every
    // write made before it.
    Store().Update("users/a", {{"Coins", 2}});
    Store().Update("users/a", {{"Crystals", 7}});
    EXPECT_EQ(seen.size(), 1u);
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Data(), Json({{"Coins", 2}, {"Crystals", 7}}));
    Store().Update("users/a", {{"Coins", 3}});
    Frames(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].Data(), Json({{"Coins", 3}, {"Crystals", 7}}));

    // A write that changes nothing delivers nothing.
    Store().Update("users/a", {{"Coins", 3}});
    Store().Merge("users/a", Json::object());
    Frames(5);
    EXPECT_EQ(seen.size(), 3u);

    // A deleted document is delivered as missing; a stopped listener hears nothing more.
    Run(Store().Delete("users/a"));
    Frames(1);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[3].Exists());
    registrations.back().Stop();
    Run(Store().Merge("users/a", {{"Coins", 9}}));
    Frames(3);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(DocumentStoreTest, CompletionsArriveOnALaterFrameNeverInsideTheCall) {
    auto write = Store().Merge("users/a", {{"Name", ""}});
    auto read = Store().Get("users/a");
    auto missing = Store().Get("users/none");
    EXPECT_FALSE(write.IsDone());
    EXPECT_FALSE(read.IsDone());
    Frames(1);
    ASSERT_TRUE(write.IsDone() && read.IsDone() && missing.IsDone());
    EXPECT_TRUE(read.Result().Exists());
    EXPECT_FALSE(missing.Result().Exists()) << "online, a missing document is reported as missing";
}

TEST_F(DocumentStoreTest, WritesFollowMergeSetUpdateAndDeleteRules) {
    struct Step {
        const char* what;
        std::function<engine::Task<>(DocumentStore&)> write;
        Json expected;  // null: the document is missing afterwards
        bool fails = false;
    };
    std::vector<Step> steps = {
        {"update of a missing document fails",
         [](auto& s) {
             return s.Update("users/p", {{"a", 1}});
         },
         nullptr, true},
        {"merge creates",
         [](auto& s) {
             return s.Merge("users/p", {{"a", 1}, {"m", {{"x", 1}, {"y", 2}}}});
         },
         {{"a", 1}, {"m", {{"x", 1}, {"y", 2}}}}},
        {"merge merges maps into maps",
         [](auto& s) {
             return s.Merge("users/p", {{"m", {{"y", 3}, {"z", 4}}}});
         },
         {{"a", 1}, {"m", {{"x", 1}, {"y", 3}, {"z", 4}}}}},
        {"update replaces a map whole",
         [](auto& s) {
             return s.Update("users/p", {{"m", {{"z", 5}}}});
         },
         {{"a", 1}, {"m", {{"z", 5}}}}},
        {"set replaces the document",
         [](auto& s) {
             return s.Set("users/p", {{"b", 2}});
         },
         {{"b", 2}}},
        {"delete removes it", [](auto& s) { return s.Delete("users/p"); }, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        auto task = step.write(Store());
        ASSERT_TRUE(Await(task));
        EXPECT_EQ(task.IsFailed(), step.fails);
        auto snapshot = Read("users/p");
        EXPECT_EQ(snapshot.Exists(), !step.expected.is_null());
        if (snapshot.Exists()) EXPECT_EQ(snapshot.Data(), step.expected);
    }
}

TEST_F(DocumentStoreTest, CollectionsReadInIdOrderAndOutliveTheirParent) {
    auto vans = Store().Document("users/me").Collection("VanSaves");
    for (const char* id : {"van2", "van10", "Van1", "van1"}) Store().Set(vans.Document(id).Path(), {{"save", id}});
    Store().Merge("users/me", {{"Name", "x"}});
    Store().Set("users/other/VanSaves/van0", {{"save", "not mine"}});
    Run(Store().Delete("users/me"));

    auto task = vans.Get();
    ASSERT_TRUE(Await(task));
    std::vector<std::string> ids;
    for (const auto& doc : task.Result()) ids.push_back(doc.Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"Van1", "van1", "van10", "van2"}));
}

TEST_F(DocumentStoreTest, TimestampsNullAndNumbersSurviveARelaunch) {
    setenv("TZ", "EET-2", 1);  // UTC+2, no summer time
    tzset();
    engine::DateTime localEnd = engine::DateTime::FromParts(2027, 3, 1, 18, 0, 0, engine::DateTimeKind::Local);
    Json record = {{"InfinityLivesEndTime", TimestampValue(localEnd)},
                   {"InfinityRocketEndTime", TimestampValue(engine::DateTime())},
                   {"DateOfExit", nullptr},
                   {"RestLifeTime", 1800.0f},
                   {"Ratio", 0.1},
                   {"Coins", 2147483647},
                   {"VIPProgress", {{"freeStates", {0, 1, 2}}, {"vip", false}}}};
    Run(Store().Set("users/me", record));
    Relaunch();
    auto snapshot = Read("users/me");
    EXPECT_EQ(snapshot.Data(), record);
    EXPECT_TRUE(snapshot.Data()["DateOfExit"].is_null());
    EXPECT_TRUE(snapshot.Data()["RestLifeTime"].is_number_float());
    auto end = ReadTimestamp(snapshot.Data()["InfinityLivesEndTime"]);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(end->Hour(), 16) << "18:00 at UTC+2 is delivered as 16:00 UTC";
    EXPECT_EQ(end->ToLocal().Hour(), 18);
    EXPECT_TRUE(ReadTimestamp(snapshot.Data()["InfinityRocketEndTime"])->IsMin()) << "year 1 stays year 1";
    EXPECT_FALSE(ReadTimestamp(Json({{"$time", "soon"}})));
    unsetenv("TZ");
    tzset();
}

TEST_F(DocumentStoreTest, OfflineReadsAnswerFromWhatThisDeviceHasSeen) {
    platform.Documents().ServerMerge("users/seen", {{"Coins", 5}});
    platform.Documents().ServerMerge("users/unseen", {{"Coins", 6}});
    Read("users/seen");
    platform.SetOnline(false);

    EXPECT_TRUE(Read("users/seen").FromCache());
    EXPECT_EQ(Read("users/seen").Data()["Coins"], 5);
    for (const char* path : {"users/unseen", "users/never"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(ReadError(path).find("offline"), std::string::npos) << "fails, never reports a missing document";
    }
    auto collection = Store().GetCollection("users/unseen/VanSaves");
    ASSERT_TRUE(Await(collection));
    EXPECT_TRUE(collection.IsFailed());
}

TEST_F(DocumentStoreTest, OfflineWritesEchoAtOnceAndReachTheServerWhenTheNetworkReturns) {
    Run(Store().Merge("users/me", {{"Coins", 1}}));
    auto& seen = Watch("users/me");
    auto& unseen = Watch("users/elsewhere");
    platform.Documents().ServerMerge("users/elsewhere", {{"Coins", 4}});
    platform.SetOnline(false);
    Frames(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(unseen.empty()) << "offline with no copy, a listener waits instead of reporting a missing document";

    auto write = Store().Update("users/me", {{"Coins", 2}});
    Frames(2);
    ASSERT_EQ(seen.size(), 2u) << "an offline write is echoed on a later frame";
    EXPECT_EQ(seen[1].Data()["Coins"], 2);
    EXPECT_TRUE(seen[1].FromCache());
    EXPECT_FALSE(write.IsDone()) << "the write completes when the server has it";
    EXPECT_EQ(platform.Documents().ServerGet("users/me")["Coins"], 1);

    // Kept writes survive a relaunch and are sent in order.
    Store().Update("users/me", {{"Crystals", 3}});
    Relaunch();
    platform.SetOnline(true);
    Frames(2);
    EXPECT_EQ(platform.Documents().ServerGet("users/me"), Json({{"Coins", 2}, {"Crystals", 3}}));
}

TEST_F(DocumentStoreTest, ServerChangesReachListenersAndBypassTheCache) {
    auto& seen = Watch("users/me");
    Frames(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].Exists()) << "online, a missing document is confirmed as missing";
    platform.Documents().ServerMerge("users/me", {{"Name", "Ana"}, {"Coins", 3}});
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Data()["Name"], "Ana");
    EXPECT_TRUE(platform.Documents().ServerGet("users/nobody").is_null());
}

TEST_F(DocumentStoreTest, ShipsTheRemoteSettings) {
    auto settings = Read("settings/general");
    ASSERT_TRUE(settings.Exists());
    EXPECT_GT(settings.Data()["OutOfMovesCrystalsCost"].get<int>(), 0);
    EXPECT_GT(settings.Data()["DelayTimeToGetLive"].get<int>(), 0);
}

TEST_F(DocumentStoreTest, FaultsDelayAndFailRequests) {
    platform.Faults().documents.delaySeconds = 0.5;
    auto slow = Store().Get("settings/general");
    Frames(10);
    EXPECT_FALSE(slow.IsDone()) << "a third of a second is not half a second";
    Frames(10);
    EXPECT_TRUE(slow.IsDone());

    platform.Faults().documents = {};
    platform.Faults().documents.fail = true;
    auto refused = Store().Merge("users/me", {{"Coins", 1}});
    ASSERT_TRUE(Await(refused));
    EXPECT_TRUE(refused.IsFailed());
    platform.Faults().documents.fail = false;
    EXPECT_TRUE(platform.Documents().ServerGet("users/me").is_null()) << "a refused write changes nothing";
}

TEST(DocumentPaths, SegmentsDecideTheKind) {
    EXPECT_TRUE(IsDocumentPath("users/a"));
    EXPECT_TRUE(IsDocumentPath("users/a/VanSaves/b"));
    EXPECT_TRUE(IsCollectionPath("users/a/VanSaves"));
    for (const char* bad : {"", "users", "users//a", "/users/a", "users/a/"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsDocumentPath(bad));
    }
}

}  // namespace
}  // namespace platform::test
