#pragma once
// Scenario tests' way into the real game: a script run by the playtest harness from a fresh start, answered line by
// line, on a fixed wall clock.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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

inline bool Has(const Json& list, const std::string& item) {
    for (const auto& x : list) {
        if (x == item) return true;
    }
    return false;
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

    // After a part is bought: the frames until the lobby is back (or, after the van's last part, the
    // design-complete popup is up), tapping through the part's scene line by line when one plays. Answers how many
    // times a scene opened on the way.
    size_t WatchUntilBack(bool last) {
        size_t scenes = 0;
        bool inScene = false;
        for (int step = 0; step < 400; ++step) {
            const Json state = State();
            const bool showing = Has(state["screens"], "Cutscene");
            if (showing && !inScene) ++scenes;
            inScene = showing;
            if (showing) {
                if (Has(state["buttons"], "SkipAction")) Run("tap SkipAction");
                Run("wait 0.4");
                continue;
            }
            if (last ? Has(state["screens"], "DesignComplete") : Has(state["buttons"], "Play")) return scenes;
            Run("wait 0.25");
        }
        ADD_FAILURE() << "the lobby never came back after a purchase";
        return scenes;
    }

    // The control of row `index` of the open van list ("Name/Select", or "Name/Lock" while locked): the rows are
    // dragged to the top, then up a little at a time, collected in their order as they come into view.
    std::string VanListRow(size_t index) {
        // From the top: the list keeps where it was left.
        for (int drag = 0; drag < 12; ++drag) Run("drag 270 470 270 700\nwait 0.3");
        std::vector<std::string> rows;
        for (int drag = 0; drag < 60; ++drag) {
            const Json state = State();
            for (const Json& button : state["buttons"]) {
                const std::string name = button.get<std::string>();
                const size_t slash = name.rfind('/');
                if (slash == std::string::npos || (!name.ends_with("/Select") && !name.ends_with("/Lock"))) continue;
                const std::string row = name.substr(0, slash);
                if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
                if (rows.size() > index && rows[index] == row) return name;
            }
            Run("drag 270 640 270 560\nwait 0.5");
        }
        ADD_FAILURE() << "no row " << index << " in the van list";
        return "";
    }

    // Frames until the van shown is the one named, with its price tags built.
    Json UntilVan(const std::string& name) {
        for (int step = 0; step < 240; ++step) {
            const Json state = State();
            if (state["van"].is_object() && state["van"]["name"] == name && Has(state["buttons"], "Play")) return state;
            Run("wait 0.25");
        }
        ADD_FAILURE() << "the van " << name << " never came";
        return State();
    }

protected:
    playtest::Harness harness_;
};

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
