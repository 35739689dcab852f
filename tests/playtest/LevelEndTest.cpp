// The popups that end a level, driven by taps: a continue is paid once however often the button is pressed while
// the popup closes, giving up brings the lobby back with its buttons working, and the lives popup sells a refill
// only below the cap.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

// Level 5 of this folder runs out of moves on every play; its pregame popup first shows the rocket.
std::vector<Json> RunScript(const std::string& script) {
    return scenario::RunScript(script, scenario::GameOptions("", TILVARO_TEST_DATA "/../../playtest/short"));
}

// Every answer succeeded, but for the second of two presses in a row: the popup the first one closes may no
// longer take it ("no control").
void ExpectAllOkButTheSecondPress(const std::vector<Json>& answers, size_t second) {
    for (size_t i = 0; i < answers.size(); ++i) {
        if (i == second && !answers[i]["ok"].get<bool>()) {
            EXPECT_NE(answers[i]["error"].get<std::string>().find("no control"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(answers[i]["ok"].get<bool>()) << i << ": " << answers[i].dump();
    }
}

// A player who has accepted the terms, so that the lobby asks nothing first.
const char* kPlayer =
    "pref GDPR 1\n"
    R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 5, "Crystals": 120})"
    "\n";

TEST(LevelEndTest, AContinueIsPaidOnceAndGivingUpOffersTheLevelAgain) {
    const std::vector<Json> answers =
        RunScript(std::string(kPlayer) +
                  "level 5\nautoplay\n"
                  "until screen OutOfMoves\nwait 1\nstate\n"
                  "tap Pay\ntap Pay\nwait 2\nstate\nautoplay\n"
                  "until screen OutOfMoves\nwait 1\ntap GiveUp\nwait 3\ntap Rocket\nwait 2\nstate\n"
                  "tap Play\nuntil screen GameField\nstate\n");
    ExpectAllOkButTheSecondPress(answers, answers.size() - 14);
    const Json& offered = answers[answers.size() - 16];
    EXPECT_TRUE(Has(offered["buttons"], "Pay") && Has(offered["buttons"], "GiveUp"));
    const Json& paid = answers[answers.size() - 12];
    EXPECT_EQ(paid["record"]["Crystals"], 70) << "two presses, one continue";
    EXPECT_EQ(paid["level"]["moves"], 5);
    EXPECT_EQ(paid["screens"].back(), "GameField");
    // Giving up with a life left offers the level again from its pregame popup, over the lobby.
    const Json& lobby = answers[answers.size() - 4];
    EXPECT_EQ(lobby["screens"], Json::array({"Game", "Pregame"}));
    EXPECT_TRUE(Has(lobby["buttons"], "Play"));
    EXPECT_TRUE(lobby["errors"].empty());
    EXPECT_EQ(answers.back()["screens"].back(), "GameField") << "the pregame's play button starts it again";
}

TEST(LevelEndTest, ARefillIsSoldOnlyBelowTheCapAndOnlyOnce) {
    const std::vector<Json> answers = RunScript("pref Lives 1\n" + std::string(kPlayer) +
                                                "until button Play\ntap Lives\nwait 1\nstate\n"
                                                "tap Refill\ntap Refill\nwait 2\nstate\n"
                                                "tap Lives\nwait 1\nstate\n");
    ExpectAllOkButTheSecondPress(answers, answers.size() - 6);
    const Json& low = answers[answers.size() - 8];
    EXPECT_EQ(low["screens"].back(), "MoreLives");
    EXPECT_TRUE(Has(low["buttons"], "Refill"));
    const Json& refilled = answers[answers.size() - 4];
    EXPECT_EQ(refilled["record"]["Crystals"], 70) << "two presses, one refill";
    EXPECT_EQ(refilled["lives"], 5);
    EXPECT_EQ(refilled["screens"], Json::array({"Game"}));
    EXPECT_FALSE(Has(answers.back()["buttons"], "Refill")) << "no refill at full lives";
}

}  // namespace
