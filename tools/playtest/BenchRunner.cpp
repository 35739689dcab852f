// The bench command: wall-clock figures of the running game, measured on this machine by the harness's own loop.
#include "engine/core/Time.h"
#include "game/puzzle/level/LevelManager.h"
#include "playtest/GameProbe.h"
#include "playtest/Harness.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace playtest {

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double P99(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    size_t at = static_cast<size_t>(std::ceil(0.99 * static_cast<double>(samples.size()))) - 1;
    return samples[std::min(at, samples.size() - 1)];
}

double RssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

double Round(double v) { return std::round(v * 100) / 100; }

// A level: the start, then frames drawn while the bot plays; then levels played without drawing.
void MeasureLevels(Harness& harness, nlohmann::json& line) {
    harness.ResetFrameTimes();
    harness.StartLevel(1);
    line["level_load_ms"] = Round(harness.LongestFrameMs());
    std::vector<double> level;
    for (int i = 0; i < 150 && !GameProbe::LevelState().empty(); ++i) {
        Clock::time_point t = Clock::now();
        harness.Frames(1);
        harness.DrawFrame();
        level.push_back(Ms(Clock::now() - t));
    }
    line["level_p99_ms"] = Round(P99(level));

    // Play without drawing: levels one after another, as fast as the machine goes.
    std::vector<double> logic;
    double gameSeconds = 0, wallSeconds = 0;
    for (int number = 1; number <= 3; ++number) {
        if (GameProbe::LevelState().empty()) harness.StartLevel(number);
        harness.ResetFrameTimes();
        const double gameStart = engine::Time::NowPrecise();
        Clock::time_point t = Clock::now();
        harness.Autoplay();
        wallSeconds += std::chrono::duration<double>(Clock::now() - t).count();
        gameSeconds += engine::Time::NowPrecise() - gameStart;
        const auto& frames = harness.FrameTimesMs();
        logic.insert(logic.end(), frames.begin(), frames.end());
    }
    line["logic_p99_ms"] = Round(P99(logic));
    line["speedup"] = wallSeconds > 0 ? std::round(gameSeconds / wallSeconds) : 0;
}

}  // namespace

int RunBench(const Options& options, std::ostream& out) {
    nlohmann::json line;
    Harness harness(options);
    // To the first frame drawn.
    Clock::time_point start = Clock::now();
    harness.Frames(1);
    harness.DrawFrame();
    line["first_frame_ms"] = Round(Ms(Clock::now() - start));

    // The lobby, drawn every frame.
    harness.Frames(200);
    std::vector<double> lobby;
    for (int i = 0; i < 150; ++i) {
        Clock::time_point t = Clock::now();
        harness.Frames(1);
        harness.DrawFrame();
        lobby.push_back(Ms(Clock::now() - t));
    }
    line["lobby_p99_ms"] = Round(P99(lobby));

    // A level cannot always be reached (a player still in the first-run story has no play button): the figures
    // measured so far are still printed, with the reason.
    try {
        MeasureLevels(harness, line);
    } catch (const CommandError& error) {
        line["error"] = error.message;
        out << line.dump() << "\n";
        return 1;
    }
    line["rss_mb"] = Round(RssMb());
    harness.Quit();
    out << line.dump() << "\n";
    return 0;
}

}  // namespace playtest
