#pragma once
// Pointer, touch, wheel, key and text input for the frame. The app shell (or the playtest harness) feeds events
// before the frame's input phase; the game reads them during the frame. Positions are in view pixels: the
// letterboxed game view, origin at its top left, y down (see Screen).
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

struct PointerEvent {
    int id = 0;  // 0 for the mouse; touch fingers count up from 1
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0};
};

enum class Key {
    Unknown,
    Escape,
    Back,
    Enter,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Tab,
    Space,
    F1,
    F2,
    F3,
    F12,
    Shift
};

struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
};

class Input {
public:
    // The primary pointer (mouse or first finger).
    static bool PointerHeld();
    static bool PointerPressedThisFrame();
    static bool PointerReleasedThisFrame();
    static glm::vec2 PointerPosition();
    // Every pointer event of this frame, in order.
    static const std::vector<PointerEvent>& PointerEvents();
    static float WheelDelta();
    static bool KeyHeld(Key key);
    static bool KeyPressedThisFrame(Key key);
    static const std::vector<KeyEvent>& KeyEvents();
    // Text typed this frame (UTF-8).
    static const std::string& Text();

    // Feeding. Queued events become this frame's at BeginFrame.
    static void QueuePointer(const PointerEvent& event);
    static void QueueWheel(float delta);
    static void QueueKey(const KeyEvent& event);
    static void QueueText(const std::string& utf8);
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
