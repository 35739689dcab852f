// The bench command: wall-clock figures of the running game, measured on this machine by the harness's own loop.
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/vans/VanController.h"
#include "game/vans/VanParts.h"
#include "game/vans/VanTypes.h"
#include "game/vans/VansConfig.h"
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

// A command that must succeed on the way to a figure.
void Must(Harness& harness, const std::string& command) {
    const nlohmann::json answer = nlohmann::json::parse(harness.Execute(command));
    if (!answer.value("ok", false)) throw CommandError{command + ": " + answer.value("error", std::string())};
}

// The 99th percentile of `count` frames, each run and drawn.
double DrawnP99(Harness& harness, int count) {
    std::vector<double> frames;
    for (int frame = 0; frame < count; ++frame) {
        Clock::time_point at = Clock::now();
        harness.Frames(1);
        harness.DrawFrame();
        frames.push_back(Ms(Clock::now() - at));
    }
    return P99(frames);
}

// The select control of row `index` of the open van list: its rows are dragged to the top, then up a little at a
// time, collected in their order as they come into view.
std::string RowControl(Harness& harness, size_t index) {
    for (int drag = 0; drag < 12; ++drag) Must(harness, "drag 270 470 270 700");
    std::vector<std::string> rows;
    for (int drag = 0; drag < 60; ++drag) {
        Must(harness, "wait 0.5");
        const nlohmann::json state = nlohmann::json::parse(harness.Execute("state"));
        for (const auto& button : state["buttons"]) {
            const std::string name = button.get<std::string>();
            if (!name.ends_with("/Select")) continue;
            const std::string row = name.substr(0, name.rfind('/'));
            if (std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
            if (rows.size() > index && rows[index] == row) return name;
        }
        Must(harness, "drag 270 640 270 560");
    }
    throw CommandError{"no row " + std::to_string(index) + " in the van list"};
}

VanController* ShownVan() { return engine::Runtime::Current().FindObjectOfType<VanController>(); }

bool SameName(std::string a, std::string b) {
    std::transform(a.begin(), a.end(), a.begin(), ::tolower);
    std::transform(b.begin(), b.end(), b.begin(), ::tolower);
    return a == b;
}

// Every van of the van list opened from the van list, as a returning player with every van open: its loading,
// from the tap on its row to its first frame drawn (its template made, its save applied, its mesh merged), and the
// lobby drawn with it as it comes and finished in its first looks. The slowest van of each.
void MeasureVans(const Options& base, nlohmann::json& line) {
    Options options = base;
    options.data.clear();
    Harness harness(options);
    Must(harness, "pref GDPR 1");
    Must(harness, "pref AreVansForciblyUnlocked 1");
    Must(harness, R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 5})");
    Must(harness, "until button Play");
    VansConfig* config = engine::Resources::Load<VansConfig>("config/VansConfig");
    if (!config) throw CommandError{"no van list"};
    std::vector<std::string> names;
    for (const VanContainer& van : config->VansContainers()) names.push_back(VanTypeName(van.Type()));
    // The first van is shown already: it is opened again last, after the others.
    std::vector<size_t> order;
    for (size_t i = 1; i < names.size(); ++i) order.push_back(i);
    order.push_back(0);
    double slowestLoad = 0, slowestBare = 0, slowestLobby = 0;
    for (size_t i : order) {
        if (names.size() == 1) break;
        Must(harness, "tap Vans");
        Must(harness, "until screen Clients");
        Must(harness, "wait 1");
        const std::string row = RowControl(harness, i);
        // The list as the player sees it: its pictures are drawn once before the tap.
        harness.DrawFrame();
        harness.ResetFrameTimes();
        Must(harness, "tap " + row);
        for (int frame = 0; frame < 300; ++frame) {
            VanController* van = ShownVan();
            if (van && SameName(van->Name(), names[i]) && van->GetEntity().ActiveInHierarchy()) break;
            harness.Frames(1);
        }
        Clock::time_point t = Clock::now();
        harness.DrawFrame();
        slowestLoad = std::max(slowestLoad, harness.LongestFrameMs() + Ms(Clock::now() - t));

        Must(harness, "until button Play");
        slowestBare = std::max(slowestBare, DrawnP99(harness, 100));
        if (VanController* van = ShownVan()) {
            for (const engine::Ref<InteriorPart>& part : van->GetInteriors())
                if (part && !part->VanObjects().empty() && part->VanObjects()[0]) part->VanObjects()[0]->BuyVanObject();
        }
        harness.Frames(30);
        slowestLobby = std::max(slowestLobby, DrawnP99(harness, 100));
    }
    harness.Quit();
    line["van_load_ms"] = Round(slowestLoad);
    line["lobby_van_p99_ms"] = Round(slowestBare);
    line["lobby_finished_p99_ms"] = Round(slowestLobby);
}

}  // namespace

int RunBench(const Options& options, std::ostream& out) {
    nlohmann::json line;
    Harness harness(options);
    // A returning player past the first-run story, who has the lobby's play button.
    Must(harness, "pref GDPR 1");
    Must(harness, R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 5})");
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

    // A level that cannot be reached still leaves the figures measured so far printed, with the reason.
    bool failed = false;
    try {
        MeasureLevels(harness, line);
        line["rss_mb"] = Round(RssMb());
    } catch (const CommandError& error) {
        line["error"] = error.message;
        failed = true;
    }
    harness.Quit();
    // The vans are measured in a game of their own, also when a level could not be reached.
    try {
        MeasureVans(options, line);
    } catch (const CommandError& error) {
        line["vans_error"] = error.message;
        failed = true;
    }
    out << line.dump() << "\n";
    return failed ? 1 : 0;
}

}  // namespace playtest
