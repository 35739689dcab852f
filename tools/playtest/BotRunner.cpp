// The bot command: many plays of each level, spread over worker processes (the game's state is one per process),
// each play on a fresh save with its own seed. A third of the plays tap while pieces still fall; one in six leaves
// the level at a random moment, in the middle of whatever is running. Each play is a player who has finished the
// first-run story and reached the level: its tutorials and the boosters it opens are as that player meets them.
#include "ContentBuild.h"
#include "engine/core/Log.h"
#include "playtest/Harness.h"
#include "playtest/Workers.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace playtest {

namespace {

struct Play {
    int level = 0;
    int index = 0;
};

// One play, answered as one JSON line.
engine::Json RunPlay(const Options& base, const Play& play) {
    Options options = base;
    options.data.clear();
    options.seed =
        base.seed * 1000003ULL + static_cast<uint64_t>(play.level) * 7919ULL + static_cast<uint64_t>(play.index);
    AutoplayOptions how;
    if (play.index % 3 == 1) how.tapDuringFalls = 0.5;
    if (play.index % 6 == 5) how.leaveAfter = 2 + static_cast<double>((play.index * 37) % 25);
    engine::Json line{{"level", play.level}, {"play", play.index}};
    engine::Log::ClearErrors();
    try {
        Harness harness(options);
        harness.Execute("pref GDPR 1");
        harness.Execute(nlohmann::json{{"TutorialComplete", true},
                                       {"TutorialStagesCompleted", 4},
                                       {"LastMatch2Level", play.level},
                                       {"ShowRateUsAtLevel", 100000},
                                       {"ShowFirstTimePurchaseAtLevel", 100000}}
                            .dump()
                            .insert(0, "put users/me "));
        harness.StartLevel(play.level);
        engine::Json result = harness.Autoplay(how);
        line["result"] = result["result"];
        line["spent"] = result["spent"];
        line["score"] = result["score"];
        if (!result["grid"].is_null()) line["grid"] = result["grid"];
        harness.Quit();
    } catch (const CommandError& error) {
        line["result"] = "stuck";
        line["error"] = error.message;
    }
    const auto& errors = engine::Log::Errors();
    if (!errors.empty()) line["logged"] = errors.front();
    return line;
}

// The share of the plays played to their end (not left midway) that were won, in percent.
int WinRate(int wins, int plays, int left) {
    const int ended = plays - left;
    return ended > 0 ? static_cast<int>(std::lround(100.0 * wins / ended)) : 0;
}

// The value below which a share of the sorted values lies.
int Quantile(const std::vector<int>& sorted, double share) {
    return sorted[static_cast<size_t>(std::lround(share * static_cast<double>(sorted.size() - 1)))];
}

// The least, the quartiles and the most of some figures.
nlohmann::json Spread(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    return {{"min", values.front()},
            {"q1", Quantile(values, 0.25)},
            {"median", Quantile(values, 0.5)},
            {"q3", Quantile(values, 0.75)},
            {"max", values.back()}};
}

// The deciles of some figures, the least first and the most last.
nlohmann::json Deciles(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    nlohmann::json out = nlohmann::json::array();
    for (int d = 0; d <= 10; ++d) out.push_back(Quantile(values, d / 10.0));
    return out;
}

}  // namespace

int RunBot(const Options& given, std::ostream& out) {
    // Content laid over the shipped content is built once, here, and every play mounts the result.
    Options options = given;
    std::filesystem::path overlay;
    if (!options.content.empty()) {
        overlay = std::filesystem::temp_directory_path() / ("tilvaro-bot-" + std::to_string(getpid()));
        content::BuildOptions build;
        build.source = options.content;
        build.base = Harness::PackedFolder(options);
        build.out = overlay / "content";
        build.cache = overlay / "cache";
        content::BuildReport report = content::BuildContent(build);
        if (!report.ok) {
            for (const std::string& error : report.errors) out << nlohmann::json{{"error", error}}.dump() << "\n";
            return 1;
        }
        options.overlay = build.out.string();
        options.content.clear();
    }
    std::vector<Play> plays;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level)
        for (int i = 0; i < options.plays; ++i) plays.push_back({level, i});
    struct Tally {
        int plays = 0, wins = 0, stuck = 0, errors = 0, left = 0;
        std::vector<int> spent, scores;  // of the won plays
        std::string firstError;
    };
    std::map<int, Tally> tallies;
    auto tally = [&tallies](const engine::Json& line) {
        Tally& t = tallies[line["level"].get<int>()];
        ++t.plays;
        const std::string result = line.value("result", "");
        if (result == "won") {
            ++t.wins;
            t.spent.push_back(line.value("spent", 0));
            t.scores.push_back(line.value("score", 0));
        }
        if (result == "left") ++t.left;
        if (result == "stuck") ++t.stuck;
        std::string problem = line.contains("grid")     ? "grid: " + line["grid"].get<std::string>()
                              : line.contains("logged") ? line["logged"].get<std::string>()
                              : line.contains("error")  ? line["error"].get<std::string>()
                                                        : "";
        if (!problem.empty() && result != "stuck") ++t.errors;
        if (!problem.empty() && t.firstError.empty()) t.firstError = problem;
    };
    const bool clean = RunInWorkers(
        plays.size(), options.jobs, [&](size_t i) { return RunPlay(options, plays[i]); }, tally);
    int status = clean ? 0 : 1;  // a worker crashed or a sanitizer stopped it
    for (const auto& [level, t] : tallies) {
        nlohmann::json line{{"level", level},
                            {"plays", t.plays},
                            {"wins", t.wins},
                            {"stuck", t.stuck},
                            {"errors", t.errors},
                            {"left", t.left},
                            {"win_rate", WinRate(t.wins, t.plays, t.left)}};
        // What the moves and the stars are set from: the moves the won plays spent, and their scores.
        if (!t.spent.empty()) {
            line["spent"] = Deciles(t.spent);
            line["scores"] = Spread(t.scores);
        }
        if (!t.firstError.empty()) line["first_error"] = t.firstError;
        out << line.dump() << "\n";
        if (t.stuck > 0 || t.errors > 0) status = 1;
    }
    if (!overlay.empty()) std::filesystem::remove_all(overlay);
    const int expected = (options.lastLevel - options.firstLevel + 1) * options.plays;
    int counted = 0;
    for (const auto& [level, t] : tallies) counted += t.plays;
    if (counted != expected) status = 1;  // plays lost with a crashed worker
    return status;
}

}  // namespace playtest
