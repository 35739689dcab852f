// The first-run story as a new player meets it: played by taps from an empty save to a free lobby, with the name
// in Juniper's lines and the walls and the kitchen bought; left at any point and started again, it always ends
// finished; a resumed stage keeps the coins it starts from; and with the story's cutscenes off the player still
// starts on a van.
#include "GameScript.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

std::string Folder(const std::string& name) {
    std::string folder = ::testing::TempDir() + "tilvaro-story-" + name + "-" + std::to_string(getpid());
    std::filesystem::remove_all(folder);
    return folder;
}

// One run of the game on a save folder, driven line by line; every text it showed on the way is kept.
class Game {
public:
    explicit Game(const std::string& data, const std::string& content = "")
        : harness_(std::make_unique<playtest::Harness>(scenario::GameOptions(data, content))) {}

    Json Do(const std::string& line) {
        Json answer = Json::parse(harness_->Execute(line));
        if (answer.contains("texts"))
            for (const auto& text : answer["texts"]) seen.push_back(text.get<std::string>());
        return answer;
    }
    Json State() { return Do("state"); }

    // Taps on through Juniper's lines until `control` can be pressed; the state then.
    Json LinesUntil(const std::string& control) {
        for (int i = 0; i < 300; ++i) {
            Json state = State();
            if (Has(state["buttons"], control)) return state;
            if (Has(state["buttons"], "SkipAction")) Do("tap SkipAction");
            Do("wait 0.4");
        }
        ADD_FAILURE() << control << " never came: " << State().dump();
        return State();
    }
    void Tap(const std::string& control) {
        LinesUntil(control);
        const Json done = Do("tap \"" + control + "\"");
        EXPECT_TRUE(done["ok"]) << control << ": " << done.dump();
        Do("wait 0.4");
    }

    // Plays the rest of the story as a player who does what it shows, until the lobby is free.
    bool FinishStory() {
        for (int i = 0; i < 600; ++i) {
            Json state = State();
            const Json& buttons = state["buttons"];
            if (Free(state)) return true;
            const Json& level = state["level"];
            if (level.is_object() && (level["state"] == "Playing" || level["state"] == "Tutorial")) {
                Do("autoplay");
                continue;
            }
            if (Has(buttons, "Field") && !Has(buttons, "Apply")) {
                Do("tap Field");
                Do("type Robin");
            } else if (Has(buttons, "Apply")) {
                Do("tap Apply");
            } else if (!Do("follow")["followed"].get<bool>()) {
                for (const char* next : {"Continue", "Accept", "Play", "SkipAction"}) {
                    if (!Has(buttons, next)) continue;
                    Do(std::string("tap ") + next);
                    break;
                }
            }
            Do("wait 0.4");
        }
        return false;
    }

    // The story over and nothing over the lobby.
    static bool Free(const Json& state) {
        return state["record"].is_object() && state["record"]["TutorialStagesCompleted"] == 4 &&
               state["screens"] == Json::array({"Game"}) && Has(state["buttons"], "Play") && state["level"].is_null();
    }

    std::vector<std::string> seen;

private:
    std::unique_ptr<playtest::Harness> harness_;
};

// Which looks of each part the van's save holds as bought, part by part.
std::vector<std::vector<bool>> BoughtLooks(Game& game) {
    const Json answer = game.Do("get users/me/VanSaves/RetroVan");
    std::vector<std::vector<bool>> parts;
    if (!answer["value"].is_object()) return parts;
    const Json save = Json::parse(answer["value"]["save"].get<std::string>());
    for (const auto& part : save["InteriorsList"]) {
        parts.emplace_back();
        for (const auto& look : part["VanObjects"]) parts.back().push_back(look["WasBought"].get<bool>());
    }
    return parts;
}

// The first run by taps, step by step: the steps from `from` up to `to`.
void PlayFirstRun(Game& game, size_t from = 0, size_t to = SIZE_MAX) {
    const std::vector<std::function<void()>> steps = {
        [&] { game.Tap("SkipAction"); },
        [&] { game.Tap("Field"); },
        [&] {
            game.Do("type Robin");
            game.Tap("Apply");
        },
        [&] { game.Tap("Walls"); },
        [&] { game.Tap("Walls"); },
        [&] { game.Tap("Look 2"); },
        [&] { game.Tap("Buy"); },
        [&] { game.Tap("Play"); },
        [&] {
            game.Do("until screen Pregame");
            game.Tap("Play");
            game.Do("until level Tutorial");
        },
        [&] { EXPECT_EQ(game.Do("autoplay")["result"], "won"); },
        [&] { game.Tap("Continue"); },
        [&] { game.Tap("Kitchen"); },
        [&] { game.Tap("Kitchen"); },
        [&] { game.Tap("Look 1"); },
        [&] { game.Tap("Buy"); },
    };
    for (size_t i = from; i < steps.size() && i < to; ++i) steps[i]();
}

TEST(TutorialTest, ANewPlayerIsToldTheStoryAndLedByTapsToAFreeLobby) {
    const std::string data = Folder("first-run");
    {
        // The library gives the walls and the kitchen scenes of their own: the story tells of its purchases
        // itself, and neither may play over it or after it.
        Game game(data, TILVARO_TEST_DATA "/../../playtest/cutscenes");
        // Each stage is stored as it is reached: the first purchase with the coins for it, the first level, the
        // kitchen, the end.
        auto stored = [&game] { return game.Do("get users/me")["value"]; };
        PlayFirstRun(game, 0, 4);
        EXPECT_EQ(stored()["TutorialStagesCompleted"], 1);
        EXPECT_EQ(stored()["Coins"], 210);
        PlayFirstRun(game, 4, 7);
        EXPECT_EQ(stored()["TutorialStagesCompleted"], 2);
        EXPECT_EQ(stored()["Coins"], 60);
        PlayFirstRun(game, 7, 12);
        EXPECT_EQ(stored()["TutorialStagesCompleted"], 3);
        // The kitchen's tray, made at the walls' purchase, keeps the player until the kitchen is bought.
        PlayFirstRun(game, 12, 14);
        game.Do("until button Buy");
        EXPECT_EQ(game.Do("tap Close")["error"], "no control Close");
        PlayFirstRun(game, 14);
        const Json lobby = game.LinesUntil("Camera");
        EXPECT_EQ(stored()["TutorialStagesCompleted"], 4);
        EXPECT_TRUE(Game::Free(lobby)) << lobby.dump();
        EXPECT_EQ(lobby["errors"], Json::array());
        for (const char* control : {"Play", "Vans", "Settings", "Bed"})
            EXPECT_TRUE(Has(lobby["buttons"], control)) << control << ": " << lobby["buttons"].dump();

        // The name given is the one Juniper says, and the record's.
        EXPECT_TRUE(Has(Json(game.seen), "Welcome aboard, Robin! Let's bring her round."));
        // Once the camera is back from the kitchen the lobby is still free: no scene of the kitchen's own came.
        game.Do("wait 4");
        const Json later = game.State();
        EXPECT_TRUE(Game::Free(later)) << later["screens"].dump();
        EXPECT_FALSE(Has(Json(game.seen), "Back again!"));
        EXPECT_EQ(lobby["record"]["Name"], "Robin");
        EXPECT_EQ(lobby["record"]["LastMatch2Level"], 2);
        // Walls in their second look and the kitchen in its first, nothing else.
        const auto parts = BoughtLooks(game);
        ASSERT_EQ(parts.size(), 8u);
        EXPECT_EQ(parts[0], (std::vector<bool>{false, true, false}));
        EXPECT_EQ(parts[1], (std::vector<bool>{true, false, false}));
        for (size_t i = 2; i < parts.size(); ++i) EXPECT_EQ(parts[i], (std::vector<bool>{false, false, false})) << i;
        // Once the story is over, the tray may be closed again.
        game.Tap("Bed");
        game.Tap("Bed");
        game.Do("until button Buy");
        EXPECT_TRUE(Has(game.State()["buttons"], "Close"));
    }
    // Started again, the lobby is free at once.
    Game again(data);
    again.Do("until button Play");
    EXPECT_TRUE(Game::Free(again.State()));
    std::filesystem::remove_all(data);
}

TEST(TutorialTest, LeavingTheFirstRunAtAnyPointAndComingBackEndsTheStoryFinished) {
    struct Case {
        const char* where;
        size_t steps;  // of the first run, before the game is left
    };
    const Case cases[] = {
        {"in the first lines", 1},     {"at the name", 2},
        {"at the walls' tag", 3},      {"with a look on the van", 6},
        {"right after the walls", 7},  {"in the first level", 9},
        {"at the level's result", 10}, {"in the kitchen's tray", 14},
    };
    for (const Case& c : cases) {
        const std::string data = Folder("leave");
        {
            Game first(data);
            PlayFirstRun(first, 0, c.steps);
        }
        Game back(data);
        EXPECT_TRUE(back.FinishStory()) << c.where << ": " << back.State().dump();
        const Json lobby = back.State();
        EXPECT_EQ(lobby["errors"], Json::array()) << c.where;
        // Two parts bought whatever the way: the walls and the kitchen, or the next part a resumed stage led to.
        int bought = 0;
        for (const auto& part : BoughtLooks(back))
            for (bool look : part) bought += look;
        EXPECT_EQ(bought, 2) << c.where;
        std::filesystem::remove_all(data);
    }
}

TEST(TutorialTest, AResumedStageStoresTheCoinsItStartsFrom) {
    struct Case {
        int stage;
        int coins;
    };
    for (const Case c : {Case{1, 210}, Case{3, 400}}) {
        // The record held a few coins; the stage starts from its own amount, kept in the document too.
        const std::string put =
            R"(put users/me {"TutorialStagesCompleted": )" + std::to_string(c.stage) + R"(, "Coins": 35})" + "\n";
        auto answers = scenario::RunScript(put + "until button SkipAction\nwait 3\nget users/me\nstate\n");
        const Json& stored = answers[answers.size() - 2];
        ASSERT_TRUE(stored["ok"]) << stored.dump();
        EXPECT_EQ(stored["value"]["Coins"], c.coins) << c.stage;
        EXPECT_EQ(answers.back()["record"]["Coins"], c.coins) << c.stage;
    }
}

// A run started again at the kitchen's stage: its tray waits for the purchase, as in an unbroken first run; closed
// under the window that points at the price, it would leave the story waiting for a button no longer there.
TEST(TutorialTest, AResumedKitchenStageKeepsItsTrayOpenUntilTheKitchenIsBought) {
    const std::string data = Folder("kitchen");
    Game game(data);
    game.Do(R"(put users/me {"TutorialStagesCompleted": 3, "LastMatch2Level": 2})");
    game.Tap("Kitchen");
    game.Tap("Kitchen");
    game.Tap("Look 1");
    game.Do("wait 1");
    game.Do("tap \"Look 3\"");
    game.Do("wait 1");
    game.Do("tap Close");
    game.Do("wait 1");
    EXPECT_TRUE(Has(game.State()["screens"], "Customization"));
    EXPECT_TRUE(game.FinishStory()) << game.State().dump();
    std::filesystem::remove_all(data);
}

// While the story waits on the first level, the player wanders off and buys another look of the walls: no window of
// the story asked for it, so the lobby comes back after it as after any purchase, and the story goes on.
TEST(TutorialTest, APurchaseTheStoryDidNotAskForBringsTheLobbyBack) {
    const std::string data = Folder("wander");
    Game game(data);
    // The first run up to the first level's pregame, the walls bought on the way.
    PlayFirstRun(game, 0, 8);
    game.Do("until screen Pregame");
    game.Do(R"(put users/me {"Coins": 5000})");
    game.Tap("Close");
    game.Tap("Walls");
    game.Tap("Look 3");
    game.Tap("Buy");
    game.Do("wait 3");
    const Json lobby = game.State();
    EXPECT_TRUE(Has(lobby["buttons"], "Play")) << lobby.dump();
    EXPECT_TRUE(game.FinishStory()) << game.State().dump();
    std::filesystem::remove_all(data);
}

TEST(TutorialTest, WithTheStoryOffANewPlayerStillStartsOnTheFirstVan) {
    auto answers = scenario::RunScript("pref AreCutscenesDisabled 1\nuntil button Play\nuntil button Walls\nstate\n");
    const Json& lobby = answers.back();
    ASSERT_TRUE(lobby["ok"]) << lobby.dump();
    EXPECT_TRUE(Game::Free(lobby)) << lobby.dump();
    EXPECT_TRUE(Has(lobby["buttons"], "Walls")) << lobby["buttons"].dump();
    EXPECT_EQ(lobby["errors"], Json::array());
}

}  // namespace
