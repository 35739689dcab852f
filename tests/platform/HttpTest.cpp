#include "PlatformFixture.h"
#include "platform/PlatformConfig.h"
#include "platform/http/HttpClient.h"
#include "platform/http/Reachability.h"
#include "platform/http/WebTime.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

namespace platform::test {
namespace {

// A web server on 127.0.0.1 answering one canned reply per path. A path can be held: its reply waits until the
// test releases it, so a test can see frames go on while a request is out.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool held = false;
    };

    LoopbackServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    void Set(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(reply);
    }
    void Release() {
        {
            std::lock_guard lock(mutex_);
            releasedAll_ = true;
        }
        released_.notify_all();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        for (;;) {
            int client = accept(listener_, nullptr, nullptr);
            if (client < 0) return;
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string path = request.substr(4, request.find(' ', 4) - 4);
            Reply reply{404, "no such page"};
            {
                std::unique_lock lock(mutex_);
                if (replies_.count(path)) reply = replies_[path];
                if (reply.held) released_.wait(lock, [this] { return releasedAll_ || stopping_; });
            }
            std::string answer = "HTTP/1.1 " + std::to_string(reply.status) +
                                 " X\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n\r\n" + reply.body;
            send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(client);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::map<std::string, Reply> replies_;
    bool releasedAll_ = false;
    bool stopping_ = false;
};

class HttpTest : public PlatformTest {
protected:
    // Frames with a little real time between them, as the network needs it; at most about five seconds.
    template <typename TaskType>
    bool Await(const TaskType& task) {
        for (int i = 0; i < 2500 && !task.IsDone(); ++i) {
            Frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return task.IsDone();
    }
    LoopbackServer server;
};

TEST_F(HttpTest, AnswersArriveOnLaterFramesWithStatusAndBody) {
    server.Set("/ok", {200, "hello"});
    auto ok = platform.Http().Get(server.Url("/ok"), 5);
    auto missing = platform.Http().Get(server.Url("/nothing"), 5);
    EXPECT_FALSE(ok.IsDone()) << "nothing arrives inside the call";
    ASSERT_TRUE(Await(ok) && Await(missing));
    EXPECT_TRUE(ok.Result().Succeeded());
    EXPECT_EQ(ok.Result().status, 200);
    EXPECT_EQ(ok.Result().body, "hello");
    EXPECT_EQ(missing.Result().status, 404);
    EXPECT_FALSE(missing.Result().Succeeded()) << "a status of 400 or more is an error";
}

TEST_F(HttpTest, FramesGoOnWhileARequestIsOutAndATimeoutIsAnError) {
    server.Set("/slow", {200, "late", true});
    auto held = platform.Http().Get(server.Url("/slow"), 30);
    auto timed = platform.Http().Get(server.Url("/slow"), 0.2);
    for (int i = 0; i < 30; ++i) {  // each frame returns although the server has not answered
        Frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(held.IsDone());
    ASSERT_TRUE(Await(timed));
    EXPECT_FALSE(timed.Result().Succeeded());
    EXPECT_EQ(timed.Result().status, 0);
    server.Release();
    ASSERT_TRUE(Await(held));
    EXPECT_EQ(held.Result().body, "late");
}

TEST_F(HttpTest, TheConnectivitySwitchCutsRequestsAndReachability) {
    server.Set("/ok", {200, "hello"});
    platform.SetOnline(false);
    EXPECT_EQ(platform.Network().Status(), NetworkReachability::NotReachable);
    auto cut = platform.Http().Get(server.Url("/ok"), 5);
    EXPECT_FALSE(cut.IsDone());
    ASSERT_TRUE(Await(cut));
    EXPECT_FALSE(cut.Result().Succeeded());
    platform.SetOnline(true);
    auto back = platform.Http().Get(server.Url("/ok"), 5);
    ASSERT_TRUE(Await(back));
    EXPECT_TRUE(back.Result().Succeeded());
}

TEST_F(HttpTest, WebTimeReadsTheDatetimeAndTreatsAnythingElseAsAFailure) {
    struct Case {
        const char* body;
        bool ok;
    };
    std::vector<Case> cases = {
        {R"({"abbreviation":"CET","datetime":"2027-03-01T11:00:00.123456+01:00","unixtime":1803981600})", true},
        {R"({"datetime":"2027-03-01T10:00:00Z"})", true},
        {R"({"datetime":"2027-03-01T11:00:00"})", false},  // no offset
        {R"({"datetime":"yesterday"})", false},
        {R"({"datetime":12})", false},
        {R"({"unixtime":1803981600})", false},
        {R"([1,2])", false},
        {"<html>captive portal</html>", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.Set("/api/ip", {200, c.body});
        auto task = RequestWebTime(&platform.Http(), server.Url("/api/ip"));
        ASSERT_TRUE(Await(task));
        const WebTimeAnswer& answer = task.Result();
        EXPECT_EQ(answer.time.has_value(), c.ok) << answer.error;
        if (c.ok) {
            EXPECT_EQ(answer.time->ToUniversal(), engine::DateTime::FromParts(2027, 3, 1, 10, 0, 0) +
                                                      engine::TimeSpan(c.body[2] == 'a' ? 1234560 : 0));
            EXPECT_EQ(answer.time->Kind(), engine::DateTimeKind::Local);
        }
    }
    server.Set("/api/ip", {503, "busy"});
    auto refused = RequestWebTime(&platform.Http(), server.Url("/api/ip"));
    ASSERT_TRUE(Await(refused));
    EXPECT_FALSE(refused.Result().time);
}

TEST(PlatformConfigTest, TheDataFolderFileOverridesTheShippedAddresses) {
    std::string folder = FreshFolder("config");
    PlatformConfig shipped = PlatformConfig::Load(folder);
    EXPECT_EQ(shipped.databaseServer, "embedded");
    EXPECT_FALSE(shipped.Link("privacy").empty());

    auto write = [&](const std::string& text) {
        std::ofstream(std::filesystem::path(folder) / PlatformConfig::kFileName) << text;
    };
    write(R"({"probe": "http://127.0.0.1:9/", "time": 5, "links": {"privacy": "http://127.0.0.1/p"}})");
    PlatformConfig laid = PlatformConfig::Load(folder);
    EXPECT_EQ(laid.probeUrl, "http://127.0.0.1:9/");
    EXPECT_EQ(laid.timeUrl, shipped.timeUrl) << "a key of the wrong kind is ignored alone";
    EXPECT_EQ(laid.Link("privacy"), "http://127.0.0.1/p");
    EXPECT_EQ(laid.Link("store"), shipped.Link("store"));

    for (const char* broken : {"{\"probe\": ", "[\"probe\"]", "probe = x"}) {
        SCOPED_TRACE(broken);
        write(broken);
        EXPECT_EQ(PlatformConfig::Load(folder).probeUrl, shipped.probeUrl);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace platform::test
