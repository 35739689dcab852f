// The window probe the CI clicks the real window by: in a letterboxed window, each point it writes, pressed as a
// mouse in the window presses (through the letterbox into the view), reaches what the probe says is there.
#include "GameScript.h"

#include "playtest/WindowProbe.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;

// The probe's file as the game last wrote it.
std::string ReadProbe(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The window point after `prefix` on its line ("button Play", "move"); false without that line.
bool PointOf(const std::string& probe, const std::string& prefix, glm::vec2& at) {
    std::istringstream lines(probe);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(prefix + " ", 0) != 0) continue;
        std::istringstream numbers(line.substr(prefix.size()));
        float x = 0, y = 0;
        if (!(numbers >> x >> y)) return false;
        at = {x, y};
        return true;
    }
    return false;
}

// A press and release at window pixels.
std::string TapAt(glm::vec2 at) { return "tap-at " + std::to_string(at.x) + " " + std::to_string(at.y); }

TEST(WindowProbeTest, ItsPointsThroughTheLetterboxPressWhatItNames) {
    const std::string file = ::testing::TempDir() + "tilvaro-probe-" + std::to_string(getpid()) + ".txt";
    std::filesystem::remove(file);
    setenv("TILVARO_PROBE_FILE", file.c_str(), 1);
    playtest::Options options = scenario::GameOptions();
    // Wider than the phone's shape: the view stands between bars, so window and view pixels differ.
    options.width = 1000;
    options.height = 960;
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) {
        StartGame(runtime, platform);
        playtest::WindowProbe::InstallFromEnvironment(runtime);
    };
    scenario::Game game(options);
    // A player at a level that teaches nothing, past the terms and the rating.
    game.Run(
        "pref GDPR 1\n"
        R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 34, )"
        R"("ShowRateUsAtLevel": 1000, "LevelBooster2": 0})"
        "\nuntil button Play\nwait 1");
    unsetenv("TILVARO_PROBE_FILE");

    std::string probe = ReadProbe(file);
    EXPECT_NE(probe.find("\nwindow 1000 960\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("\nscreens Game\n"), std::string::npos) << probe;
    glm::vec2 at;
    ASSERT_TRUE(PointOf(probe, "button Play", at)) << probe;
    game.Run(TapAt(at) + "\nuntil screen Pregame\nwait 1");

    probe = ReadProbe(file);
    ASSERT_TRUE(PointOf(probe, "button Play", at)) << probe;
    game.Run(TapAt(at) + "\nuntil level Playing\nwait 2");

    probe = ReadProbe(file);
    EXPECT_NE(probe.find("\nlevel Playing\n"), std::string::npos) << probe;
    const int moves = game.State()["level"]["moves"].get<int>();
    ASSERT_TRUE(PointOf(probe, "move", at)) << probe;
    game.Run(TapAt(at) + "\nwait 2");
    const Json state = game.State();
    EXPECT_EQ(state["level"]["moves"].get<int>(), moves - 1) << probe;
    EXPECT_TRUE(state["errors"].empty()) << state["errors"].dump();
    std::filesystem::remove(file);
}

}  // namespace
