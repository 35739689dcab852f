// The lobby as a player meets it: what the play button says, what a press on it does with and without lives, and
// that camera mode takes the controls away and brings them back.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::vector<Json> RunScript(const std::string& script) {
    RegisterGameTypes();
    // A fresh save folder of the harness's own, removed when it ends.
    playtest::Options options;
    options.now = "2027-03-01T10:00:00Z";
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    std::vector<Json> answers;
    {
        playtest::Harness harness(options);
        std::istringstream in(script);
        std::ostringstream out;
        harness.RunScript(in, out);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    }
    return answers;
}

bool Has(const Json& list, const std::string& item) {
    for (const auto& x : list) {
        if (x == item) return true;
    }
    return false;
}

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
    // Ten levels ship: level 10 is the last one, beyond it the end-of-content stages count.
    const Case cases[] = {
        {"a normal level", R"(, "LastMatch2Level": 7)", {"Level", "7"}},
        {"the last level counts as a stage", R"(, "LastMatch2Level": 10, "EocMatch2LevelsCompleted": 3)",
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

TEST(LobbyTest, PlayStartsALevelOnlyWithALifeOrInfiniteLives) {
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
        EXPECT_EQ(Has(state["screens"], "GameField"), c.starts) << c.what << ": " << state["screens"].dump();
        if (!c.starts) {
            // The press was answered and the lobby still takes presses.
            EXPECT_TRUE(Has(state["buttons"], "Play")) << c.what << ": " << state["buttons"].dump();
        }
    }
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
