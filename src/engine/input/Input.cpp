/*
 * Collects input events between frames and turns them into one fixed view per frame. The Queue
 * calls append to the queued half of a single shared state; BeginFrame moves that half into the
 * frame half and replays it in arrival order to work out presses, releases and what is still held.
 * The query methods read just the frame half, so an event queued mid-frame changes no answer until
 * the next BeginFrame. Nothing here locks, so feeding, BeginFrame and reading must not overlap
 * across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr size_t kKeyCount = static_cast<size_t>(Key::F12) + 1;

struct InputState {
    // Filled by the feeding calls between frames.
    std::vector<PointerEvent> queuedPointers;
    std::vector<KeyEvent> queuedKeys;
    std::string queuedText;
    float queuedWheel = 0;

    // This frame's view, made at BeginFrame.
    std::vector<PointerEvent> pointers;
    std::vector<KeyEvent> keys;
    std::string text;
    float wheel = 0;
    bool pressed = false;
    bool released = false;
    std::array<bool, kKeyCount> keyPressed{};

    // Carried across frames.
    std::vector<int> held;  // pointer ids held down, in the order they went down
    int primary = -1;       // the pointer the single-pointer queries follow; -1 when none is down
    glm::vec2 position{0};
    std::array<bool, kKeyCount> keyHeld{};
};

// Built on the first call, so code that runs during static initialisation can use it too.
InputState& State() {
    static InputState state;
    return state;
}

size_t KeyIndex(Key key) { return std::min(static_cast<size_t>(key), kKeyCount - 1); }

void Apply(InputState& s, const PointerEvent& e) {
    auto it = std::find(s.held.begin(), s.held.end(), e.id);
    switch (e.phase) {
        case PointerPhase::Down:
            if (it == s.held.end()) s.held.push_back(e.id);
            // The primary pointer is the mouse, or the first finger down while nothing else is.
            if (s.primary < 0) s.primary = e.id;
            if (e.id == s.primary) {
                s.pressed = true;
                s.position = e.position;
            }
            break;
        // Other fingers reach PointerEvents but leave the position alone. If fingers 1 and 2 go
        // down and 1 lifts, primary is -1 and finger 2 does not take over: its moves are ignored
        // here.
        case PointerPhase::Move:
            // A mouse moves without a button held; it still moves the pointer position.
            if (e.id == s.primary || (s.primary < 0 && e.id == 0)) s.position = e.position;
            break;
        case PointerPhase::Up:
        case PointerPhase::Cancel:
            if (it != s.held.end()) s.held.erase(it);
            // Pressed is left set, so a tap that starts and ends between two BeginFrame calls
            // reports pressed and released in the same frame, with PointerHeld false. A cancelled
            // touch counts as released as well.
            if (e.id == s.primary) {
                s.released = true;
                s.position = e.position;
                s.primary = -1;
            }
            break;
    }
}

}  // namespace

bool Input::PointerHeld() { return State().primary >= 0; }
bool Input::PointerPressedThisFrame() { return State().pressed; }
bool Input::PointerReleasedThisFrame() { return State().released; }
glm::vec2 Input::PointerPosition() { return State().position; }
// The reference stays good across frames, but its contents are replaced at the next BeginFrame.
const std::vector<PointerEvent>& Input::PointerEvents() { return State().pointers; }
float Input::WheelDelta() { return State().wheel; }
bool Input::KeyHeld(Key key) { return State().keyHeld[KeyIndex(key)]; }
bool Input::KeyPressedThisFrame(Key key) { return State().keyPressed[KeyIndex(key)]; }
const std::vector<KeyEvent>& Input::KeyEvents() { return State().keys; }
const std::string& Input::Text() { return State().text; }

void Input::QueuePointer(const PointerEvent& event) { State().queuedPointers.push_back(event); }
// Wheel steps add up until the next frame: 1 and then -0.25 give 0.75.
void Input::QueueWheel(float delta) { State().queuedWheel += delta; }
void Input::QueueKey(const KeyEvent& event) { State().queuedKeys.push_back(event); }
void Input::QueueText(const std::string& utf8) { State().queuedText += utf8; }

void Input::BeginFrame() {
    InputState& s = State();
    // Swapping hands the events over without copying; the clear then drops last frame's events,
    // which the swap put in the queue, and keeps their memory for reuse.
    s.pointers.swap(s.queuedPointers);
    s.queuedPointers.clear();
    s.keys.swap(s.queuedKeys);
    s.queuedKeys.clear();
    s.text.swap(s.queuedText);
    s.queuedText.clear();
    s.wheel = s.queuedWheel;
    s.queuedWheel = 0;

    s.pressed = false;
    s.released = false;
    for (const PointerEvent& e : s.pointers) Apply(s, e);

    s.keyPressed.fill(false);
    for (const KeyEvent& e : s.keys) {
        size_t i = KeyIndex(e.key);
        // Test against the held state before updating it: a repeated down for a key already held
        // is then no new press. Down and up in one frame leave pressed true and held false.
        if (e.down && !s.keyHeld[i]) s.keyPressed[i] = true;
        s.keyHeld[i] = e.down;
    }
}

// Also drops events still queued and forgets held keys, so the next down of such a key counts as a
// press.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
