// The pre-level boosters met over the pregame popup: at the level that unlocks each one its button is lifted above a
// shade that takes every other press, a press on it chooses it (with a few to try), and the level starts with it.
// The first levels have no such window.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

const char* kWindow = "A new booster! Tap the %s to take one into the level.";

int Kinds(const Json& level, const std::string& kind) {
    int n = 0;
    for (const auto& row : level["board"])
        for (const auto& cell : row)
            if (cell.is_object() && cell["kind"] == kind) ++n;
    return n;
}

TEST(PregameTutorialTest, EachPreLevelBoosterIsShownAtTheLevelThatUnlocksIt) {
    struct Case {
        int level;
        const char* control;  // the button the window lifts; empty for none
        const char* name;     // as the window names it
        const char* count;    // the record's field of its count
    };
    const Case cases[] = {
        {1, "", "", ""},
        {2, "", "", ""},
        {5, "Rocket", "rocket", "PreLevelBooster1"},
        {7, "Dynamite", "dynamite", "PreLevelBooster2"},
        {9, "ColorBomb", "colour bomb", "PreLevelBooster3"},
    };
    for (const Case& c : cases) {
        const std::string what = "level " + std::to_string(c.level);
        const std::vector<Json> answers = scenario::RunScript(
            "pref GDPR 1\n"
            R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "PreLevelBooster1": 0,)"
            R"( "PreLevelBooster2": 0, "PreLevelBooster3": 0, "ShowRateUsAtLevel": 118, "LastMatch2Level": )" +
            std::to_string(c.level) + "}\nuntil button Play\ntap Play\nwait 2\nstate\n" +
            (*c.control ? std::string("tap ") + c.control +
                              "\nwait 2\nstate\ntap Play\nuntil screen GameField\n"
                              "wait 4\nstate\n"
                        : std::string()));
        for (const Json& answer : answers) ASSERT_TRUE(answer["ok"].get<bool>()) << what << answer.dump();
        const Json& shown = answers[5];
        ASSERT_EQ(shown["screens"], Json::array({"Game", "Pregame"})) << what;
        if (!*c.control) {
            EXPECT_TRUE(Has(shown["buttons"], "Play")) << what << ": no window, the popup as it is";
            EXPECT_TRUE(Has(shown["buttons"], "Close")) << what;
            continue;
        }
        char text[128];
        std::snprintf(text, sizeof text, kWindow, c.name);
        EXPECT_TRUE(Has(shown["texts"], text)) << what << ": " << shown["texts"].dump();
        EXPECT_EQ(shown["buttons"], Json::array({c.control})) << what << ": only the lifted booster takes a press";
        const Json& chosen = answers[8];
        EXPECT_FALSE(Has(chosen["texts"], text)) << what;
        EXPECT_TRUE(Has(chosen["buttons"], "Play")) << what;
        EXPECT_EQ(chosen["record"][c.count], 3) << what << ": a few to try";
        const Json& level = answers.back();
        ASSERT_TRUE(level["level"].is_object()) << what;
        EXPECT_EQ(level["level"]["number"], c.level) << what;
        // Levels 5 and 7 open with a window of their own; the booster is placed once the level plays.
        if (level["level"]["state"] == "Playing")
            EXPECT_EQ(Kinds(level["level"], c.control), 1) << what << ": the chosen booster on the board";
        EXPECT_EQ(level["record"][c.count], 2) << what << ": and spent";
        EXPECT_TRUE(level["errors"].empty()) << what << ": " << level["errors"].dump();
    }
}

}  // namespace
