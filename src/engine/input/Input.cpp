#include "engine/input/Input.h"

#include <algorithm>

namespace engine {
namespace {

struct InputState {
    std::vector<PointerEvent> queuedPointers, pointers;
    std::vector<KeyEvent> queuedKeys, keys;
    std::vector<Key> held;
    float queuedWheel = 0, wheel = 0;
    std::string queuedText, text;
    bool pointerHeld = false, pressed = false, released = false;
    glm::vec2 pointerPosition{0};
};

InputState& State() {
    static InputState state;
    return state;
}

}  // namespace

bool Input::PointerHeld() { return State().pointerHeld; }
bool Input::PointerPressedThisFrame() { return State().pressed; }
bool Input::PointerReleasedThisFrame() { return State().released; }
glm::vec2 Input::PointerPosition() { return State().pointerPosition; }
const std::vector<PointerEvent>& Input::PointerEvents() { return State().pointers; }
float Input::WheelDelta() { return State().wheel; }
bool Input::KeyHeld(Key key) {
    auto& held = State().held;
    return std::find(held.begin(), held.end(), key) != held.end();
}
bool Input::KeyPressedThisFrame(Key key) {
    for (const auto& e : State().keys) {
        if (e.key == key && e.down) return true;
    }
    return false;
}
const std::vector<KeyEvent>& Input::KeyEvents() { return State().keys; }
const std::string& Input::Text() { return State().text; }

void Input::QueuePointer(const PointerEvent& event) { State().queuedPointers.push_back(event); }
void Input::QueueWheel(float delta) { State().queuedWheel += delta; }
void Input::QueueKey(const KeyEvent& event) { State().queuedKeys.push_back(event); }
void Input::QueueText(const std::string& utf8) { State().queuedText += utf8; }

void Input::BeginFrame() {
    auto& s = State();
    s.pointers = std::move(s.queuedPointers);
    s.queuedPointers.clear();
    s.keys = std::move(s.queuedKeys);
    s.queuedKeys.clear();
    s.wheel = s.queuedWheel;
    s.queuedWheel = 0;
    s.text = std::move(s.queuedText);
    s.queuedText.clear();
    s.pressed = s.released = false;
    // The primary pointer is the mouse or the first finger.
    for (const auto& e : s.pointers) {
        if (e.id > 1) continue;
        s.pointerPosition = e.position;
        if (e.phase == PointerPhase::Down) {
            s.pointerHeld = true;
            s.pressed = true;
        } else if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) {
            s.pointerHeld = false;
            s.released = true;
        }
    }
    for (const auto& e : s.keys) {
        std::erase(s.held, e.key);
        if (e.down) s.held.push_back(e.key);
    }
}

void Input::Reset() { State() = InputState{}; }

}  // namespace engine
