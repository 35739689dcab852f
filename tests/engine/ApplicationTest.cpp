// The frame loop driven by synthetic window events: pausing on minimise, resuming, quitting, and taps after a resize.
#include "engine/app/Application.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/scene/Runtime.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

using namespace engine;

namespace {

// Lives outside the application, so it can still be read after the runtime and its components are
// destroyed, which is how the quit tests see "destroy".
std::vector<std::string> journal;

// Logs each callback it gets. A press is logged after "update" in the same call, so the journal
// shows both that a frame ran and what input that frame saw.
class LifeProbe : public Component {
    TILVARO_TYPE(LifeProbe, Component)
public:
    void Update() override {
        journal.push_back("update");
        if (Input::PointerPressedThisFrame()) {
            glm::vec2 p = Input::PointerPosition();
            journal.push_back("press " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
        }
    }
    void OnApplicationPause(bool paused) override { journal.push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal.push_back("quit"); }
    void OnDestroy() override { journal.push_back("destroy"); }
};
TILVARO_DEFINE_TYPE(LifeProbe)
void LifeProbe::Describe(TypeBuilder<LifeProbe>&) {}

// SDL copies the event into its queue, so a local is enough. The fields not set here stay zero.
void PushWindowEvent(uint8_t which, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    event.window.data1 = data1;
    event.window.data2 = data2;
    SDL_PushEvent(&event);
}

// Queues press and release together, so both wait for the same Step and the click falls within one
// frame.
void PushClick(int x, int y) {
    for (uint32_t type : {uint32_t(SDL_MOUSEBUTTONDOWN), uint32_t(SDL_MOUSEBUTTONUP)}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
}

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        journal.clear();
        RegisterInputTypes();
        Application::Options options;
        // With no window and no sound the tests need no display or audio device, and the window
        // events come from the helpers above.
        options.openWindow = false;
        options.openAudio = false;
        options.framesPerSecond = 0;
        ASSERT_TRUE(app.Open(options));
        // Throws away whatever opening the application put in SDL's queue, so that a test sees
        // just the events it pushes. A failed Open ends SetUp before this, and the runtime is not
        // asked for.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        app.GetRuntime().CreateEntity("probe")->AddComponent<LifeProbe>();
    }
    Application app;
};

TEST_F(ApplicationTest, ResumesOnceAtStartAndPausesWhileMinimised) {
    ASSERT_TRUE(app.Step());
    ASSERT_TRUE(app.Step());
    // The first "resume" comes after the first frame's update, and the second frame brings no
    // other.
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "resume", "update"}));

    journal.clear();
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The step that handles the minimise sends "pause" and runs no update.
    ASSERT_TRUE(app.Step());
    EXPECT_TRUE(app.Minimised());
    int64_t frames = app.FramesRun();
    // Still returns true: waiting while minimised is not a reason to end the loop.
    ASSERT_TRUE(app.Step());  // nothing comes: it waits, and runs no frame
    EXPECT_EQ(app.FramesRun(), frames);
    EXPECT_EQ(journal, (std::vector<std::string>{"pause"}));

    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_TRUE(app.Step());
    EXPECT_FALSE(app.Minimised());
    // Resume comes before the update of the same step, so a component knows it is active again
    // before its next frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "resume", "update"}));
    // The quarter second spent minimised is not part of the frame after it.
    EXPECT_LT(Time::UnscaledDeltaTime(), 0.05f);
}

TEST_F(ApplicationTest, TapRightAfterAResizeLandsInTheNewView) {
    ASSERT_TRUE(app.Step());
    journal.clear();
    // A wide window letterboxes the upright view: 720 x 960 in the middle of 1000 x 960.
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 960);
    // The resize is queued first, so the click has to be mapped with the new size. The side bars
    // are (1000 - 720) / 2 = 140 wide, which turns x 500 into 360; the height fits exactly, so y
    // stays 480.
    PushClick(500, 480);
    ASSERT_TRUE(app.Step());
    EXPECT_EQ(journal, (std::vector<std::string>{"update", "press 360,480"}));
}

// `cause` is a plain function pointer, so the lambdas given for it cannot capture and get the
// application as an argument. `name` becomes the end of the test's name and may hold only letters,
// digits and underscores.
struct QuitCase {
    const char* name;
    void (*cause)(Application&);
};

// Takes its SetUp from ApplicationTest, so each cause starts with an open application and a fresh
// probe.
class ApplicationQuitTest : public ApplicationTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(ApplicationQuitTest, SendsQuitThenDestroysTheRuntime) {
    ASSERT_TRUE(app.Step());
    journal.clear();
    GetParam().cause(app);
    // The step that sees the request runs no frame, as the missing "update" shows: it sends quit,
    // destroys the runtime and returns false.
    EXPECT_FALSE(app.Step());
    EXPECT_EQ(journal, (std::vector<std::string>{"quit", "destroy"}));
    EXPECT_FALSE(Runtime::Exists());
    // Another step after the end is allowed and again returns false, without a runtime to run.
    EXPECT_FALSE(app.Step());
}

// The signal cases raise a real signal in this process. The handler runs before std::raise
// returns, so the request is in place when Step is called. Without a handler installed, the
// default action would end the whole test program.
INSTANTIATE_TEST_SUITE_P(Causes, ApplicationQuitTest,
                         ::testing::Values(QuitCase{"WindowClosed",
                                                    [](Application&) { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }},
                                           QuitCase{"QuitEvent",
                                                    [](Application&) {
                                                        SDL_Event event{};
                                                        event.type = SDL_QUIT;
                                                        SDL_PushEvent(&event);
                                                    }},
                                           QuitCase{"Sigterm", [](Application&) { std::raise(SIGTERM); }},
                                           QuitCase{"Sigint", [](Application&) { std::raise(SIGINT); }},
                                           QuitCase{"GameAsks", [](Application& a) { a.GetRuntime().RequestQuit(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses only static functions, with no Application opened first.
TEST(ApplicationServicesTest, ClipboardRoundTripsWithoutAWindowAndDataFolderIsNamed) {
    std::string home = ::testing::TempDir() + "data-home";
    // The folder is looked up under this variable, so the test names its own place. It is set for
    // the whole process and therefore removed at the end.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    Application::SetClipboard("player-42");
    EXPECT_EQ(Application::Clipboard(), "player-42");
    std::string folder = Application::UserDataFolder();
    // The trailing slash is part of the result, so a file name can be appended directly.
    EXPECT_EQ(folder, home + "/Quenmar/Tilvaro/");
    unsetenv("XDG_DATA_HOME");
}

}  // namespace
