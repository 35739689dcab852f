// A script session of the real game: it boots, signs the player in, reaches the lobby, and the state answer shows
// the lobby's screen, its controls, its texts and the record in memory; taps go through hit testing.
#include "playtest/Harness.h"

#include "game/GameTypes.h"
#include "game/boot/GameStart.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

std::vector<Json> RunScript(const std::string& script, const std::string& data) {
    RegisterGameTypes();
    playtest::Options options;
    options.data = data;
    options.now = "2027-03-01T10:00:00Z";
    options.boot = [](engine::Runtime& runtime, platform::Platform& platform) { StartGame(runtime, platform); };
    playtest::Harness harness(options);
    std::istringstream in(script);
    std::ostringstream out;
    harness.RunScript(in, out);
    std::vector<Json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(Json::parse(line));
    return answers;
}

bool Has(const Json& list, const std::string& item) {
    for (const auto& x : list) {
        if (x == item) return true;
    }
    return false;
}

TEST(GameSessionTest, LobbyIsReachedWithTheSignedInRecord) {
    std::string data = ::testing::TempDir() + "tilvaro-session-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    auto answers = RunScript("state\nuntil screen Game\nuntil button Play\nstate\ntap Nope\ntap Play\n", data);
    ASSERT_EQ(answers.size(), 6u);
    // Before the lobby there is no record to show, never a default one.
    EXPECT_TRUE(answers[0]["record"].is_null());
    EXPECT_FALSE(Has(answers[0]["screens"], "Game"));

    ASSERT_TRUE(answers[1]["ok"]) << answers[1].dump();
    ASSERT_TRUE(answers[2]["ok"]) << answers[2].dump();
    const Json& lobby = answers[3];
    EXPECT_EQ(lobby["screens"].back(), "Game");
    EXPECT_TRUE(Has(lobby["buttons"], "Play")) << lobby["buttons"].dump();
    EXPECT_TRUE(Has(lobby["buttons"], "Plus")) << lobby["buttons"].dump();
    EXPECT_TRUE(Has(lobby["buttons"], "Vans")) << lobby["buttons"].dump();
    EXPECT_TRUE(Has(lobby["texts"], "Level")) << lobby["texts"].dump();
    EXPECT_TRUE(Has(lobby["texts"], "1")) << lobby["texts"].dump();
    ASSERT_TRUE(lobby["record"].is_object());
    EXPECT_EQ(lobby["record"]["LastMatch2Level"], 1);
    EXPECT_FALSE(lobby["record"]["UserId"].get<std::string>().empty());
    EXPECT_EQ(answers[4]["ok"], false);
    EXPECT_EQ(answers[4]["error"], "no control Nope");
    EXPECT_TRUE(answers[5]["ok"]) << answers[5].dump();

    // A relaunch on the same save folder signs the same player in.
    auto again = RunScript("until screen Game\nstate\n", data);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]["record"]["UserId"], lobby["record"]["UserId"]);
    std::filesystem::remove_all(data);
}

}  // namespace
