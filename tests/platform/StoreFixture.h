#pragma once
// A platform opened on a fresh folder with either document store: the embedded one, or the hosted one signed in
// to the tests' document server (one server for the whole test program). Frames of the hosted kind leave the
// network a moment, and waits are bounded in real time as well as in frames.
#include "PlatformFixture.h"
#include "platform/device/Device.h"
#include "platform/documents/DocumentStore.h"
#include "platform/documents/HostedDocumentStore.h"
#include "platform/documents/ServerProtocol.h"
#include "testserver/DocumentServer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

namespace platform::test {

using testserver::AdminAnswer;
using testserver::DocumentServer;
using testserver::FaultProxy;
using testserver::FreeLoopbackPort;

inline DocumentServer& SharedServer() {
    static DocumentServer server;
    return server;
}

struct EmbeddedStore {
    static constexpr bool kHosted = false;
};
struct HostedStore {
    static constexpr bool kHosted = true;
};

// Points the platform of `folder` at a document server.
inline void UseServer(const std::string& folder, const std::string& url) {
    std::ofstream(std::filesystem::path(folder) / PlatformConfig::kFileName)
        << engine::Json({{"database", url}}).dump();
}

template <typename Kind>
class StoreTest : public ::testing::Test {
protected:
    static constexpr bool kHosted = Kind::kHosted;

    void SetUp() override {
        folder = FreshFolder("store");
        if constexpr (kHosted) {
            server = &SharedServer();
            ASSERT_TRUE(server->Running()) << server->Problem();
            UseServer(folder, server->Url());
        }
        Start();
    }
    void TearDown() override {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    void Start() {
        runtime = std::make_unique<engine::Runtime>();
        auto result = platform.Open(folder);
        ASSERT_TRUE(result.Usable()) << result.message;
        platform.Install(*runtime);
        if constexpr (kHosted) {
            ASSERT_NE(platform.Hosted(), nullptr);
            if (waitForSignIn && platform.Online())
                ASSERT_TRUE(Eventually([&] { return Store().Online(); })) << "signed in";
        }
    }
    void Stop() {
        platform.Close();
        runtime.reset();
    }
    void Relaunch() {
        Stop();
        Start();
    }

    DocumentStore& Store() { return platform.Documents(); }
    std::string Me() { return "users/" + platform.ThisDevice().UniqueId(); }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            runtime->Frame(1.0 / 30);
            if constexpr (kHosted) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // Runs frames until the condition holds, at most `seconds` of real time.
    bool Eventually(const std::function<bool()>& condition, double seconds = 10) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames();
        }
        return true;
    }
    template <typename TaskType>
    bool Await(const TaskType& task) {
        return Eventually([&] { return task.IsDone(); });
    }
    void Run(const engine::Task<>& task) {
        ASSERT_TRUE(Await(task));
        task.Result();
    }
    // Every unsent write has reached the server.
    bool Sent() {
        if constexpr (kHosted) return Eventually([&] { return platform.Hosted()->Unsent() == 0; });
        return true;
    }

    // The server's side: a change made elsewhere, and the server's copy of a document (null when missing).
    void ChangeOnServer(const std::string& path, const engine::Json& fields) {
        if constexpr (kHosted) {
            auto at = server::Locate(path, platform.ThisDevice().UniqueId());
            ASSERT_TRUE(at) << path;
            ASSERT_TRUE(server->MergeFields(at->database, at->id, fields)) << "the administrator changes " << path;
        } else {
            Store().ServerMerge(path, fields);
        }
    }
    engine::Json OnServer(const std::string& path) {
        if constexpr (kHosted) {
            auto at = server::Locate(path, platform.ThisDevice().UniqueId());
            return at ? server->Fields(at->database, at->id) : engine::Json();
        }
        return Store().ServerGet(path);
    }

    std::string folder;
    std::unique_ptr<engine::Runtime> runtime;
    Platform platform;
    DocumentServer* server = nullptr;
    bool waitForSignIn = true;
};

}  // namespace platform::test
