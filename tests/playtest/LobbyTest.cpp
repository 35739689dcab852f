// The lobby as a player meets it: what the play button says, that a press on it opens the pregame popup only with a
// life or infinite lives, and
// that camera mode takes the controls away and brings them back.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::RunScript;

// The record a script starts from: a player past the first-run story.
std::string Player(const std::string& fields) {
    return R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4)" + fields + "}\n";
}

TEST(LobbyTest, ThePlayButtonNamesTheLevelOrTheStageBeyondTheLastLevel) {
    struct Case {
        const char* what;
        std::string fields;
        std::vector<std::string> texts;
    };
    // A hundred and twenty levels ship: level 120 is the last one, beyond it the end-of-content stages count.
    const Case cases[] = {
        {"a normal level", R"(, "LastMatch2Level": 7)", {"Level", "7"}},
        {"the last level counts as a stage",
         R"(, "LastMatch2Level": 120, "EocMatch2LevelsCompleted": 3)",
         {"Stage\n3"}},
    };
    for (const Case& c : cases) {
        auto answers = RunScript(Player(c.fields) + "until button Play\nstate\n");
        ASSERT_EQ(answers.size(), 3u) << c.what;
        ASSERT_TRUE(answers[1]["ok"]) << c.what << answers[1].dump();
        for (const std::string& text : c.texts)
            EXPECT_TRUE(Has(answers[2]["texts"], text)) << c.what << ": " << answers[2]["texts"].dump();
        if (c.texts.size() == 1) EXPECT_FALSE(Has(answers[2]["texts"], "Level")) << c.what;
    }
}

TEST(LobbyTest, PlayOpensThePregameOnlyWithALifeOrInfiniteLives) {
    struct Case {
        const char* what;
        std::string setup;
        bool starts;
    };
    const Case cases[] = {
        {"a life left", Player(""), true},
        {"no life", Player("") + "pref Lives 0\n", false},
        {"no life but infinite lives",
         Player(R"(, "InfinityHealth": true, "InfinityLivesEndTime": "2027-03-02T10:00:00Z")") + "pref Lives 0\n",
         true},
    };
    for (const Case& c : cases) {
        auto answers = RunScript(c.setup + "until button Play\ntap Play\nwait 3\nstate\n");
        const Json& state = answers.back();
        ASSERT_TRUE(state["ok"]) << c.what << state.dump();
        EXPECT_EQ(Has(state["screens"], "Pregame"), c.starts) << c.what << ": " << state["screens"].dump();
        EXPECT_FALSE(Has(state["screens"], "GameField")) << c.what;
        // Without a life the offer of more lives answers the press.
        EXPECT_EQ(Has(state["screens"], "MoreLives"), !c.starts) << c.what << ": " << state["screens"].dump();
    }
}

int Kinds(const Json& level, const std::string& kind) {
    int n = 0;
    for (const auto& row : level["board"])
        for (const auto& cell : row)
            if (cell.is_object() && cell["kind"] == kind) ++n;
    return n;
}

bool HasPrefix(const Json& list, const std::string& prefix) {
    for (const auto& x : list)
        if (x.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

// Level 9 unlocks all three pre-level boosters, and its pregame popup first shows the colour bomb, which a tap on it
// chooses; the rocket is free for 100 minutes.
const std::string kBoosters =
    R"(, "LastMatch2Level": 9, "PreLevelBooster1": 2, "PreLevelBooster2": 1, "PreLevelBooster3": 3,)"
    R"( "InfinityRocket": true, "InfinityRocketEndTime": "2027-03-01T11:40:00Z")";

TEST(LobbyTest, ThePregamePlaysTheChosenBoostersAndSpendsAllButTheInfiniteOne) {
    auto answers =
        RunScript(Player(kBoosters) +
                  "until button Play\ntap Play\nwait 2\nstate\ntap ColorBomb\nwait 2\ntap Dynamite\ntap Play\n"
                  "wait 8\nstate\n");
    const Json& pregame = answers[4];
    ASSERT_TRUE(pregame["ok"]) << pregame.dump();
    EXPECT_TRUE(Has(pregame["screens"], "Pregame")) << pregame["screens"].dump();
    // The rocket's period shows on its button, and it is chosen by itself.
    for (const char* text : {"Level 9", "99m", "1", "3"})
        EXPECT_TRUE(Has(pregame["texts"], text)) << text << ": " << pregame["texts"].dump();
    const Json& level = answers.back();
    ASSERT_TRUE(level["ok"]) << level.dump();
    EXPECT_EQ(level["errors"], Json::array());
    EXPECT_TRUE(Has(level["screens"], "GameField")) << level["screens"].dump();
    EXPECT_FALSE(Has(level["screens"], "Pregame")) << level["screens"].dump();
    ASSERT_TRUE(level["level"].is_object());
    EXPECT_EQ(level["level"]["number"], 9);
    for (const char* kind : {"ColorBomb", "Dynamite", "Rocket"}) EXPECT_EQ(Kinds(level["level"], kind), 1) << kind;
    EXPECT_EQ(level["record"]["PreLevelBooster1"], 2);  // the free rocket
    EXPECT_EQ(level["record"]["PreLevelBooster2"], 0);
    EXPECT_EQ(level["record"]["PreLevelBooster3"], 2);
}

TEST(LobbyTest, ClosingThePregameSpendsNothingAndTheLobbyPlaysAgain) {
    // The player has accepted the terms and rated the game, so the lobby that comes back asks nothing first.
    auto answers = RunScript("pref GDPR 1\n" + Player(kBoosters + R"(, "ShowRateUsAtLevel": 118)") +
                             "until button Play\ntap Play\nwait 2\ntap ColorBomb\nwait 2\ntap Dynamite\ntap Close\n"
                             "wait 3\nstate\ntap Play\nwait 2\nstate\n");
    ASSERT_EQ(answers.size(), 14u);
    const Json& closed = answers[10];
    ASSERT_TRUE(closed["ok"]) << closed.dump();
    EXPECT_FALSE(Has(closed["screens"], "Pregame")) << closed["screens"].dump();
    EXPECT_FALSE(Has(closed["screens"], "GameField")) << closed["screens"].dump();
    EXPECT_TRUE(closed["level"].is_null());
    for (const char* back : {"Play", "Vans", "Camera"})
        EXPECT_TRUE(Has(closed["buttons"], back)) << back << ": " << closed["buttons"].dump();
    EXPECT_EQ(closed["record"]["PreLevelBooster2"], 1);
    EXPECT_EQ(closed["record"]["PreLevelBooster3"], 3);
    const Json& again = answers.back();
    ASSERT_TRUE(again["ok"]) << again.dump();
    EXPECT_TRUE(Has(again["screens"], "Pregame")) << again["screens"].dump();
}

TEST(LobbyTest, ThePregameNamesTheStageAndTellsOnlyTheRunningFreePeriods) {
    struct Case {
        const char* what;
        std::string fields;
        std::vector<std::string> shown, hidden;
    };
    const Case cases[] = {
        {"a stage past the last level, a running hammer and a rocket period already over",
         R"(, "LastMatch2Level": 120, "EocMatch2LevelsCompleted": 3, "PreLevelBooster1": 4,)"
         R"( "InfinityHammer": true, "InfinityHammerEndTime": "2027-03-01T10:10:00Z",)"
         R"( "InfinityRocket": true, "InfinityRocketEndTime": "2027-03-01T09:00:00Z")",
         {"Stage 3", "09:", "4"},
         {"Level"}},
        {"no free period", R"(, "LastMatch2Level": 4)", {"Level 4"}, {"00:", "Stage"}},
    };
    for (const Case& c : cases) {
        auto answers = RunScript(Player(c.fields) + "until button Play\ntap Play\nwait 2\nstate\n");
        const Json& state = answers.back();
        ASSERT_TRUE(state["ok"]) << c.what << state.dump();
        ASSERT_TRUE(Has(state["screens"], "Pregame")) << c.what;
        for (const std::string& text : c.shown)
            EXPECT_TRUE(HasPrefix(state["texts"], text)) << c.what << ": " << text << " in " << state["texts"].dump();
        for (const std::string& text : c.hidden)
            EXPECT_FALSE(HasPrefix(state["texts"], text)) << c.what << ": " << text << " in " << state["texts"].dump();
    }
}

TEST(LobbyTest, AStageReplaysALevelWithEveryBoosterUnlockedAndNothingTaughtAgain) {
    // Stage 3 replays level 1, whose tutorial and booster locks belong to a new player.
    auto answers =
        RunScript(Player(R"(, "LastMatch2Level": 120, "EocMatch2LevelsCompleted": 3, "LastEocMatch2Level": 1)") +
                  "until button Play\ntap Play\nwait 2\nstate\ntap Play\nuntil level Playing\nwait 1\nstate\n");
    const Json& pregame = answers[answers.size() - 5];
    ASSERT_TRUE(pregame["ok"]) << pregame.dump();
    for (const char* booster : {"ColorBomb", "Dynamite", "Rocket"})
        EXPECT_TRUE(Has(pregame["buttons"], booster)) << booster << ": " << pregame["buttons"].dump();
    const Json& level = answers.back();
    ASSERT_TRUE(level["ok"]) << level.dump();
    EXPECT_EQ(level["level"]["number"], 1);
    EXPECT_EQ(level["level"]["state"], "Playing") << "no tutorial before the first move";
    EXPECT_TRUE(Has(level["buttons"], "Booster4")) << level["buttons"].dump();
}

// Crystals are bought in the shop, which the game does not have yet: neither the lobby's crystals nor the pregame's
// offer a plus that would lead nowhere, online or off.
TEST(LobbyTest, TheCrystalsPlusOpensTheShopOnlineAndTellsOfTheLostConnectionOffline) {
    auto answers = RunScript("pref GDPR 1\n" + Player(R"(, "LastMatch2Level": 5)") +
                             "until button Play\nstate\ntap Crystals/Plus\nwait 2\nstate\ntap Close\nwait 2\n"
                             "online off\nwait 3\ntap Crystals/Plus\nwait 2\nstate\n");
    ASSERT_EQ(answers.size(), 14u);
    const Json& lobby = answers[3];
    const Json& shop = answers[6];
    const Json& offline = answers[13];
    ASSERT_TRUE(lobby["ok"] && shop["ok"] && offline["ok"]) << offline.dump();
    EXPECT_TRUE(Has(lobby["buttons"], "Coins/Plus")) << lobby["buttons"].dump();
    EXPECT_TRUE(Has(lobby["buttons"], "Crystals/Plus"));
    EXPECT_EQ(shop["screens"], Json::array({"Game", "Shop"}));
    EXPECT_EQ(offline["screens"], Json::array({"Game", "LostConnection"})) << "no shop without the network";
}

TEST(LobbyTest, CameraModeLeavesOnlyTheToggleAndComesBack) {
    auto answers = RunScript(Player("") + "until button Play\ntap Camera\nwait 2\nstate\ntap Camera\nwait 2\nstate\n");
    ASSERT_EQ(answers.size(), 8u);
    const Json& on = answers[4];
    ASSERT_TRUE(on["ok"]) << on.dump();
    EXPECT_TRUE(Has(on["buttons"], "Camera")) << on["buttons"].dump();
    for (const char* gone : {"Play", "Vans", "Walls"}) EXPECT_FALSE(Has(on["buttons"], gone)) << gone;
    const Json& off = answers[7];
    ASSERT_TRUE(off["ok"]) << off.dump();
    for (const char* back : {"Play", "Vans", "Camera", "Walls"})
        EXPECT_TRUE(Has(off["buttons"], back)) << back << ": " << off["buttons"].dump();
}

}  // namespace
