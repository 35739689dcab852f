/*
 * Runs one set of behaviour tests against both the embedded and the hosted document store, so that
 * callers can rely on the same rules from either. Requests return tasks that finish only as frames
 * run, so a test starts a request, runs frames until it is done and then looks at the result, at
 * the snapshots its listeners collected, or at what the server holds. Changes made on the server
 * directly stand for another device's writes, and switching the network off or relaunching shows
 * what this device keeps by itself. The last tests cover the embedded store's shipped settings and
 * faults, and the rules for paths.
 */
#include "PlatformFixture.h"
#include "StoreFixture.h"
#include "platform/documents/DocumentStore.h"
#include "platform/documents/DocumentValues.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <vector>

namespace platform::test {
namespace {

using engine::Json;

// The behaviours every caller relies on, one table for both stores.
template <typename Kind>
class DocumentStoreTest : public StoreTest<Kind> {
protected:
    using Base = StoreTest<Kind>;
    using Base::Store;

    // Every snapshot a listener on `path` receives.
    std::vector<DocumentSnapshot>& Watch(const std::string& path) {
        // The listener keeps a raw pointer to its list, and the caller a reference. Each list is
        // therefore allocated on its own: a later Watch may move the outer vector's elements, but
        // the lists stay where they are.
        auto& seen = snapshots.emplace_back(std::make_unique<std::vector<DocumentSnapshot>>());
        auto* into = seen.get();
        registrations.push_back(
            Store().Document(path).Listen([into](const DocumentSnapshot& s) { into->push_back(s); }));
        return *into;
    }
    // Await also succeeds for a task that failed; the error comes out of Result as an exception.
    // This helper is thus for reads expected to succeed, and ReadError for the others.
    DocumentSnapshot Read(const std::string& path) {
        auto task = Store().Get(path);
        EXPECT_TRUE(this->Await(task));
        return task.Result();
    }
    std::string ReadError(const std::string& path) {
        auto task = Store().Get(path);
        EXPECT_TRUE(this->Await(task));
        try {
            task.Result();
        } catch (const DocumentError& e) {
            return e.what();
        }
        // A read that succeeds gives this text, so a search for the expected message fails instead
        // of passing by accident.
        return "no error";
    }
    // Frames until a listener has heard `count` snapshots (and a little longer, to catch any extra one).
    void Hear(const std::vector<DocumentSnapshot>& seen, size_t count) {
        // The outcome of the wait is ignored here; callers check the exact size afterwards, which
        // catches a missing snapshot as well as an extra one.
        this->Eventually([&] { return seen.size() >= count; });
        this->Frames(3);
    }
    std::vector<std::unique_ptr<std::vector<DocumentSnapshot>>> snapshots;
    // Declared after the lists, so destroyed before them: the registrations go while the lists
    // their listeners write to still exist.
    std::vector<ListenerRegistration> registrations;
};

using StoreKinds = ::testing::Types<EmbeddedStore, HostedStore>;
// GoogleTest asks this class for a name per store type, so results read Hosted or Embedded instead
// of a bare index.
class StoreKindNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return T::kHosted ? "Hosted" : "Embedded";
    }
};
TYPED_TEST_SUITE(DocumentStoreTest, StoreKinds, StoreKindNames);

TYPED_TEST(DocumentStoreTest, ListenersGetTheDocumentOnceThenEachChangeOnALaterFrame) {
    // Fixture members need this-> in these tests, because the base class depends on the type
    // parameter and plain names are not looked up in it.
    const std::string me = this->Me();
    this->Run(this->Store().Merge(me, {{"Coins", 1}}));
    auto& seen = this->Watch(me);
    EXPECT_TRUE(seen.empty()) << "nothing arrives inside the call";
    this->Hear(seen, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Data()["Coins"], 1);

    // Two writes in one frame and one in the next: nothing inside the calls, and each snapshot holds every
    // write made before it. This device's writes are echoed on the next frame, before the server has them.
    this->Store().Update(me, {{"Coins", 2}});
    // Both updates are made before a frame runs, so the listener gets one snapshot with Coins 2
    // and Crystals 7, not one for each write.
    this->Store().Update(me, {{"Crystals", 7}});
    EXPECT_EQ(seen.size(), 1u);
    this->Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Data(), Json({{"Coins", 2}, {"Crystals", 7}}));
    this->Store().Update(me, {{"Coins", 3}});
    this->Frames(1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].Data(), Json({{"Coins", 3}, {"Crystals", 7}}));

    // A write that changes nothing delivers nothing, also once the server has confirmed the others.
    this->Store().Update(me, {{"Coins", 3}});
    // An empty merge into an existing document leaves it as it is, so it counts as no change.
    this->Store().Merge(me, Json::object());
    ASSERT_TRUE(this->Sent());
    this->Frames(5);
    EXPECT_EQ(seen.size(), 3u);

    // A deleted document is delivered as missing; a stopped listener hears nothing more.
    this->Run(this->Store().Delete(me));
    this->Hear(seen, 4);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[3].Exists());
    // The test made a single Watch call, so the last registration belongs to this listener.
    this->registrations.back().Stop();
    this->Run(this->Store().Merge(me, {{"Coins", 9}}));
    this->Frames(3);
    EXPECT_EQ(seen.size(), 4u);
}

TYPED_TEST(DocumentStoreTest, CompletionsArriveOnALaterFrameNeverInsideTheCall) {
    const std::string me = this->Me();
    // All three requests start with no frame between them, so the read is made while the write
    // before it is still pending.
    auto write = this->Store().Merge(me, {{"Name", ""}});
    auto read = this->Store().Get(me);
    auto missing = this->Store().Get(me + "/VanSaves/none");
    EXPECT_FALSE(write.IsDone());
    EXPECT_FALSE(read.IsDone());
    ASSERT_TRUE(this->Await(write) && this->Await(read) && this->Await(missing));
    EXPECT_TRUE(read.Result().Exists()) << "a read holds the writes made before it";
    EXPECT_FALSE(missing.Result().Exists()) << "online, a missing document is reported as missing";
}

TYPED_TEST(DocumentStoreTest, WritesFollowMergeSetUpdateAndDeleteRules) {
    const std::string p = this->Me() + "/Things/p";
    struct Step {
        const char* what;
        std::function<engine::Task<>(DocumentStore&)> write;
        Json expected;  // null: the document is missing afterwards
        bool fails = false;
    };
    // The steps share one document and run in order: each starts from what the one before left, so
    // moving or removing a row changes what later rows must expect.
    std::vector<Step> steps = {
        {"update of a missing document fails",
         [&](auto& s) {
             return s.Update(p, {{"a", 1}});
         },
         nullptr, true},
        {"merge creates",
         [&](auto& s) {
             return s.Merge(p, {{"a", 1}, {"m", {{"x", 1}, {"y", 2}}}});
         },
         {{"a", 1}, {"m", {{"x", 1}, {"y", 2}}}}},
        {"merge merges maps into maps",
         [&](auto& s) {
             // Merged into x 1 and y 2, this keeps x, changes y to 3 and adds z, and the field a
             // outside the map is untouched.
             return s.Merge(p, {{"m", {{"y", 3}, {"z", 4}}}});
         },
         {{"a", 1}, {"m", {{"x", 1}, {"y", 3}, {"z", 4}}}}},
        {"update replaces a map whole",
         [&](auto& s) {
             // In contrast to merge, x, y and the old z are gone from the map afterwards, while a
             // stays, because update replaces only the fields it names.
             return s.Update(p, {{"m", {{"z", 5}}}});
         },
         {{"a", 1}, {"m", {{"z", 5}}}}},
        {"set replaces the document",
         [&](auto& s) {
             return s.Set(p, {{"b", 2}});
         },
         {{"b", 2}}},
        {"delete removes it", [&](auto& s) { return s.Delete(p); }, nullptr},
        {"merge makes it again",
         [&](auto& s) {
             return s.Merge(p, {{"c", 3}});
         },
         {{"c", 3}}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        auto task = step.write(this->Store());
        ASSERT_TRUE(this->Await(task));
        // Await reports only that the task finished, so failure is checked on its own; the failing
        // update must also leave no document behind, which the checks below cover.
        EXPECT_EQ(task.IsFailed(), step.fails);
        auto snapshot = this->Read(p);
        EXPECT_EQ(snapshot.Exists(), !step.expected.is_null());
        if (snapshot.Exists()) EXPECT_EQ(snapshot.Data(), step.expected);
        // OnServer gives null for a missing document, so rows that expect null need no separate
        // case.
        EXPECT_EQ(this->OnServer(p), step.expected) << "the server holds the same";
    }
}

TYPED_TEST(DocumentStoreTest, CollectionsReadInIdOrderAndOutliveTheirParent) {
    const std::string me = this->Me();
    auto vans = this->Store().Document(me).Collection("VanSaves");
    // An id with characters that mean something in an address is escaped.
    for (const char* id : {"van2", "van10", "Van1", "van1", "with space & sign?"})
        this->Store().Set(vans.Document(id).Path(), {{"save", id}});
    this->Store().Merge(me, {{"Name", "x"}});
    // Only a document below van0 is written, never van0 itself, so neither van0 nor p may appear
    // in the list.
    this->Store().Set(me + "/VanSaves/van0/Parts/p", {{"save", "deeper, not a member"}});
    // Deleting the parent takes only that document: the vans under it must still be listed.
    this->Run(this->Store().Delete(me));

    auto task = vans.Get();
    ASSERT_TRUE(this->Await(task));
    std::vector<std::string> ids;
    for (const auto& doc : task.Result()) ids.push_back(doc.Id());
    // Ids are ordered by character code, not as numbers or without regard to case: V comes before
    // v, van1 before the longer van10, and van10 before van2 because 1 sorts before 2.
    EXPECT_EQ(ids, (std::vector<std::string>{"Van1", "van1", "van10", "van2", "with space & sign?"}));
}

TYPED_TEST(DocumentStoreTest, TimestampsNullAndNumbersSurviveARelaunch) {
    // POSIX counts offsets west of Greenwich as positive, hence the minus for a zone two hours
    // ahead. The variable belongs to the whole process, so it is removed at the end to keep later
    // tests unaffected.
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
    this->Run(this->Store().Set(this->Me(), record));
    this->Relaunch();
    auto snapshot = this->Read(this->Me());
    // JSON numbers compare by value, so this holds even where 1800.0 comes back as the whole
    // number 1800; the type is checked separately below.
    EXPECT_EQ(snapshot.Data(), record);
    EXPECT_TRUE(snapshot.Data()["DateOfExit"].is_null());
    // A server that keeps numbers as JavaScript does gives a whole float back as a whole number; readers of
    // floats take any number.
    if (TypeParam::kHosted)
        EXPECT_TRUE(snapshot.Data()["RestLifeTime"].is_number());
    else
        EXPECT_TRUE(snapshot.Data()["RestLifeTime"].is_number_float());
    auto end = ReadTimestamp(snapshot.Data()["InfinityLivesEndTime"]);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Kind(), engine::DateTimeKind::Utc);
    EXPECT_EQ(end->Hour(), 16) << "18:00 at UTC+2 is delivered as 16:00 UTC";
    EXPECT_EQ(end->ToLocal().Hour(), 18);
    EXPECT_TRUE(ReadTimestamp(snapshot.Data()["InfinityRocketEndTime"])->IsMin()) << "year 1 stays year 1";
    // Text that is no time gives an empty result, not an exception or a default date.
    EXPECT_FALSE(ReadTimestamp(Json({{"$time", "soon"}})));
    unsetenv("TZ");
    tzset();
}

TYPED_TEST(DocumentStoreTest, OfflineReadsAnswerFromWhatThisDeviceHasSeen) {
    const std::string seenPath = this->Me() + "/Things/seen";
    const std::string unseenPath = this->Me() + "/Things/unseen";
    this->ChangeOnServer(seenPath, {{"Coins", 5}});
    // This read gives the device its copy, so it has to come before the network is switched off.
    ASSERT_EQ(this->Read(seenPath).Data()["Coins"], 5);
    this->platform.SetOnline(false);
    // The document now exists on the server, but this device has never read it, so it must fail in
    // the same way as the path that exists nowhere.
    this->ChangeOnServer(unseenPath, {{"Coins", 6}});

    EXPECT_TRUE(this->Read(seenPath).FromCache());
    EXPECT_EQ(this->Read(seenPath).Data()["Coins"], 5);
    for (const std::string& path : {unseenPath, this->Me() + "/Things/never"}) {
        SCOPED_TRACE(path);
        EXPECT_NE(this->ReadError(path).find("offline"), std::string::npos)
            << "fails, never reports a missing document";
    }
    auto collection = this->Store().GetCollection(this->Me() + "/Never");
    ASSERT_TRUE(this->Await(collection));
    // A collection never read before fails too; an empty list would wrongly say that it has no
    // members.
    EXPECT_TRUE(collection.IsFailed());
}

TYPED_TEST(DocumentStoreTest, OfflineWritesEchoAtOnceAndReachTheServerWhenTheNetworkReturns) {
    const std::string me = this->Me();
    const std::string elsewhere = me + "/Things/elsewhere";
    this->Run(this->Store().Merge(me, {{"Coins", 1}}));
    auto& seen = this->Watch(me);
    this->Hear(seen, 1);
    this->platform.SetOnline(false);
    // Begun while offline, on a path this device has not read, so there is nothing to deliver yet.
    auto& unseen = this->Watch(elsewhere);
    this->ChangeOnServer(elsewhere, {{"Coins", 4}});
    this->Frames(3);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(unseen.empty()) << "offline with no copy, a listener waits instead of reporting a missing document";

    auto write = this->Store().Update(me, {{"Coins", 2}});
    this->Frames(2);
    ASSERT_EQ(seen.size(), 2u) << "an offline write is echoed on a later frame";
    EXPECT_EQ(seen[1].Data()["Coins"], 2);
    EXPECT_TRUE(seen[1].FromCache());
    EXPECT_FALSE(write.IsDone()) << "the write completes when the server has it";
    // The listener already sees Coins 2 while the server still holds 1.
    EXPECT_EQ(this->OnServer(me)["Coins"], 1);

    // Kept writes survive a relaunch and are sent in order.
    this->Store().Update(me, {{"Crystals", 3}});
    // Two writes to one field make the order visible: sent the wrong way round, they would leave
    // Crystals at 3.
    this->Store().Update(me, {{"Crystals", 4}});
    // The relaunch comes while still offline, so the writes cannot have reached the server and
    // must come from what the device kept.
    this->Relaunch();
    this->platform.SetOnline(true);
    EXPECT_TRUE(this->Eventually([&] {
        return this->OnServer(me) == Json({{"Coins", 2}, {"Crystals", 4}});
    })) << this->OnServer(me).dump();
}

TYPED_TEST(DocumentStoreTest, ServerChangesReachListenersAndBypassTheCache) {
    const std::string me = this->Me();
    auto& seen = this->Watch(me);
    // The missing document has to be heard before the server changes, or the listener might get
    // only the changed one.
    this->Hear(seen, 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].Exists()) << "online, a missing document is confirmed as missing";
    this->ChangeOnServer(me, {{"Name", "Ana"}, {"Coins", 3}});
    this->Hear(seen, 2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].Data()["Name"], "Ana");
    EXPECT_TRUE(this->Store().ServerGet("users/nobody").is_null());
}

// Tests that need only the embedded store, so they run once and not for each kind.
class EmbeddedDocumentStoreTest : public PlatformTest {
protected:
    DocumentStore& Store() { return platform.Documents(); }
};

TEST_F(EmbeddedDocumentStoreTest, ShipsTheRemoteSettings) {
    // Nothing has been written before this read, so the document has to come with the store.
    auto task = Store().Get("settings/general");
    ASSERT_TRUE(Await(task));
    const auto& settings = task.Result();
    ASSERT_TRUE(settings.Exists());
    // The conversion throws if the field is absent or no number, so this checks its presence as
    // well as its value.
    EXPECT_GT(settings.Data()["OutOfMovesCrystalsCost"].get<int>(), 0);
    EXPECT_GT(settings.Data()["DelayTimeToGetLive"].get<int>(), 0);
}

TEST_F(EmbeddedDocumentStoreTest, FaultsDelayAndFailRequests) {
    platform.Faults().documents.delaySeconds = 0.5;
    auto slow = Store().Get("settings/general");
    // Half a second is 15 frames at 30 a second: after 10 the request is still waiting, after 20
    // it is done.
    Frames(10);
    EXPECT_FALSE(slow.IsDone()) << "a third of a second is not half a second";
    Frames(10);
    EXPECT_TRUE(slow.IsDone());

    // Resetting the whole fault record drops the delay as well, so the next request is only
    // refused, not slowed.
    platform.Faults().documents = {};
    platform.Faults().documents.fail = true;
    auto refused = Store().Merge("users/me", {{"Coins", 1}});
    ASSERT_TRUE(Await(refused));
    EXPECT_TRUE(refused.IsFailed());
    platform.Faults().documents.fail = false;
    EXPECT_TRUE(platform.Documents().ServerGet("users/me").is_null()) << "a refused write changes nothing";
}

// An even number of segments names a document and an odd number a collection: users/a has two,
// users/a/VanSaves three. An empty segment spoils the path wherever it stands, as the doubled,
// leading and trailing slashes below show.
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
