// Input: queued events become the frame's at the start of its input phase, in the order they came.
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

PointerEvent Pointer(int id, PointerPhase phase, float x, float y) { return {id, phase, {x, y}}; }

class InputTest : public ::testing::Test {
protected:
    // Input is static and shared by every test in the program, so it is cleared on both sides of
    // each.
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, QueuedEventsWaitForBeginFrameAndLastOneFrame) {
    Input::QueuePointer(Pointer(0, PointerPhase::Down, 10, 20));
    Input::QueueText("a");
    Input::QueueWheel(1);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerEvents().empty());

    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));
    EXPECT_EQ(Input::Text(), "a");
    EXPECT_EQ(Input::WheelDelta(), 1);

    // Queued during the frame: not seen until the next one.
    Input::QueuePointer(Pointer(0, PointerPhase::Move, 30, 40));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10, 20));

    // Text, wheel and the press belong to one frame and are gone at the next. That the pointer is
    // held is a state, and it stays until a release arrives.
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(30, 40));
    EXPECT_EQ(Input::Text(), "");
    EXPECT_EQ(Input::WheelDelta(), 0);
    ASSERT_EQ(Input::PointerEvents().size(), 1u);

    // Nothing was queued, so the event list is empty, yet the pointer is still held from the press
    // two frames ago.
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_TRUE(Input::PointerHeld());
}

// A tap shorter than a frame must not get lost: pressed and released are both true while held is
// already false. Code that looks only at held would miss it. The position is that of the last
// event, the release.
TEST_F(InputTest, TapWithinOneFrameIsPressedAndReleasedInOrder) {
    Input::QueuePointer(Pointer(0, PointerPhase::Down, 5, 5));
    Input::QueuePointer(Pointer(0, PointerPhase::Up, 6, 7));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(6, 7));
    ASSERT_EQ(Input::PointerEvents().size(), 2u);
    EXPECT_EQ(Input::PointerEvents()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Input::PointerEvents()[1].phase, PointerPhase::Up);
}

TEST_F(InputTest, SecondFingerNeitherMovesNorReleasesThePrimaryPointer) {
    // The first finger down becomes the primary pointer. The second one presses, moves and lifts
    // in the same frame without touching the primary's position or held state.
    Input::QueuePointer(Pointer(1, PointerPhase::Down, 1, 1));
    Input::QueuePointer(Pointer(2, PointerPhase::Down, 9, 9));
    Input::QueuePointer(Pointer(2, PointerPhase::Move, 8, 8));
    Input::QueuePointer(Pointer(2, PointerPhase::Up, 8, 8));
    Input::BeginFrame();
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerReleasedThisFrame());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(1, 1));

    // A cancel ends the hold as a release does, so code waiting for the release is not left
    // hanging.
    Input::QueuePointer(Pointer(1, PointerPhase::Cancel, 2, 2));
    Input::BeginFrame();
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
}

TEST_F(InputTest, KeyPressCountsOnceWhileHeld) {
    Input::QueueKey({Key::Backspace, true});
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressedThisFrame(Key::Backspace));
    EXPECT_TRUE(Input::KeyHeld(Key::Backspace));

    // The key is already down, so this is listed as an event but is no new press.
    Input::QueueKey({Key::Backspace, true});  // a repeat
    Input::BeginFrame();
    EXPECT_FALSE(Input::KeyPressedThisFrame(Key::Backspace));
    EXPECT_EQ(Input::KeyEvents().size(), 1u);

    // The key goes up in between, so the second down is a real press even though the key is held
    // at the end of both frames.
    Input::QueueKey({Key::Backspace, false});
    Input::QueueKey({Key::Backspace, true});
    Input::BeginFrame();
    EXPECT_TRUE(Input::KeyPressedThisFrame(Key::Backspace));
    EXPECT_TRUE(Input::KeyHeld(Key::Backspace));
    EXPECT_FALSE(Input::KeyHeld(Key::Enter));
}

// Reads the pointer during its Update and queues a release, as a handler feeding input mid-frame would.
class PointerWatcher : public Component {
    TILVARO_TYPE(PointerWatcher, Component)
public:
    std::vector<std::string> seen;
    // Notes the state before queueing the release, so what it logs shows whether its own event
    // could change the frame it is in.
    void Update() override {
        seen.push_back(std::string(Input::PointerPressedThisFrame() ? "pressed" : "-") +
                       (Input::PointerHeld() ? "+held" : ""));
        // Waits in the queue until the next frame's input phase. It is sent only while held, so
        // one press leads to one release.
        if (Input::PointerHeld()) Input::QueuePointer(Pointer(0, PointerPhase::Up, 0, 0));
    }
};
TILVARO_DEFINE_TYPE(PointerWatcher)
void PointerWatcher::Describe(TypeBuilder<PointerWatcher>&) {}

TEST_F(InputTest, RuntimeDeliversAtItsInputPhaseAndStartsEmpty) {
    RegisterInputTypes();
    // Leaves a pointer held before the runtime exists, to prove that creating one clears it.
    Input::QueuePointer(Pointer(0, PointerPhase::Down, 0, 0));
    Input::BeginFrame();
    {
        // A new runtime forgets what an earlier one left held or queued.
        Runtime runtime;
        EXPECT_FALSE(Input::PointerHeld());
        auto* watcher = runtime.CreateEntity("w")->AddComponent<PointerWatcher>();
        runtime.Frame(1 / 30.0);
        // Queued between frames, so the second frame delivers it and logs "pressed+held". The
        // watcher then queues the release, which the third frame delivers; the first and the
        // fourth have nothing to show.
        Input::QueuePointer(Pointer(0, PointerPhase::Down, 3, 3));
        runtime.Frame(1 / 30.0);
        runtime.Frame(1 / 30.0);
        runtime.Frame(1 / 30.0);
        EXPECT_EQ(watcher->seen, (std::vector<std::string>{"-", "pressed+held", "-", "-"}));
    }
}

}  // namespace
