// Every level of the shipped campaign played by the bot, two plays each on fixed seeds (one of them tapping while
// pieces still fall): none may stay unfinished, log an error or leave the board's grids out of step.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

TEST(CampaignTest, EveryLevelPlaysToItsEndWithoutAnError) {
    RegisterGameTypes();
    playtest::Options options;
    options.now = "2027-03-01T10:00:00Z";
    options.seed = 5;
    options.jobs = 3;
    options.plays = 2;
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    int levels = 0;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(playtest::Harness::PackedFolder(options)) / "data" / "Levels"))
        levels += file.path().filename().string().rfind("Level_", 0) == 0;
    ASSERT_GE(levels, 120);
    options.firstLevel = 1;
    options.lastLevel = levels;

    std::ostringstream out;
    const int status = playtest::RunBot(options, out);
    std::istringstream lines(out.str());
    int reported = 0;
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json tally = nlohmann::json::parse(line);
        ASSERT_TRUE(tally.contains("level")) << line;
        ++reported;
        EXPECT_EQ(tally["plays"], 2) << line;
        EXPECT_EQ(tally["stuck"], 0) << line;
        EXPECT_EQ(tally["errors"], 0) << line;
    }
    EXPECT_EQ(reported, levels);
    EXPECT_EQ(status, 0) << out.str();
}

}  // namespace
