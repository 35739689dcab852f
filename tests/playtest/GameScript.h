#pragma once
// Scenario tests' way into the real game: a script run by the playtest harness from a fresh start, answered line by
// line, on a fixed wall clock.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace scenario {

using Json = nlohmann::ordered_json;

// The game's options: `data` is the save folder (empty: a fresh one of the harness's own, removed at its end),
// `content` a folder of content laid over the shipped content.
inline playtest::Options GameOptions(const std::string& data = "", const std::string& content = "") {
    RegisterGameTypes();
    playtest::Options options;
    options.now = "2027-03-01T10:00:00Z";
    options.data = data;
    options.content = content;
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    return options;
}

// Every line of the script, then the game quits; the answers in order.
inline std::vector<Json> RunScript(const std::string& script, const playtest::Options& options = GameOptions()) {
    std::vector<Json> answers;
    playtest::Harness harness(options);
    std::istringstream in(script);
    std::ostringstream out;
    harness.RunScript(in, out);
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    return answers;
}

// One run of the game, driven line by line; each line is expected to succeed. Quitting ends it as the window's close
// would; the end of the object quits too.
class Game {
public:
    explicit Game(const playtest::Options& options = GameOptions()) : harness_(options) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    virtual ~Game() { harness_.Quit(); }

    // Every line of the script; the answer to the last.
    Json Run(const std::string& script) {
        Json last;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            last = Json::parse(harness_.Execute(line));
            EXPECT_TRUE(last["ok"].get<bool>()) << line << ": " << last.dump();
        }
        return last;
    }
    Json State() { return Run("state"); }
    void Quit() { harness_.Quit(); }
    platform::Platform& Platform() { return harness_.Platform(); }
    playtest::Harness& Harness() { return harness_; }

protected:
    playtest::Harness harness_;
};

inline bool Has(const Json& list, const std::string& item) {
    for (const auto& x : list) {
        if (x == item) return true;
    }
    return false;
}

// A save folder of the test's own, empty at its start and removed at its end.
struct SaveFolder {
    explicit SaveFolder(const std::string& tag)
        : path(std::filesystem::temp_directory_path() / ("tilvaro-" + tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
    }
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;
    ~SaveFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// The device's time zone for a scope; Set moves it within the scope.
class TimeZone {
public:
    explicit TimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        Set(tz);
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone() {
        if (previous_.empty()) {
            unsetenv("TZ");
            tzset();
        } else {
            Set(previous_.c_str());
        }
    }
    static void Set(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    std::string previous_;
};

}  // namespace scenario
