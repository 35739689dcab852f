// The cutscene overlay over the running game: a cutscene that waits out a level with the overlay hidden, and asks to
// stay hidden after it, leaves the next cutscene fully shown, its guide, its line and the tap that goes on; and a
// cutscene that has ended no longer holds back the popups the lobby opens at given levels.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

// The shipped library with two test cutscenes more (WaitLevelHidden, OneLine), and a level 9 the bot wins.
TEST(CutsceneOverlayTest, ACutsceneThatStaysHiddenAfterItsLevelLeavesTheNextOneShown) {
    const std::vector<Json> answers = scenario::RunScript(
        "pref GDPR 1\n"
        R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 9,)"
        R"( "ShowRateUsAtLevel": 118})"
        "\nuntil button Play\ncutscene WaitLevelHidden\nwait 1\n"
        "level 9\nuntil level Playing\nautoplay\nuntil screen LevelComplete\nwait 1\ntap Continue\nwait 3\nstate\n"
        "cutscene OneLine\nwait 2\nstate\n",
        scenario::GameOptions("", TILVARO_TEST_DATA "/../../playtest/cutscenes"));
    for (const Json& answer : answers) ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    const Json& after = answers[answers.size() - 4];
    EXPECT_EQ(after["screens"], Json::array({"Game"})) << "the first cutscene ended hidden, as it asked";
    const Json& next = answers.back();
    EXPECT_EQ(next["screens"].back(), "Cutscene");
    EXPECT_TRUE(Has(next["buttons"], "SkipAction")) << next["buttons"].dump();
    EXPECT_TRUE(Has(next["texts"], "Back again!")) << next["texts"].dump();
    EXPECT_TRUE(next["errors"].empty()) << next["errors"].dump();
}

// The overlay stays open for the screens' service once its cutscene is over; the lobby's terms popup, due from the
// third level, still comes after the next win.
TEST(CutsceneOverlayTest, ACutsceneOverLeavesTheLobbysLevelPopupsToCome) {
    const std::vector<Json> answers = scenario::RunScript(
        R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 2})"
        "\nuntil button Play\ncutscene OneLine\nuntil button SkipAction\nwait 1\ntap SkipAction\nwait 2\nstate\n"
        "level 2\nautoplay\nuntil screen LevelComplete\nwait 1\ntap Continue\nwait 3\nstate\n",
        scenario::GameOptions("", TILVARO_TEST_DATA "/../../playtest/cutscenes"));
    for (const Json& answer : answers) ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_EQ(answers[answers.size() - 8]["screens"], Json::array({"Game"})) << "the cutscene is over";
    EXPECT_EQ(answers.back()["screens"], Json::array({"Game", "GDPR"}));
}

}  // namespace
