#pragma once
// The player's services on a real platform opened in a fresh folder: the database service, the analytics reporter,
// the user service and the record writer bound in the boot order, and a game manager to host their routines. The
// wall clock is virtual and starts at 2027-03-01T10:00:00Z.
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "game/framework/DiContainer.h"
#include "game/player/FirebaseAnalyticsService.h"
#include "game/player/FirestoreService.h"
#include "game/player/UserData.h"
#include "game/player/UserNetHandler.h"
#include "game/player/UserService.h"
#include "game/puzzle/level/GameManager.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"
#include "platform/documents/DocumentStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace player::test {

constexpr double kFrame = 1 / 30.0;

inline std::string FreshFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tilvaro-player-XXXXXX").string();
    char* made = mkdtemp(pattern.data());
    return made ? std::string(made) : std::string();
}

// Sets TZ for the scope and restores it.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~TimeZone() {
        if (previous_.empty())
            unsetenv("TZ");
        else
            setenv("TZ", previous_.c_str(), 1);
        tzset();
    }

private:
    std::string previous_;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshFolder();
        engine::Log::ClearErrors();
        engine::WallClock::UseVirtual(engine::DateTime::FromParts(2027, 3, 1, 10, 0, 0));
        Start();
    }
    void TearDown() override {
        Stop();
        engine::WallClock::UseSystem();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    void Start() {
        runtime = std::make_unique<engine::Runtime>();
        platform = std::make_unique<platform::Platform>();
        auto opened = platform->Open(folder);
        ASSERT_TRUE(opened.Usable()) << opened.message;
        platform->Install(*runtime);
        container = std::make_unique<DiContainer>();
        container->BindInstance<platform::Platform>(platform.get(), false);
        firestore = container->BindSingleton<IFirestoreService, FirestoreService>();
        analytics = container->BindSingleton<IFirebaseAnalyticsService, FirebaseAnalyticsService>();
        users = container->BindSingleton<IUserService, UserService>();
        writer = container->BindSingleton<IUserNetHandler, UserNetHandler>();
        host = runtime->CreateEntity("GameManager")->AddComponent<GameManager>();
        container->InjectInto(*host);
        logins = 0;
        deliveries = 0;
        firestore->LoginSuccess().Add(this, [this] { ++logins; });
        firestore->ProfileUpdated().Add(this, [this](const platform::DocumentSnapshot&) { ++deliveries; });
    }
    // In the game's order: the scene first (its components still reach the services and the platform while they
    // end), then the services, then the platform.
    void Stop() {
        runtime.reset();
        container.reset();
        if (platform) platform->Close();
        platform.reset();
    }
    // A later run of the game on the same folder.
    void Relaunch() {
        Stop();
        Start();
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) runtime->Frame(kFrame);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Frames with the wall clock moving along, as on a device.
    void Live(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            engine::WallClock::Advance(engine::TimeSpan::FromSeconds(kFrame));
            Frames();
        }
    }
    // Runs frames until the condition holds, for at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 30) {
        for (double t = 0; t < seconds && !condition(); t += kFrame) Frames();
        return condition();
    }
    // Signs the player in and waits for the first record.
    void SignIn() {
        firestore->Login();
        ASSERT_TRUE(RunUntil([this] { return users->CurrentUser() != nullptr; }));
    }

    std::string Id() { return platform->ThisDevice().UniqueId(); }
    std::string Path() { return "users/" + Id(); }
    // The server's copy of the player document; null when there is none.
    engine::Json Server() { return platform->Documents().ServerGet(Path()); }
    // Another client changes the player document.
    void ServerMerge(const engine::Json& fields) { platform->Documents().ServerMerge(Path(), fields); }
    bool ErrorLogged(const std::string& part) {
        for (const auto& line : engine::Log::Errors()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    std::string folder;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<platform::Platform> platform;
    std::unique_ptr<DiContainer> container;
    FirestoreService* firestore = nullptr;
    FirebaseAnalyticsService* analytics = nullptr;
    UserService* users = nullptr;
    UserNetHandler* writer = nullptr;
    GameManager* host = nullptr;
    int logins = 0;
    int deliveries = 0;
};

}  // namespace player::test
