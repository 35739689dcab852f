// A script session of the playtest harness against a small game that reports what it receives.
#include "platform/Platform.h"
#include "playtest/Harness.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace engine;

namespace {

// Says through the error log what a player's input did, and beeps on each press.
class Reporter : public Component {
    TILVARO_TYPE(Reporter, Component)
public:
    // Borrowed, not owned: the test's unique_ptr holds the clip and is declared before the
    // harness, so it is destroyed after it.
    AudioClip* beep = nullptr;
    DateTime pausedAt;
    void Update() override {
        if (Input::PointerPressedThisFrame()) {
            glm::vec2 p = Input::PointerPosition();
            Log::Error("press {},{}", p.x, p.y);
            GetComponent<AudioSource>()->PlayOneShot(beep);
        }
        if (Input::PointerReleasedThisFrame()) {
            glm::vec2 p = Input::PointerPosition();
            Log::Error("release {},{}", p.x, p.y);
        }
        if (!Input::Text().empty()) Log::Error("text {}", Input::Text());
    }
    // Logs the seconds between a pause and the resume that follows. The tick check keeps a resume
    // with no recorded pause from logging a meaningless span.
    void OnApplicationPause(bool paused) override {
        if (paused)
            pausedAt = DateTime::UtcNow();
        else if (pausedAt.Ticks() > 0)
            Log::Error("away {}", (DateTime::UtcNow() - pausedAt).TotalSeconds());
    }
    void OnApplicationQuit() override { quits++; }
    // Static so that the test can read the count without a pointer to the component. It carries
    // over between sessions in one process, so a test resets it first.
    static inline int quits = 0;
};
TILVARO_DEFINE_TYPE(Reporter)
void Reporter::Describe(TypeBuilder<Reporter>&) {}

TEST(PlaytestTest, ScriptSessionAnswersEachLineAndFailsOnABadCommand) {
    // The error log is shared by the whole process, and the exact list expected below would fail
    // if earlier entries were still in it.
    Log::ClearErrors();
    Reporter::quits = 0;
    std::unique_ptr<AudioClip> beep = AudioClip::Load(std::string(TILVARO_TEST_DATA) + "/tone.ogg");
    ASSERT_NE(beep, nullptr);
    playtest::Options options;
    options.now = "2027-03-01T10:00:00Z";
    options.width = 1000;  // the upright view sits 140 pixels in from the left
    options.height = 960;
    // The callback keeps a reference to the local clip pointer, so it must run while this test's
    // scope is alive. The AudioSource is added because Reporter fetches it on each press without a
    // null check.
    options.boot = [&beep](Runtime& runtime, platform::Platform&) {
        Entity* e = runtime.CreateEntity("reporter");
        e->AddComponent<AudioSource>();
        e->AddComponent<Reporter>()->beep = beep.get();
    };
    playtest::Harness harness(options);
    EXPECT_FALSE(harness.Booted());

    std::istringstream script(
        "wait 0.5\n"
        "tap-at 500 480\n"
        "drag 140 0 240 100\n"
        "type héllo there\n"
        "state\n"
        "away 90\n"
        "state\n"
        "jump 3\n"
        "wait soon\n"
        "wait 1\n");
    std::ostringstream out;
    int status = harness.RunScript(script, out);
    EXPECT_EQ(status, 1);
    // The quit has already been delivered when RunScript returns, while the harness still exists.
    EXPECT_EQ(Reporter::quits, 1);

    std::vector<nlohmann::json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 10u);
    // Answers are indexed by script line from 0. Index 9 is the wait after the two bad commands,
    // so a failure raises the exit status but does not end the session.
    for (size_t i : {0, 1, 2, 3, 4, 5, 6, 9}) EXPECT_TRUE(answers[i]["ok"]) << i << ": " << answers[i].dump();
    EXPECT_FALSE(answers[7]["ok"]);
    EXPECT_NE(answers[7]["error"].get<std::string>().find("jump"), std::string::npos);
    EXPECT_FALSE(answers[8]["ok"]);

    // Pointer positions arrive relative to the view: x 500 becomes 500 - 140 = 360, and the drag
    // from 140,0 to 240,100 becomes 0,0 to 100,100. The accented letter checks that UTF-8 text
    // arrives whole.
    EXPECT_EQ(answers[4]["errors"],
              (nlohmann::json{"press 360,480", "release 360,480", "press 0,0", "release 100,100", "text héllo there"}));
    // One beep for the tap and one for the drag, named after the clip's file without its
    // extension.
    EXPECT_EQ(answers[4]["sounds"], (nlohmann::json{"tone", "tone"}));
    // Sounds are those since the last state; errors are all so far.
    EXPECT_EQ(answers[6]["sounds"], nlohmann::json::array());
    EXPECT_EQ(answers[6]["errors"].back(), "away 90");
    Log::ClearErrors();
}

TEST(PlaytestTest, OptionsAreReadOrRefusedWithTheReason) {
    // One command line without the program name, whether it should parse, and a fragment its error
    // must contain.
    struct Case {
        std::vector<const char*> args;
        bool ok;
        const char* errorPart;
    };
    for (const Case& c : {Case{{"--seed", "7", "--size", "720x1280", "script"}, true, ""},
                          Case{{"--size", "720by1280", "script"}, false, "--size"},
                          Case{{"--now", "yesterday", "script"}, false, "--now"},
                          Case{{"--seed", "7x", "script"}, false, "--seed"}, Case{{"--data"}, false, "needs a value"},
                          Case{{"--frobnicate", "script"}, false, "unknown argument"}, Case{{}, false, "no command"}}) {
        // Parsing gets a conventional argv, so the program name takes slot 0 and even the empty
        // case has argc 1.
        std::vector<char*> argv{const_cast<char*>("playtest")};
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        playtest::Options options;
        std::string command, error;
        bool ok = playtest::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, command, error);
        EXPECT_EQ(ok, c.ok) << error;
        // An empty fragment is found at position 0 of any string, so for the accepted case this
        // check always passes.
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        if (ok) {
            EXPECT_EQ(options.seed, 7u);
            EXPECT_EQ(options.width, 720);
            EXPECT_EQ(options.height, 1280);
            EXPECT_EQ(command, "script");
        }
    }
}

}  // namespace
