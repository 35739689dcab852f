/*
 * Update measures the pointer's movement once a frame into a shared track, and Value only reads
 * it, so many cameras can ask in the same frame.
 */
#include "engine/rig/InputAxes.h"

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"

#include <algorithm>

namespace engine {
namespace {
struct PointerTrack {
    glm::vec2 last{0};
    bool seen = false;
    glm::vec2 delta{0};  // view pixels, y down
};
Static<PointerTrack> track;
}  // namespace

void InputAxes::Update() {
    PointerTrack& t = track.Get();
    glm::vec2 now = Input::PointerPosition();
    glm::vec2 from = t.seen ? t.last : now;
    for (const PointerEvent& event : Input::PointerEvents()) {
        // A finger that lands at x = 400 and ends the frame at 410 counts as 10 pixels.
        if (event.phase == PointerPhase::Down && event.id <= 1) from = event.position;
    }
    t.delta = now - from;
    t.last = now;
    t.seen = true;
}

float InputAxes::Value(std::string_view name) {
    // At a screen height of 960 the scale is 0.2, so 50 pixels make 10 units.
    float scale = kViewHeightUnits / static_cast<float>(std::max(1, Screen::Height()));
    const PointerTrack& t = track.Get();
    if (name == "Mouse X") return t.delta.x * scale;
    if (name == "Mouse Y") return -t.delta.y * scale;
    if (name == "Mouse ScrollWheel") return Input::WheelDelta();
    return 0;
}

}  // namespace engine
