// The monkey and the tour against the real game: random presses from random stages of progress, or through a new
// player's first-run story, log no error, never take a balance below zero nor pay a reward twice (the monkey counts
// those as errors) and always leave a way back to the lobby, and the tour reaches and pictures every screen it knows
// the way to.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

playtest::Options GameOptions() {
    RegisterGameTypes();
    playtest::Options options;
    options.now = "2027-03-01T10:00:00Z";
    options.jobs = 2;
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    return options;
}

TEST(MonkeyTest, RandomPlayLogsNoErrorAndAlwaysFindsTheWayBack) {
    playtest::Options options = GameOptions();
    options.steps = 800;
    options.seed = 11;
    std::ostringstream out;
    const int status = playtest::RunMonkey(options, out);
    const nlohmann::json result = nlohmann::json::parse(out.str());
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_EQ(result["steps"], 800);
    EXPECT_EQ(result["errors"], 0) << result.value("first_error", "");
    EXPECT_EQ(result["locks"], 0) << result["script"].dump();
    // Short as it is, the walk reaches the lobby's screens, a level and its ends, the shop and the events.
    for (const char* screen : {"Game", "Pregame", "GameField", "LevelComplete", "Shop", "Settings", "Clients",
                               "Customization", "DailyBonus", "VIP"})
        EXPECT_NE(std::find(result["screens"].begin(), result["screens"].end(), screen), result["screens"].end())
            << screen << ": " << result["screens"].dump();
}

// Wild presses through the first-run story, from an empty save: the story can always be finished afterwards.
TEST(MonkeyTest, ANewPlayerTappingWildlyThroughTheStoryCanAlwaysFinishIt) {
    playtest::Options options = GameOptions();
    options.steps = 800;
    options.seed = 5;
    options.newPlayer = true;
    std::ostringstream out;
    const int status = playtest::RunMonkey(options, out);
    const nlohmann::json result = nlohmann::json::parse(out.str());
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_EQ(result["errors"], 0) << result.value("first_error", "");
    EXPECT_EQ(result["locks"], 0) << result["script"].dump();
    for (const char* screen : {"Cutscene", "ChangeName", "Customization", "GameField"})
        EXPECT_NE(std::find(result["screens"].begin(), result["screens"].end(), screen), result["screens"].end())
            << screen << ": " << result["screens"].dump();
}

TEST(MonkeyTest, TheTourPicturesEveryScreenItKnows) {
    const std::string folder = ::testing::TempDir() + "tilvaro-tour-" + std::to_string(getpid());
    std::ostringstream out;
    EXPECT_EQ(playtest::RunTour(GameOptions(), folder, out), 0) << out.str();
    std::istringstream lines(out.str());
    int pictures = 0;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json stop = nlohmann::json::parse(line);
        ASSERT_TRUE(stop.contains("file")) << line;
        EXPECT_TRUE(std::filesystem::file_size(stop["file"].get<std::string>()) > 1000) << line;
        ++pictures;
    }
    EXPECT_GE(pictures, 8);
    std::filesystem::remove_all(folder);
}

}  // namespace
