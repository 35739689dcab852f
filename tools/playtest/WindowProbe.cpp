/*
 * Adds a system to the game's runtime that, a few times a second, gathers the visible screens, the
 * reachable controls and the level's state and writes them to a text file for a program outside.
 * One Probe holds the file name, the frame count, the next time to write and the bot's random
 * numbers, and lives as long as the system does. Points are found in view coordinates and turned
 * into window pixels as they are written.
 */
#include "playtest/WindowProbe.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "playtest/Bot.h"
#include "playtest/GameProbe.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace playtest {

namespace {

constexpr double kPeriodSeconds = 0.2;

// The random numbers start from a fixed seed, so the bot's choices draw on the same sequence in
// each run.
struct Probe {
    std::string file;
    double nextAt = 0;
    long frames = 0;
    engine::Random random{7};
};

void Point(std::ostream& out, glm::vec2 view) {
    // Adding a half before the cast rounds to the nearest pixel: 269.6 becomes 270, where the cast
    // alone would give 269.
    const glm::vec2 window = engine::Screen::ViewToWindow(view);
    out << ' ' << static_cast<int>(window.x + 0.5f) << ' ' << static_cast<int>(window.y + 0.5f) << '\n';
}

void Write(engine::Runtime& runtime, Probe& probe) {
    std::ostringstream out;
    out << "frame " << probe.frames << '\n';
    out << "window " << engine::Screen::WindowWidth() << ' ' << engine::Screen::WindowHeight() << '\n';
    out << "screens";
    for (const auto& screen : GameProbe::Screens(runtime)) out << ' ' << screen.get<std::string>();
    out << '\n';
    for (const auto& [name, at] : GameProbe::ButtonPoints(runtime)) {
        // Names are single words on the line; a space in one would split it.
        std::string word = name;
        // A button called "Look 1" is written as Look_1, so a reader must use the underscored
        // form.
        for (char& c : word)
            if (c == ' ') c = '_';
        out << "button " << word;
        Point(out, at);
    }
    glm::vec2 at;
    if (GameProbe::TutorialPoint(runtime, at)) {
        out << "tutorial";
        Point(out, at);
    }
    const std::string state = GameProbe::LevelState();
    if (!state.empty()) {
        out << "level " << state << '\n';
        std::string error;
        if (state == "Playing") {
            if (auto cell = Bot::Choose(GameProbe::Level(), probe.random);
                cell && GameProbe::CellPoint(cell->x, cell->y, at, error)) {
                out << "move";
                Point(out, at);
            }
        }
    }
    const std::string partial = probe.file + ".part";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << out.str();
        if (!file) {
            engine::Log::Error("Could not write the window probe {}", partial);
            return;
        }
    }
    std::rename(partial.c_str(), probe.file.c_str());
}

}  // namespace

void WindowProbe::InstallFromEnvironment(engine::Runtime& runtime) {
    const char* file = std::getenv("TILVARO_PROBE_FILE");
    if (!file || !*file) return;
    auto probe = std::make_shared<Probe>();
    probe->file = file;
    engine::Log::Info("Writing the window probe to {}", probe->file);
    // After layout, so that the points are where this frame draws the controls.
    runtime.AddSystem(engine::Phase::Commit, [&runtime, probe] {
        // Counts every frame, including those that write nothing, so the number in the file moves
        // on by several between writes.
        ++probe->frames;
        const double now = engine::Time::UnscaledPrecise();
        if (now < probe->nextAt) return;
        // Counted from now, not from the missed time, so a long stall is followed by one write and
        // not a burst of them.
        probe->nextAt = now + kPeriodSeconds;
        Write(runtime, *probe);
    });
}

}  // namespace playtest
