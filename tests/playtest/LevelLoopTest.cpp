// The level loop by taps alone, each path followed to where it ends: a win pays its rewards and leads on to the next
// level and past the last one to stages without end; a level is left before or after its first move; a level out of
// moves goes on for an advertisement once and for crystals, or is given up; a lost level is left or replayed, a life
// bought when none is left; no life waits for the next; infinite lives and free boosters count down and end, also
// while the game is away; boosters are bought in a level, also from an offer that outlives it, and what the player
// cannot pay for opens the shop. Each path ends in a lobby whose play button works, with the lives, purses and
// analytics events it should have.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

// The script's answers, every one of them a success; the content folder (under tests/playtest) lays its levels over
// the shipped ones.
std::vector<Json> Play(const std::string& script, const std::string& folder) {
    const std::string content = folder.empty() ? "" : TILVARO_TEST_DATA "/../../playtest/" + folder;
    std::vector<Json> answers = scenario::RunScript(script, scenario::GameOptions("", content));
    for (const Json& answer : answers) EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
    return answers;
}

// The answers to the script's `state` commands, in order.
std::vector<Json> States(const std::vector<Json>& answers) {
    std::vector<Json> states;
    for (const Json& answer : answers)
        if (answer.contains("screens")) states.push_back(answer);
    return states;
}

// A player past the first-run story who has accepted the terms and rated the game, so that the lobby asks nothing.
std::string Player(const std::string& fields) {
    return "pref GDPR 1\n"
           R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "ShowRateUsAtLevel": 1000, )"
           R"("ShowFirstTimePurchaseAtLevel": 1000, )" +
           fields + "}\n";
}

// The events of that name a state tells of (those sent since the state before).
std::vector<Json> Events(const Json& state, const std::string& name) {
    std::vector<Json> found;
    for (const Json& event : state["events"])
        if (event["name"] == name) found.push_back(event["parameters"]);
    return found;
}

bool HasPrefix(const Json& texts, const std::string& prefix) {
    for (const Json& text : texts)
        if (text.get<std::string>().rfind(prefix, 0) == 0) return true;
    return false;
}

// A lobby a player can go on from: nothing over it, and its controls take presses.
void ExpectWorkingLobby(const Json& state, const std::string& what) {
    EXPECT_EQ(state["screens"], Json::array({"Game"})) << what;
    for (const char* control : {"Play", "Vans", "Camera", "Lives"})
        EXPECT_TRUE(Has(state["buttons"], control)) << what << ": " << control << " in " << state["buttons"].dump();
    EXPECT_TRUE(state["level"].is_null()) << what;
    EXPECT_TRUE(state["errors"].empty()) << what << ": " << state["errors"].dump();
}

// Plays the level the pregame popup shows through to its level-complete popup and closes that; a pregame tutorial
// is followed first.
const std::string kWinFromPregame =
    "follow\nwait 2\ntap Play\nuntil screen GameField\nautoplay\nuntil screen LevelComplete\nwait 1\nstate\n"
    "tap Continue\nwait 3\nstate\n";

// Levels 8 and 9 of this folder are won by the bot; 9 is the last level of the numbered run.
TEST(LevelLoopTest, AWinPaysItsRewardsAndTheNextLevelFollows) {
    const std::vector<Json> states = States(
        Play(Player(R"("LastMatch2Level": 8, "Coins": 100, "Crystals": 10, "PreLevelBooster1": 2)") +
                 "until button Play\ntap Play\nwait 2\ntap Rocket\n" + kWinFromPregame + "tap Play\nwait 2\nstate\n",
             "paths"));
    ASSERT_EQ(states.size(), 3u);

    const Json& won = states[0];
    EXPECT_EQ(won["screens"].back(), "LevelComplete");
    EXPECT_TRUE(Has(won["texts"], "30") && Has(won["texts"], "2")) << "the level's rewards: " << won["texts"].dump();
    ASSERT_EQ(Events(won, "level_end").size(), 1u);
    EXPECT_EQ(Events(won, "level_end")[0]["level_number"], 8);
    EXPECT_EQ(Events(won, "level_end")[0]["result"], "win");
    EXPECT_EQ(Events(won, "Level_Complete_8").size(), 1u);

    const Json& lobby = states[1];
    ExpectWorkingLobby(lobby, "after the win");
    EXPECT_EQ(lobby["lives"], 5) << "the first move's life comes back with the win";
    EXPECT_EQ(lobby["record"]["Coins"], 130);
    EXPECT_EQ(lobby["record"]["Crystals"], 12);
    EXPECT_EQ(lobby["record"]["PreLevelBooster1"], 1) << "the rocket chosen is spent";
    EXPECT_EQ(lobby["record"]["LastMatch2Level"], 9);
    EXPECT_TRUE(Has(lobby["texts"], "9"));
    EXPECT_TRUE(Has(states[2]["texts"], "Level 9")) << "the next level's pregame";
}

TEST(LevelLoopTest, PastTheLastLevelStagesGoOnWithoutEnd) {
    struct Case {
        const char* what;
        std::string fields;
        const char* title;  // the pregame's before the win
        int played;         // the level it plays
        int stage;          // the stage after it
    };
    // A hundred and twenty levels ship; from the last on, stages count and each plays a level of the content.
    const Case cases[] = {
        {"the last level of the run", R"("LastMatch2Level": 119)", "Level 119", 119, 2},
        {"a stage far beyond the shipped levels",
         R"("LastMatch2Level": 135, "LastEocMatch2Level": 9, "EocMatch2LevelsCompleted": 4)", "Stage 4", 9, 5},
    };
    for (const Case& c : cases) {
        const std::vector<Json> states =
            States(Play(Player(c.fields) + "until button Play\ntap Play\nwait 2\nstate\n" + kWinFromPregame +
                            "tap Play\nwait 2\nstate\nfollow\nwait 2\ntap Play\nuntil screen GameField\nwait 1\n"
                            "state\n",
                        "paths"));
        ASSERT_EQ(states.size(), 5u) << c.what;
        EXPECT_TRUE(Has(states[0]["texts"], c.title)) << c.what << ": " << states[0]["texts"].dump();
        EXPECT_EQ(Events(states[1], "level_end")[0]["level_number"], c.played) << c.what;
        const Json& lobby = states[2];
        ExpectWorkingLobby(lobby, c.what);
        EXPECT_EQ(lobby["record"]["LastMatch2Level"], 120) << c.what;
        EXPECT_EQ(lobby["record"]["EocMatch2LevelsCompleted"], c.stage) << c.what;
        const std::string stage = std::to_string(c.stage);
        EXPECT_TRUE(Has(lobby["texts"], "Stage\n" + stage)) << c.what << ": " << lobby["texts"].dump();
        EXPECT_TRUE(Has(states[3]["texts"], "Stage " + stage)) << c.what << ": " << states[3]["texts"].dump();
        // The next stage plays the level the win chose for it.
        const Json& next = states[4];
        ASSERT_TRUE(next["level"].is_object()) << c.what;
        EXPECT_EQ(next["level"]["number"], lobby["record"]["LastEocMatch2Level"]) << c.what;
        EXPECT_TRUE(next["errors"].empty()) << c.what << ": " << next["errors"].dump();
    }
}

TEST(LevelLoopTest, AStageWhoseLevelTheContentLacksPlaysItsLastLevel) {
    // A record from content with more levels: its stage names level 124, which this content does not have.
    const std::vector<Json> states =
        States(Play(Player(R"("LastMatch2Level": 122, "LastEocMatch2Level": 124, "EocMatch2LevelsCompleted": 3)") +
                        "until button Play\ntap Play\nwait 2\nstate\ntap Play\nuntil screen GameField\nwait 1\n"
                        "state\n",
                    ""));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(Has(states[0]["texts"], "Stage 3")) << states[0]["texts"].dump();
    ASSERT_TRUE(states[1]["level"].is_object());
    EXPECT_EQ(states[1]["level"]["number"], 120);
    EXPECT_TRUE(states[1]["errors"].empty()) << states[1]["errors"].dump();
}

TEST(LevelLoopTest, LeavingALevelTakesALifeOnlyAfterItsFirstMove) {
    // Level 9 of this folder has a pair of reds in its top-left corner for a first move.
    struct Case {
        const char* what;
        const char* moves;  // what the player does before leaving
        const char* leave;  // how the level is left
        int lives;
    };
    const Case cases[] = {
        {"before the first move", "", "", 5},
        {"after it, through the quit popup", "tap-cell 0 0\nwait 2\n", "until screen QuitMatch2\nwait 1\ntap Leave\n",
         4},
    };
    for (const Case& c : cases) {
        const std::vector<Json> states = States(Play(Player(R"("LastMatch2Level": 9)") + "level 9\nwait 1\n" + c.moves +
                                                         "tap SettingsButton\nwait 1\ntap Exit\n" + c.leave +
                                                         "wait 3\nstate\ntap Play\nwait 2\nstate\n",
                                                     "settings"));
        ASSERT_EQ(states.size(), 2u) << c.what;
        ExpectWorkingLobby(states[0], c.what);
        EXPECT_EQ(states[0]["lives"], c.lives) << c.what;
        EXPECT_TRUE(Events(states[0], "level_end").empty()) << c.what << ": a level left is neither won nor lost";
        EXPECT_EQ(states[1]["screens"], Json::array({"Game", "Pregame"})) << c.what;
    }
}

// Level 5 of this folder runs out of moves on every play; its pregame popup first shows the rocket.
const std::string kOutOfMoves = Player(R"("LastMatch2Level": 5, "Crystals": 120)") + "level 5\nautoplay\n";

TEST(LevelLoopTest, OutOfMovesGoesOnForAnAdvertisementOnceAndForCrystalsOrIsGivenUp) {
    const std::vector<Json> states =
        States(Play(kOutOfMoves + "until screen OutOfMoves\nwait 1\nstate\n"
                                  "tap Ad\nwait 3\nstate\nwait 3\ntap Close\nwait 1\nautoplay\n"
                                  "until screen OutOfMoves\nwait 1\nstate\n"
                                  "tap Pay\nwait 3\nstate\nautoplay\n"
                                  "until screen OutOfMoves\nwait 1\ntap GiveUp\nwait 3\nstate\n"
                                  "tap Rocket\nwait 2\ntap Close\nwait 3\nstate\n",
                    "short"));
    ASSERT_EQ(states.size(), 6u);
    EXPECT_TRUE(Has(states[0]["buttons"], "Ad")) << states[0]["buttons"].dump();

    // The house advertisement shows over the running level, which has its moves already.
    const Json& byAd = states[1];
    EXPECT_EQ(byAd["screens"].back(), "GameField");
    EXPECT_TRUE(Has(byAd["texts"], "Advertisement"));
    EXPECT_EQ(byAd["level"]["moves"], 5);
    EXPECT_EQ(byAd["record"]["Crystals"], 120) << "the advertisement's moves are free";
    ASSERT_EQ(Events(byAd, "ad_click").size(), 1u);
    EXPECT_EQ(Events(byAd, "ad_click")[0]["source"], "OutMovesFree");

    const Json& again = states[2];
    EXPECT_TRUE(Has(again["buttons"], "Pay"));
    EXPECT_FALSE(Has(again["buttons"], "Ad")) << "one advertisement a level";

    const Json& byCrystals = states[3];
    EXPECT_EQ(byCrystals["level"]["moves"], 5);
    EXPECT_EQ(byCrystals["record"]["Crystals"], 70);
    ASSERT_EQ(Events(byCrystals, "goods_purchase_with_gems").size(), 1u);
    EXPECT_EQ(Events(byCrystals, "goods_purchase_with_gems")[0]["type"], "moves");

    // Giving up ends the level with its own number and moves, read before the level went.
    const Json& givenUp = states[4];
    EXPECT_EQ(givenUp["screens"], Json::array({"Game", "Pregame"}));
    ASSERT_EQ(Events(givenUp, "level_end").size(), 1u);
    const Json end = Events(givenUp, "level_end")[0];
    EXPECT_EQ(end["level_number"], 5);
    EXPECT_EQ(end["result"], "lose");
    EXPECT_GE(end["turn_count"].get<int>(), 12) << "two moves and two continues of five";
    EXPECT_EQ(Events(givenUp, "Level_Failed_5").size(), 1u);
    EXPECT_EQ(givenUp["lives"], 4) << "only the first move's life";
    ExpectWorkingLobby(states[5], "after giving up");
}

TEST(LevelLoopTest, OfflineTheAdvertisementIsOfferedButTakesNoPressUntilOnlineAgain) {
    // The connection goes before the out-of-moves popup has ever been made, so no change of it reaches the popup.
    const std::vector<Json> states = States(Play(Player(R"("LastMatch2Level": 5, "Crystals": 120)") +
                                                     "level 5\nonline off\nautoplay\nuntil screen OutOfMoves\nwait 1\n"
                                                     "state\nonline on\nuntil button Ad\nstate\n",
                                                 "short"));
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(Has(states[0]["texts"], "Watch for free")) << "shown";
    EXPECT_FALSE(Has(states[0]["buttons"], "Ad")) << "but not pressed offline";
    EXPECT_TRUE(Has(states[0]["buttons"], "Pay"));
    EXPECT_TRUE(Has(states[1]["buttons"], "Ad")) << states[1]["buttons"].dump();
}

// Level 9 of this folder is lost after its one move, a rocket on a board where no two pieces ever touch.
const std::string kLost = "level 9\ntap-cell 0 0\nuntil screen QuitMatch2\nwait 1\nstate\n";

TEST(LevelLoopTest, ALostLevelsQuitPopupClosesIntoALobbyThatPlays) {
    const std::vector<Json> states = States(Play(
        Player(R"("LastMatch2Level": 9)") + kLost + "tap Close\nwait 3\nstate\ntap Play\nwait 2\nstate\n", "lost"));
    ASSERT_EQ(states.size(), 3u);
    const Json& lost = states[0];
    EXPECT_EQ(lost["level"]["state"], "GameOver");
    EXPECT_TRUE(Has(lost["texts"], "Level failed"));
    EXPECT_TRUE(Has(lost["texts"], "-1")) << "the rocket's move took a life";
    ASSERT_EQ(Events(lost, "level_end").size(), 1u);
    EXPECT_EQ(Events(lost, "level_end")[0]["level_number"], 9);
    EXPECT_EQ(Events(lost, "level_end")[0]["result"], "lose");
    EXPECT_EQ(Events(lost, "Level_Failed_9").size(), 1u);
    // No level to go back to: the close leaves it as the leave button does.
    ExpectWorkingLobby(states[1], "after closing the quit popup");
    EXPECT_EQ(states[1]["lives"], 4);
    EXPECT_TRUE(states[1]["events"].empty()) << "the loss was told once";
    EXPECT_EQ(states[2]["screens"], Json::array({"Game", "Pregame"}));
}

TEST(LevelLoopTest, WithoutALifeTheReplayOffersARefillOverTheLevelWhichTheLobbyNeverCovers) {
    const std::vector<Json> states =
        States(Play(Player(R"("LastMatch2Level": 9, "Crystals": 60)") + "pref Lives 1\n" + kLost +
                        "tap Replay\nwait 2\nstate\ntap Close\nwait 2\nstate\n"
                        "tap Replay\nwait 2\ntap Refill\nwait 2\nstate\n"
                        "tap Replay\nwait 3\nstate\n",
                    "lost"));
    ASSERT_EQ(states.size(), 5u);
    EXPECT_EQ(states[0]["lives"], 0);
    const Json& offer = states[1];
    EXPECT_EQ(offer["screens"], Json::array({"Game", "GameField", "QuitMatch2", "MoreLives"}));
    EXPECT_TRUE(Has(offer["texts"], "Out of lives!"));
    // Closed, the offer leaves the quit popup over the level, and none of the lobby's controls.
    const Json& declined = states[2];
    EXPECT_EQ(declined["screens"], Json::array({"Game", "GameField", "QuitMatch2"}));
    EXPECT_FALSE(Has(declined["texts"], "Vans")) << "the lobby's controls over the level";
    const Json& refilled = states[3];
    EXPECT_EQ(refilled["lives"], 5);
    EXPECT_EQ(refilled["record"]["Crystals"], 10);
    EXPECT_EQ(Events(refilled, "goods_purchase_with_gems").size(), 1u);
    EXPECT_EQ(refilled["screens"].back(), "QuitMatch2");
    EXPECT_FALSE(Has(refilled["texts"], "Vans"));
    EXPECT_EQ(states[4]["screens"], Json::array({"Game", "Pregame"})) << "the replay, now with lives";
    EXPECT_TRUE(states[4]["level"].is_null());
}

TEST(LevelLoopTest, WithoutALifeTheLobbyWaitsForTheNextOne) {
    const std::vector<Json> states = States(Play(Player(R"("LastMatch2Level": 9)") + "pref Lives 0\n" +
                                                     "until button Play\nwait 2\ntap Play\nwait 2\nstate\n"
                                                     "tap Close\nwait 2\nstate\naway 1790\nwait 1\nstate\n"
                                                     "tap Play\nwait 2\nstate\n",
                                                 ""));
    ASSERT_EQ(states.size(), 4u);
    const Json& offer = states[0];
    EXPECT_EQ(offer["screens"], Json::array({"Game", "MoreLives"}));
    EXPECT_TRUE(Has(offer["texts"], "Out of lives!"));
    EXPECT_TRUE(HasPrefix(offer["texts"], "29:")) << "the next life's time: " << offer["texts"].dump();
    ExpectWorkingLobby(states[1], "the offer closed");
    EXPECT_EQ(states[1]["lives"], 0);
    // Half an hour away brings the next life; the lobby's play button then opens the pregame popup.
    EXPECT_EQ(states[2]["lives"], 1);
    ExpectWorkingLobby(states[2], "after the time away");
    EXPECT_EQ(states[3]["screens"], Json::array({"Game", "Pregame"}));
}

TEST(LevelLoopTest, InfiniteLivesAndFreeBoostersCountDownAndEndAlsoWhileTheGameIsAway) {
    // Ten minutes of infinite lives, five of a free hammer and twenty seconds of a free rocket.
    const std::string player = Player(R"("LastMatch2Level": 9, "LevelBooster1": 2, "InfinityHealth": true,)"
                                      R"( "InfinityLivesEndTime": "2027-03-01T10:10:00Z", "InfinityHammer": true,)"
                                      R"( "InfinityHammerEndTime": "2027-03-01T10:05:00Z", "InfinityRocket": true,)"
                                      R"( "InfinityRocketEndTime": "2027-03-01T10:00:20Z")") +
                               "pref Lives 2\n";
    const std::vector<Json> states =
        States(Play(player + "until button Play\nstate\ntap Play\nwait 2\n"
                             "tap ColorBomb\nwait 2\nstate\nwait 20\nstate\n"
                             "tap Play\nuntil level Playing\ntap-cell 0 0\nwait 2\nstate\n"
                             "tap SettingsButton\nwait 1\ntap Exit\nuntil screen QuitMatch2\n"
                             "wait 1\nstate\ntap Leave\nwait 3\nstate\n"
                             "away 600\nwait 2\nstate\nlevel 9\nwait 1\nstate\n",
                    "settings"));
    ASSERT_EQ(states.size(), 8u);
    EXPECT_TRUE(HasPrefix(states[0]["texts"], "00:09:")) << "the lobby counts the infinite lives down in hours";

    const Json& pregame = states[1];
    EXPECT_TRUE(HasPrefix(pregame["texts"], "00:")) << "the rocket's seconds: " << pregame["texts"].dump();
    EXPECT_TRUE(HasPrefix(pregame["texts"], "04:")) << "the hammer's minutes";
    const Json& rocketOver = states[2];
    EXPECT_FALSE(HasPrefix(rocketOver["texts"], "00:")) << rocketOver["texts"].dump();
    EXPECT_EQ(rocketOver["record"]["InfinityRocket"], false);

    const Json& playing = states[3];
    EXPECT_TRUE(Has(playing["texts"], "Free")) << "the hammer is free in the level";
    EXPECT_EQ(playing["lives"], 2) << "no life taken with infinite lives";
    // Leaving costs nothing, and the quit popup warns of no life.
    EXPECT_FALSE(Has(states[4]["texts"], "-1")) << states[4]["texts"].dump();
    EXPECT_TRUE(Has(states[4]["texts"], "No life is lost this time. Try the level again?"));
    ExpectWorkingLobby(states[5], "left with infinite lives");
    EXPECT_EQ(states[5]["lives"], 2);

    // Ten minutes away: both periods are over when the game comes back.
    const Json& back = states[6];
    ExpectWorkingLobby(back, "after the time away");
    EXPECT_FALSE(HasPrefix(back["texts"], "00:0")) << "no infinite lives' time: " << back["texts"].dump();
    EXPECT_TRUE(Has(back["texts"], "2")) << "the lives counted again";
    EXPECT_EQ(back["record"]["InfinityHealth"], false);
    EXPECT_EQ(back["record"]["InfinityHammer"], false);
    const Json& nextLevel = states[7];
    EXPECT_FALSE(Has(nextLevel["texts"], "Free")) << nextLevel["texts"].dump();
    EXPECT_TRUE(Has(nextLevel["texts"], "2")) << "the hammer's own count";
}

TEST(LevelLoopTest, ABoosterBoughtInALevelIsThereToUseAndTheLevelGoesOn) {
    // The saw unlocks at 6: on level 9 its button, with none left, offers a pack.
    const std::vector<Json> states = States(Play(Player(R"("LastMatch2Level": 9, "Crystals": 200)") +
                                                     "level 9\nwait 1\ntap Booster2\nwait 2\nstate\ntap Buy\nwait 3\n"
                                                     "state\n",
                                                 "settings"));
    ASSERT_EQ(states.size(), 2u);
    const Json& offer = states[0];
    EXPECT_EQ(offer["screens"].back(), "BuyBoosterts");
    for (const char* text : {"Saw", "x3", "130"}) EXPECT_TRUE(Has(offer["texts"], text)) << text;
    const Json& bought = states[1];
    EXPECT_EQ(bought["screens"], Json::array({"Game", "GameField"}));
    EXPECT_EQ(bought["level"]["state"], "Playing");
    EXPECT_EQ(bought["record"]["LevelBooster2"], 3);
    EXPECT_EQ(bought["record"]["Crystals"], 70);
    EXPECT_TRUE(Has(bought["buttons"], "Booster2"));
    EXPECT_FALSE(Has(bought["texts"], "Vans")) << "the lobby's controls over the level";
    EXPECT_TRUE(bought["errors"].empty()) << bought["errors"].dump();
}

// A purchase the player cannot pay for spends nothing and opens the shop; closing the shop leads back: to the popup,
// which stayed under it, or, for a booster pack whose popup gave way, to the level.
TEST(LevelLoopTest, APurchaseThePlayerCannotPayForOpensTheShopAndTheShopLeadsBack) {
    struct Case {
        const char* what;
        std::string folder, script;
        const char* button;  // the purchase's control
        const char* back;    // the screen on top once the shop has closed
    };
    const Case cases[] = {
        {"more moves", "short",
         Player(R"("LastMatch2Level": 5, "Crystals": 49)") + "level 5\nautoplay\nuntil screen OutOfMoves\nwait 1\n",
         "Pay", "OutOfMoves"},
        {"a refill", "",
         Player(R"("LastMatch2Level": 9, "Crystals": 49)") + "pref Lives 1\nuntil button Play\ntap Lives\nwait 2\n",
         "Refill", "MoreLives"},
        {"a booster pack", "settings",
         Player(R"("LastMatch2Level": 9, "Crystals": 129)") + "level 9\nwait 1\ntap Booster2\nwait 2\n", "Buy",
         "GameField"},
    };
    for (const Case& c : cases) {
        const std::vector<Json> states =
            States(Play(c.script + "state\ntap " + c.button + "\nwait 2\nstate\ntap Close\nwait 2\nstate\n", c.folder));
        ASSERT_EQ(states.size(), 3u) << c.what;
        EXPECT_EQ(states[1]["screens"].back(), "Shop") << c.what << ": " << states[1]["screens"].dump();
        EXPECT_EQ(states[1]["record"]["Crystals"], states[0]["record"]["Crystals"]) << c.what << ": nothing spent";
        EXPECT_EQ(states[2]["screens"].back(), c.back) << c.what << ": " << states[2]["screens"].dump();
    }
}

// Level 9 of this folder has one move, the pair in its corner; a press on the hammer while that move falls opens the
// offer of a pack, and the level runs out of moves under it.
TEST(LevelLoopTest, AnOfferOfBoostersOutlivesItsLevelAndStillSells) {
    const std::vector<Json> states = States(Play(Player(R"("LastMatch2Level": 9, "Crystals": 150)") +
                                                     "pref Lives 1\nlevel 9\nwait 1\ntap-cell 0 0\ntap Booster1\n"
                                                     "until screen OutOfMoves\nwait 1\ntap GiveUp\nwait 3\nstate\n"
                                                     "tap Close\nwait 2\nstate\ntap Buy\nwait 3\nstate\n",
                                                 "lastmove"));
    ASSERT_EQ(states.size(), 3u);
    // Given up without a life: the level has gone, the offer of lives stands over the offer of the hammer.
    const Json& givenUp = states[0];
    EXPECT_EQ(givenUp["screens"], Json::array({"Game", "BuyBoosterts", "MoreLives"}));
    ASSERT_EQ(Events(givenUp, "level_end").size(), 1u);
    EXPECT_EQ(Events(givenUp, "level_end")[0]["level_number"], 9) << "read before the level went";
    EXPECT_EQ(Events(givenUp, "level_end")[0]["turn_count"], 1);
    EXPECT_EQ(states[1]["screens"], Json::array({"Game", "BuyBoosterts"}));
    // The button that asked is gone with its level; the pack is sold all the same.
    const Json& bought = states[2];
    ExpectWorkingLobby(bought, "after buying from a level gone");
    EXPECT_EQ(bought["record"]["LevelBooster1"], 3);
    EXPECT_EQ(bought["record"]["Crystals"], 50);
}

}  // namespace
