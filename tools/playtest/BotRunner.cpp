// The bot command: many plays of each level, spread over worker processes (the game's state is one per process),
// each play on a fresh save with its own seed. A third of the plays tap while pieces still fall; one in six leaves
// the level at a random moment, in the middle of whatever is running.
#include "ContentBuild.h"
#include "engine/core/Log.h"
#include "playtest/Harness.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace playtest {

namespace {

struct Play {
    int level = 0;
    int index = 0;
};

// One play, answered as one JSON line.
nlohmann::json RunPlay(const Options& base, const Play& play) {
    Options options = base;
    options.data.clear();
    options.seed =
        base.seed * 1000003ULL + static_cast<uint64_t>(play.level) * 7919ULL + static_cast<uint64_t>(play.index);
    AutoplayOptions how;
    if (play.index % 3 == 1) how.tapDuringFalls = 0.5;
    if (play.index % 6 == 5) how.leaveAfter = 2 + static_cast<double>((play.index * 37) % 25);
    nlohmann::json line{{"level", play.level}, {"play", play.index}};
    engine::Log::ClearErrors();
    try {
        Harness harness(options);
        harness.StartLevel(play.level);
        engine::Json result = harness.Autoplay(how);
        line["result"] = result["result"];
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
    int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
    if (jobs < 1) jobs = 1;
    // Each worker takes every jobs-th play and writes one line a play to its pipe.
    std::vector<FILE*> pipes;
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        if (pipe(fds) != 0) return 1;
        pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            FILE* sink = fdopen(fds[1], "w");
            engine::Log::SetPrintLevel(engine::LogLevel::Error);
            for (size_t i = static_cast<size_t>(w); i < plays.size(); i += static_cast<size_t>(jobs)) {
                std::string text = RunPlay(options, plays[i]).dump() + "\n";
                std::fputs(text.c_str(), sink);
                std::fflush(sink);
            }
            std::fclose(sink);
            _exit(0);
        }
        close(fds[1]);
        pipes.push_back(fdopen(fds[0], "r"));
        workers.push_back(pid);
    }
    struct Tally {
        int plays = 0, wins = 0, stuck = 0, errors = 0;
        std::string firstError;
    };
    std::map<int, Tally> tallies;
    for (FILE* in : pipes) {
        char buffer[8192];
        while (std::fgets(buffer, sizeof buffer, in)) {
            nlohmann::json line = nlohmann::json::parse(buffer, nullptr, false);
            if (line.is_discarded()) continue;
            Tally& t = tallies[line["level"].get<int>()];
            ++t.plays;
            const std::string result = line.value("result", "");
            if (result == "won") ++t.wins;
            if (result == "stuck") ++t.stuck;
            std::string problem = line.contains("grid")     ? "grid: " + line["grid"].get<std::string>()
                                  : line.contains("logged") ? line["logged"].get<std::string>()
                                  : line.contains("error")  ? line["error"].get<std::string>()
                                                            : "";
            if (!problem.empty() && result != "stuck") ++t.errors;
            if (!problem.empty() && t.firstError.empty()) t.firstError = problem;
        }
        std::fclose(in);
    }
    int status = 0;
    for (pid_t pid : workers) {
        int code = 0;
        waitpid(pid, &code, 0);
        if (!WIFEXITED(code) || WEXITSTATUS(code) != 0) status = 1;  // a worker crashed or a sanitizer stopped it
    }
    for (const auto& [level, t] : tallies) {
        nlohmann::json line{
            {"level", level}, {"plays", t.plays}, {"wins", t.wins}, {"stuck", t.stuck}, {"errors", t.errors}};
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
