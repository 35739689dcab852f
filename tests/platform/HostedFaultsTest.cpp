// The hosted store through a loopback proxy that cuts connections, loses answers and garbles them, with the
// device killed at random: 200 rounds of a writer like the game's, then one clean start. Server and device must
// end equal, with every committed write on the server once, in order, and every change made on the server kept.
#include "StoreFixture.h"
#include "platform/device/Device.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <iostream>
#include <map>
#include <random>
#include <set>

namespace platform::test {
namespace {

using engine::Json;
namespace fs = std::filesystem;

constexpr int kRounds = 200;

// The device: the record in memory comes from its listener; every other frame it counts one more write in the
// record (a field update, as the record writer makes them) and keeps the write in a document of its own, until
// it is killed.
[[noreturn]] void Play(const std::string& folder, int round) {
    int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    dup2(quiet, 2);
    engine::Runtime runtime;
    Platform device;
    if (!device.Open(folder).Usable()) _exit(3);
    device.Install(runtime);
    std::string me = "users/" + device.ThisDevice().UniqueId();
    std::optional<Json> record;
    auto listening = device.Documents().Document(me).Listen(
        [&](const DocumentSnapshot& s) { record = s.Exists() ? s.Data() : Json::object(); });
    for (int frame = 0, written = 0;; ++frame) {
        if (record && frame % 2 == 0) {
            int count = record->value("Count", 0) + 1;
            (*record)["Count"] = count;
            if (count == 1)
                device.Documents().Merge(me, {{"Count", count}});
            else
                device.Documents().Update(me, {{"Count", count}});
            device.Documents().Set(fmt::format("{}/Writes/{:03}-{:04}", me, round, written++), {{"count", count}});
        }
        runtime.Frame(1.0 / 30);
        usleep(3000);
    }
}

size_t RoundsIn(const std::map<std::string, int>& writes) {
    std::set<std::string> rounds;
    for (const auto& entry : writes) rounds.insert(entry.first.substr(0, 3));
    return rounds.size();
}

TEST(HostedStoreUnderFaults, NoWriteIsLostOverTwoHundredRoundsOfCutsLostAndGarbledAnswersAndKills) {
    DocumentServer& server = SharedServer();
    ASSERT_TRUE(server.Running()) << server.Problem();
    FaultProxy proxy(server.Port(), 20261230);
    proxy.SetRates({.cut = 0.1, .lose = 0.1, .garble = 0.08});
    std::string folder = FreshFolder("faults");
    UseServer(folder, proxy.Url());

    std::mt19937 random(4242);
    std::map<std::string, int> grants;
    std::string database;
    for (int round = 0; round < kRounds; ++round) {
        pid_t child = fork();
        if (child == 0) Play(folder, round);
        int lifetime = std::uniform_int_distribution<int>(30'000, 150'000)(random);
        usleep(lifetime / 2);
        if (database.empty()) {
            if (auto id = Device(folder).ReadFile(Device::kIdFileName))
                database = server::UserDatabase(id->substr(0, 32));
        }
        // Now and then the server grants something while the device plays, as a support tool would.
        if (!database.empty() && round % 10 == 5) {
            std::string field = fmt::format("Grant{:03}", round);
            ASSERT_TRUE(server.MergeFields(database, "player", {{field, round}}));
            grants[field] = round;
        }
        usleep(lifetime - lifetime / 2);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the device stopped by itself with " << status;
    }
    auto faults = proxy.Seen();

    // A last start with a sound connection: the device sends what it kept and catches up.
    proxy.SetRates({});
    engine::Runtime runtime;
    Platform device;
    ASSERT_TRUE(device.Open(folder).Usable());
    device.Install(runtime);
    std::string me = "users/" + device.ThisDevice().UniqueId();
    HostedDocumentStore* store = device.Hosted();
    ASSERT_NE(store, nullptr);
    int64_t kept = store->Unsent();
    auto settled = [&] {
        return store->Unsent() == 0 && store->Online() && store->ServerGet(me) == server.Fields(database, "player");
    };
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
    while (!settled() && std::chrono::steady_clock::now() < end) {
        runtime.Frame(1.0 / 30);
        usleep(1000);
    }
    ASSERT_TRUE(settled()) << store->Unsent() << " writes unsent";

    Json record = server.Fields(database, "player");
    auto all = server.Admin("GET", "/" + database + "/_all_docs?include_docs=true").Json();
    std::map<std::string, int> writes;
    for (const auto& row : all["rows"]) {
        std::string id = row["id"];
        if (id.rfind("Writes/", 0) != 0) continue;
        writes[id.substr(7)] = row["doc"]["fields"]["count"];
        EXPECT_EQ(store->ServerGet(me + "/" + id), row["doc"]["fields"]) << "device and server agree on " << id;
    }
    ASSERT_FALSE(writes.empty());
    // The writes of each round are there from its first on, without a gap: a kill loses at most the frame it
    // cut short, which was never committed. Each counts one more than the one before it, so none was lost or
    // applied over a stale record, and the record's count is the number of writes.
    int expected = 1;
    std::string lastRound;
    int nextInRound = 0;
    for (const auto& [key, count] : writes) {
        std::string roundKey = key.substr(0, 3);
        if (roundKey != lastRound) {
            lastRound = roundKey;
            nextInRound = 0;
        }
        EXPECT_EQ(key.substr(4), fmt::format("{:04}", nextInRound++)) << "no gap in round " << roundKey;
        EXPECT_EQ(count, expected++) << key;
    }
    EXPECT_EQ(record["Count"], static_cast<int>(writes.size()));
    for (const auto& [field, value] : grants) EXPECT_EQ(record[field], value) << "a grant made on the server stays";
    EXPECT_EQ(store->ServerGet(me), record);

    std::cout << fmt::format(
        "[ figures  ] {} rounds, {} writes on the server in {} rounds, {} grants; {} requests through the proxy: {} "
        "cut, {} answers lost, {} garbled; {} writes waited for the last start\n",
        kRounds, writes.size(), RoundsIn(writes), grants.size(), faults.requests, faults.cut, faults.lost,
        faults.garbled, kept);
    device.Close();
    fs::remove_all(folder);
}

}  // namespace
}  // namespace platform::test
