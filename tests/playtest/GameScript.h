#pragma once
// Scenario tests' way into the real game: a script run by the playtest harness from a fresh start, answered line by
// line, on a fixed wall clock.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <nlohmann/json.hpp>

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

}  // namespace scenario
