// What only the hosted store does: addresses it refuses, the secret it signs in with, conflicts with changes made
// elsewhere, a device that gets its documents back with its cache deleted, progress taken over from the embedded
// store, and a device that is not the account's.
#include "StoreFixture.h"
#include "platform/documents/DeviceSecret.h"
#include "platform/documents/DocumentValues.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace platform::test {
namespace {

using engine::Json;
namespace fs = std::filesystem;

// Whether something listens on the loopback port within the time given: a server started by the test may be slow
// to open it on a busy machine.
bool Listening(int port, double seconds) {
    for (int waited = 0; waited < seconds * 1000; waited += 50) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        const bool up = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(fd);
        if (up) return true;
        usleep(50'000);
    }
    return false;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServerAddresses, SecureOrLoopbackOnly) {
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const auto& [url, allowed] : std::vector<Case>{
             {"https://documents.example.org", true},
             {"https://documents.example.org:6984/", true},
             {"http://127.0.0.1:5984", true},
             {"http://127.8.9.10", true},
             {"http://localhost:5984/", true},
             {"http://[::1]:5984", true},
             {"http://documents.example.org", false},
             {"http://10.0.0.5:5984", false},
             {"http://127.0.0.1.example.org", false},
             {"http://127.0.0.256", false},
             {"http://admin:secret@127.0.0.1:5984", false},
             {"ftp://127.0.0.1", false},
             {"documents.example.org", false},
         }) {
        SCOPED_TRACE(url);
        EXPECT_EQ(server::CheckAddress(url).empty(), allowed) << server::CheckAddress(url);
    }
}

TEST(ServerAddresses, IdsAreOneEscapedSegmentAndPathsMapToTheDevicesDatabase) {
    EXPECT_EQ(server::Escape("VanSaves/van 1?&#%+é"), "VanSaves%2Fvan%201%3F%26%23%25%2B%C3%A9");
    EXPECT_EQ(server::UserDatabase("Ab"), "userdb-4162");
    const std::string me = "0f0f";
    struct Case {
        std::string path;
        std::string database, id;  // empty: no place on the server
    };
    for (const auto& c : std::vector<Case>{{"users/0f0f", "userdb-30663066", "player"},
                                           {"users/0f0f/VanSaves/van1", "userdb-30663066", "VanSaves/van1"},
                                           {"settings/general", "settings", "general"},
                                           {"users/0f0e", "", ""},
                                           {"users/0f0f0", "", ""},
                                           {"shop/items", "", ""}}) {
        SCOPED_TRACE(c.path);
        auto at = server::Locate(c.path, me);
        ASSERT_EQ(at.has_value(), !c.database.empty());
        if (!at) continue;
        EXPECT_EQ(at->database, c.database);
        EXPECT_EQ(at->id, c.id);
        EXPECT_EQ(server::PathOf(at->database, at->id, me), c.path);
    }
}

TEST(DeviceSecrets, MadeOnceKeptPrivateAndNeverTheDeviceId) {
    std::string folder = FreshFolder("secret");
    auto first = DeviceSecret::LoadOrMake(folder);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 64u);
    fs::path file = fs::path(folder) / DeviceSecret::kFileName;
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "only its owner may read it";
    EXPECT_EQ(DeviceSecret::LoadOrMake(folder), first) << "the same ever after";

    chmod(file.c_str(), 0644);
    EXPECT_EQ(DeviceSecret::LoadOrMake(folder), first);
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u) << "a file others could read is made private";

    EXPECT_NE(DeviceSecret::LoadOrMake(FreshFolder("secret")), first) << "each device has its own";
    fs::remove_all(folder);
}

TEST(HostedConfiguration, APlainAddressOnTheNetworkKeepsTheDocumentsOnTheDevice) {
    std::string folder = FreshFolder("refused");
    UseServer(folder, "http://documents.example.org:5984");
    Platform platform;
    ASSERT_TRUE(platform.Open(folder).Usable());
    EXPECT_EQ(platform.Hosted(), nullptr) << "no secret goes over plain http to another machine";
    EXPECT_FALSE(fs::exists(fs::path(folder) / DeviceSecret::kFileName));
    platform.Close();
    fs::remove_all(folder);
}

// A TLS server on loopback with a certificate no authority signed: the store must not talk to it, let alone send
// it the secret.
TEST(HostedConfiguration, AServerWhoseCertificateIsNotTrustedIsRefused) {
    std::string folder = FreshFolder("tls");
    std::string key = folder + "/server-key.pem", cert = folder + "/server-cert.pem", log = folder + "/server.log";
    ASSERT_EQ(std::system(("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj "
                           "/CN=127.0.0.1 -days 1 -keyout " +
                           key + " -out " + cert + " >/dev/null 2>&1")
                              .c_str()),
              0)
        << "openssl makes the certificate";
    int port = FreeLoopbackPort();
    pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        std::string accept = "127.0.0.1:" + std::to_string(port);
        int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execlp("openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert", cert.c_str(), "-key", key.c_str(),
               "-www", static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_TRUE(Listening(port, 20)) << "the test's TLS server started";
    UseServer(folder, "https://127.0.0.1:" + std::to_string(port));
    {
        engine::Runtime runtime;
        Platform platform;
        ASSERT_TRUE(platform.Open(folder).Usable());
        platform.Install(runtime);
        ASSERT_NE(platform.Hosted(), nullptr) << "https is a server the game may use";
        auto read = platform.Documents().Get("users/" + platform.ThisDevice().UniqueId());
        for (int i = 0; i < 3000 && !read.IsDone(); ++i) {
            runtime.Frame(1.0 / 30);
            usleep(1000);
        }
        ASSERT_TRUE(read.IsDone());
        EXPECT_TRUE(read.IsFailed()) << "nothing is believed from an untrusted server";
        EXPECT_FALSE(platform.Documents().Online());
        platform.Close();
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("unknown ca"), std::string::npos) << "the client refused the certificate: " << text;
    fs::remove_all(folder);
}

class HostedStoreTest : public StoreTest<HostedStore> {
protected:
    std::string Device() { return platform.ThisDevice().UniqueId(); }
    std::string Database() { return server::UserDatabase(Device()); }
    DocumentSnapshot Read(const std::string& path) {
        auto task = Store().Get(path);
        EXPECT_TRUE(Await(task));
        return task.Result();
    }
};

TEST_F(HostedStoreTest, AFieldUpdateThatMeetsAConflictIsAppliedToTheNewestDocument) {
    Run(Store().Merge(Me(), {{"Coins", 10}, {"Crystals", 1}}));
    platform.SetOnline(false);
    auto write = Store().Update(Me(), {{"Coins", 11}});
    ASSERT_TRUE(server->MergeFields(Database(), "player", {{"Crystals", 50}, {"Name", "granted elsewhere"}}));
    platform.SetOnline(true);
    Run(write);
    EXPECT_EQ(server->Fields(Database(), "player"),
              Json({{"Coins", 11}, {"Crystals", 50}, {"Name", "granted elsewhere"}}))
        << "the device's field is written over the newest revision, the others stay";
    EXPECT_TRUE(Eventually([&] { return Store().ServerGet(Me())["Crystals"] == 50; }));
}

TEST_F(HostedStoreTest, ChangesMadeOnTheServerReachListenersWithinTwoSeconds) {
    std::vector<Json> settings, record;
    auto a =
        Store().Document("settings/general").Listen([&](const DocumentSnapshot& s) { settings.push_back(s.Data()); });
    Run(Store().Merge(Me(), {{"Coins", 5}}));
    auto b = Store().Document(Me()).Listen([&](const DocumentSnapshot& s) { record.push_back(s.Data()); });
    ASSERT_TRUE(Eventually([&] { return !settings.empty() && !record.empty(); }));
    EXPECT_EQ(settings.back()["OutOfMovesCrystalsCost"], 50);

    ASSERT_TRUE(server->MergeFields("settings", "general", {{"OutOfMovesCrystalsCost", 75}}));
    ASSERT_TRUE(server->MergeFields(Database(), "player", {{"Coins", 505}}));
    EXPECT_TRUE(Eventually([&] { return settings.back()["OutOfMovesCrystalsCost"] == 75; }, 2.0));
    EXPECT_TRUE(Eventually([&] { return record.back()["Coins"] == 505; }, 2.0));
    ASSERT_TRUE(server->MergeFields("settings", "general", {{"OutOfMovesCrystalsCost", 50}}));
    a.Stop();
    b.Stop();
}

TEST_F(HostedStoreTest, WithTheCacheDeletedTheDeviceGetsItsRecordVansAndEventsBack) {
    Json record = {{"Coins", 1234},
                   {"LastMatch2Level", 17},
                   {"InfinityLivesEndTime",
                    TimestampValue(engine::DateTime::FromParts(2027, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc))}};
    Store().Set(Me(), record);
    Store().Merge(Me() + "/VanSaves/FoodTruck", {{"save", R"({"Name":"FoodTruck"})"}});
    Store().Merge(Me() + "/VanSaves/Camper", {{"save", R"({"Name":"Camper"})"}});
    Store().Set(Me() + "/Events/Delivery", {{"save", R"({"EventId":"Delivery"})"}});
    ASSERT_TRUE(Sent());
    std::string secretBefore = Contents(fs::path(folder) / DeviceSecret::kFileName);
    Stop();
    fs::remove(fs::path(folder) / SaveFile::kFileName);
    Start();
    EXPECT_EQ(Contents(fs::path(folder) / DeviceSecret::kFileName), secretBefore);

    auto player = Read(Me());
    EXPECT_FALSE(player.FromCache());
    EXPECT_EQ(player.Data(), record);
    auto vans = Store().GetCollection(Me() + "/VanSaves");
    auto events = Store().GetCollection(Me() + "/Events");
    ASSERT_TRUE(Await(vans) && Await(events));
    ASSERT_EQ(vans.Result().size(), 2u);
    EXPECT_EQ(vans.Result()[0].Id(), "Camper");
    EXPECT_EQ(vans.Result()[1].Data()["save"], R"({"Name":"FoodTruck"})");
    ASSERT_EQ(events.Result().size(), 1u);
    EXPECT_EQ(events.Result()[0].Data()["save"], R"({"EventId":"Delivery"})");

    // Offline from now on, it answers from the copy it has just been given.
    platform.SetOnline(false);
    EXPECT_EQ(Read(Me()).Data(), record);
}

TEST_F(HostedStoreTest, AnotherDevicesIdWithoutItsSecretIsRefused) {
    Run(Store().Set(Me(), {{"Coins", 900}}));
    ASSERT_TRUE(Sent());
    std::string victim = Device();
    std::string database = Database();
    std::string secret = Contents(fs::path(folder) / DeviceSecret::kFileName);
    secret = secret.substr(0, secret.find('\n'));
    EXPECT_EQ(Contents(fs::path(folder) / SaveFile::kFileName).find(secret), std::string::npos)
        << "the secret is kept in its own file only";

    // A second device that claims the first one's id: the id is shown in the settings, the secret never is.
    Stop();
    std::string intruder = FreshFolder("intruder");
    fs::copy_file(fs::path(folder) / Device::kIdFileName, fs::path(intruder) / Device::kIdFileName);
    UseServer(intruder, server->Url());
    engine::Runtime otherRuntime;
    Platform other;
    ASSERT_TRUE(other.Open(intruder).Usable());
    other.Install(otherRuntime);
    ASSERT_EQ(other.ThisDevice().UniqueId(), victim);
    auto read = other.Documents().Get("users/" + victim);
    for (int i = 0; i < 2000 && (other.Hosted()->Refusal().empty() || !read.IsDone()); ++i) {
        otherRuntime.Frame(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(other.Hosted()->Refusal().empty()) << "the server holds the name under another secret";
    EXPECT_FALSE(other.Documents().Online());
    ASSERT_TRUE(read.IsDone());
    EXPECT_TRUE(read.IsFailed()) << "it reads nothing of the other device's";
    other.Documents().Set("users/" + victim, {{"Coins", 0}});
    for (int i = 0; i < 30; ++i) otherRuntime.Frame(1.0 / 30);
    other.Close();
    fs::remove_all(intruder);

    // Nor does the server let a wrong secret in, or one device into another's database.
    EXPECT_EQ(server->As(victim, std::string(64, '0'), "GET", "/" + database).status, 401);
    EXPECT_EQ(server->Fields(database, "player"), Json({{"Coins", 900}}));
}

TEST(HostedSignUp, ASignUpWhoseAnswerWasLostStillSignsTheDeviceIn) {
    DocumentServer& server = SharedServer();
    ASSERT_TRUE(server.Running()) << server.Problem();
    FaultProxy proxy(server.Port());
    proxy.LoseAnswersTo("PUT /_users/", 1);
    const std::string folder = FreshFolder("signup");
    UseServer(folder, proxy.Url());
    engine::Runtime runtime;
    Platform device;
    ASSERT_TRUE(device.Open(folder).Usable());
    device.Install(runtime);
    for (int i = 0; i < 3000 && !device.Documents().Online() && device.Hosted()->Refusal().empty(); ++i) {
        runtime.Frame(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(proxy.Seen().lost, 1) << "the sign-up reached the server and its answer was lost";
    EXPECT_EQ(device.Hosted()->Refusal(), "") << "the name is this device's own";
    EXPECT_TRUE(device.Documents().Online());
    device.Close();
    fs::remove_all(folder);
}

TEST_F(HostedStoreTest, AnotherDeviceCannotReachThisDevicesDatabase) {
    Run(Store().Set(Me(), {{"Coins", 1}}));
    auto answer = server->As(server::UserDatabase("stranger"), "pw", "GET", "/" + Database() + "/player");
    EXPECT_EQ(answer.status, 401);
    server->Admin("PUT", "/_users/org.couchdb.user%3Astranger",
                  Json({{"name", "stranger"}, {"password", "pw"}, {"roles", Json::array()}, {"type", "user"}}).dump());
    EXPECT_TRUE(server->As("stranger", "pw", "GET", "/" + Database() + "/player").status == 401 ||
                server->As("stranger", "pw", "GET", "/" + Database() + "/player").status == 403);
    auto write = Store().Set("users/stranger", {{"Coins", 1}});
    ASSERT_TRUE(Await(write));
    EXPECT_TRUE(write.IsFailed()) << "this device writes its own documents only";
}

TEST_F(HostedStoreTest, AServerSetLaterTakesOverWhatTheEmbeddedStoreKept) {
    Stop();
    fs::remove(fs::path(folder) / PlatformConfig::kFileName);
    fs::remove(fs::path(folder) / SaveFile::kFileName);
    {
        engine::Runtime embeddedRuntime;
        Platform embedded;
        ASSERT_TRUE(embedded.Open(folder).Usable());
        embedded.Install(embeddedRuntime);
        ASSERT_EQ(embedded.Hosted(), nullptr);
        std::string me = "users/" + embedded.ThisDevice().UniqueId();
        embedded.Documents().Set(me, {{"Coins", 777}, {"LastMatch2Level", 31}});
        embedded.Documents().Merge(me + "/VanSaves/Camper", {{"save", "bought"}});
        for (int i = 0; i < 3; ++i) embeddedRuntime.Frame(1.0 / 30);
        embedded.Close();
    }
    UseServer(folder, server->Url());
    Start();
    EXPECT_EQ(Read(Me()).Data(), Json({{"Coins", 777}, {"LastMatch2Level", 31}})) << "seen at once, before the server";
    ASSERT_TRUE(Sent());
    EXPECT_EQ(server->Fields(Database(), "player"), Json({{"Coins", 777}, {"LastMatch2Level", 31}}));
    EXPECT_EQ(server->Fields(Database(), "VanSaves/Camper"), Json({{"save", "bought"}}));

    // Taken over once: a later start sends nothing again over newer progress.
    Run(Store().Update(Me(), {{"Coins", 5}}));
    Relaunch();
    ASSERT_TRUE(Sent());
    EXPECT_EQ(server->Fields(Database(), "player")["Coins"], 5);
}

TEST_F(HostedStoreTest, AnUnreachableServerAnswersFromTheCopyAndNeverReportsAReturningPlayerMissing) {
    Run(Store().Set(Me(), {{"Coins", 3}}));
    Stop();
    UseServer(folder, "http://127.0.0.1:9");  // nothing listens there
    waitForSignIn = false;
    Start();
    auto read = Store().Get(Me());
    auto missing = Store().Get(Me() + "/VanSaves/none");
    ASSERT_TRUE(Await(read) && Await(missing));
    EXPECT_EQ(read.Result().Data()["Coins"], 3);
    EXPECT_TRUE(read.Result().FromCache());
    EXPECT_TRUE(missing.IsFailed()) << "a returning player is never told a document is missing";
    auto write = Store().Update(Me(), {{"Coins", 4}});
    Frames(3);
    EXPECT_EQ(Read(Me()).Data()["Coins"], 4) << "the write shows at once";
    EXPECT_EQ(Store().ServerGet(Me())["Coins"], 3);
    EXPECT_FALSE(write.IsDone()) << "it completes when a server has it";
}

}  // namespace
}  // namespace platform::test
