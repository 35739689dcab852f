// The level's settings panel, driven by taps: leaving before the first move is free and immediate, leaving after it
// asks through the quit popup, whose close goes back to the running level; the switches show and write the record;
// quitting the application in the middle of a level costs a life.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

// Level 9 of this folder has no tutorial and a pair of reds in its top-left corner.
std::vector<Json> RunScript(const std::string& script, const std::string& data = "") {
    std::vector<Json> answers =
        scenario::RunScript(script, scenario::GameOptions(data, TILVARO_TEST_DATA "/../../playtest/settings"));
    for (const Json& answer : answers) EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    return answers;
}

// The answers to the script's `state` commands, in order.
std::vector<Json> States(const std::vector<Json>& answers) {
    std::vector<Json> states;
    for (const Json& answer : answers) {
        if (answer.contains("screens")) states.push_back(answer);
    }
    return states;
}

// A player who has answered the lobby's terms and its request for a rating, so that it asks nothing first.
const std::string kPlayer =
    "pref GDPR 1\n"
    R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 9, "MusicState": false, "ShowRateUsAtLevel": 1000})"
    "\nlevel 9\nuntil level Playing\nwait 1\n";

TEST(LevelSettingsTest, LeavingBeforeTheFirstMoveIsFreeAndAfterItAsksFirst) {
    const std::vector<Json> states =
        States(RunScript(kPlayer + "tap SettingsButton\nwait 1\ntap Exit\nwait 2\nstate\n"
                                   "level 9\nuntil level Playing\nwait 1\n"
                                   "tap-cell 0 0\nwait 2\ntap SettingsButton\nwait 1\ntap Exit\n"
                                   "until screen QuitMatch2\nwait 1\nstate\n"
                                   "tap Close\nwait 2\nstate\n"));
    ASSERT_EQ(states.size(), 3u);
    const Json& lobby = states[0];
    EXPECT_EQ(lobby["screens"], Json::array({"Game"})) << "no quit popup before the first move";
    EXPECT_TRUE(Has(lobby["buttons"], "Play"));
    EXPECT_EQ(lobby["lives"], 5);
    const Json& asked = states[1];
    EXPECT_EQ(asked["screens"].back(), "QuitMatch2");
    EXPECT_TRUE(Has(asked["texts"], "Leave the level?")) << "a running level, not a lost one";
    EXPECT_TRUE(Has(asked["texts"], "-1")) << "the life the first move took";
    EXPECT_EQ(asked["lives"], 4) << "the first move's life only";
    const Json& back = states[2];
    EXPECT_EQ(back["screens"].back(), "GameField");
    EXPECT_EQ(back["level"]["state"], "Playing");
    EXPECT_TRUE(Has(back["buttons"], "SettingsButton"));
    EXPECT_TRUE(Has(back["sounds"], "puzzle")) << "the level's music plays again";
    EXPECT_EQ(back["lives"], 4);
    EXPECT_TRUE(back["errors"].empty());
}

TEST(LevelSettingsTest, TheSwitchesShowTheRecordAndWriteItsChanges) {
    const std::vector<Json> states = States(RunScript(kPlayer + "tap SettingsButton\nwait 2\nstate\n"
                                                                "tap Music/Switch\ntap Sound/Switch\nwait 2\nstate\n"
                                                                "tap-at 60 900\nwait 1\nstate\n"));
    ASSERT_EQ(states.size(), 3u);
    const Json& opened = states[0];
    EXPECT_EQ(opened["record"]["MusicState"], false) << "opening on the record's own state changes nothing";
    EXPECT_EQ(opened["record"]["SoundState"], true);
    EXPECT_TRUE(Has(opened["buttons"], "Exit"));
    const Json& flipped = states[1];
    EXPECT_EQ(flipped["record"]["MusicState"], true);
    EXPECT_EQ(flipped["record"]["SoundState"], false);
    const Json& closed = states[2];
    EXPECT_FALSE(Has(closed["buttons"], "Exit")) << "a tap beside the card closes it";
    EXPECT_TRUE(Has(closed["buttons"], "SettingsButton"));
    EXPECT_EQ(closed["level"]["state"], "Playing");
}

TEST(LevelSettingsTest, QuittingTheApplicationAfterTheFirstMoveCostsALife) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("tilvaro-level-settings-quit-" + std::to_string(getpid()));
    for (const bool moved : {false, true}) {
        std::filesystem::remove_all(data);
        RunScript(kPlayer + (moved ? "tap-cell 0 0\nwait 2\n" : ""), data.string());
        const std::vector<Json> after = States(RunScript("state\n", data.string()));
        ASSERT_EQ(after.size(), 1u);
        EXPECT_EQ(after[0]["lives"], moved ? 3 : 5) << (moved ? "after the first move" : "before it");
    }
    std::filesystem::remove_all(data);
}

}  // namespace
