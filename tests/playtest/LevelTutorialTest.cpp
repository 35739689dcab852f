// A level's tutorial met by a quick player: pressing the booster a window points at while the window is still
// coming in neither arms the booster unseen nor skips the step, so the next press goes on with the tutorial.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

bool Shows(const Json& state, const std::string& text) {
    const Json& texts = state["texts"];
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST(LevelTutorialTest, APressBeforeTheBoosterWindowIsReadyIsIgnoredAndTheNextGoesOn) {
    RegisterGameTypes();
    playtest::Options options;
    options.now = "2027-03-01T10:00:00Z";
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    playtest::Harness harness(options);
    auto run = [&](const std::string& line) { return Json::parse(harness.Execute(line)); };
    const std::string pickUp = "This is the hammer. Tap it to pick it up.";
    ASSERT_TRUE(
        run(R"(put users/me {"LastMatch2Level": 3, "TutorialComplete": true, "TutorialStagesCompleted": 4})")["ok"]);
    ASSERT_TRUE(run("until button Play")["ok"]);
    ASSERT_TRUE(run("tap Play")["ok"]);
    // The pregame popup's own play button starts the level.
    ASSERT_TRUE(run("until screen Pregame")["ok"]);
    run("wait 1");
    ASSERT_TRUE(run("tap Play")["ok"]);
    // The hammer's window comes in: pressed while it still does, before it is ready.
    Json state;
    for (int i = 0; i < 200 && !Shows(state = run("state"), pickUp); ++i) run("wait 0.05");
    ASSERT_TRUE(Shows(state, pickUp));
    run("wait 0.25");
    ASSERT_EQ(run("state")["level"]["state"], "SwitchTutorial");
    ASSERT_TRUE(run("tap Booster1")["ok"]);
    run("wait 2");
    state = run("state");
    EXPECT_EQ(state["level"]["state"], "Tutorial");
    EXPECT_TRUE(Shows(state, pickUp)) << state["texts"].dump();
    // The window ready, the press picks the hammer up and the next step asks for a cone.
    ASSERT_TRUE(run("tap Booster1")["ok"]);
    run("wait 2");
    state = run("state");
    EXPECT_TRUE(Shows(state, "Now tap a cone. The hammer smashes any one piece.")) << state["texts"].dump();
    harness.Quit();
}

}  // namespace
