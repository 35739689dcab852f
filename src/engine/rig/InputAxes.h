#pragma once
// Named input axes for camera controls, read once a frame from the engine's input:
//   "Mouse X", "Mouse Y"     the primary pointer's movement this frame (mouse or first finger), to the right and
//                            upwards, in units of which the view's height holds 192 (so one unit is 10 canvas
//                            units of the 1080 x 1920 canvas whatever the window's size). A finger that lands
//                            starts from where it landed, so a touch never jumps.
//   "Mouse ScrollWheel"      the wheel's movement this frame, positive away from the player.
// An unknown name reads 0. The rig updates the axes in the input phase of every frame.
#include <string_view>

namespace engine {

class InputAxes {
public:
    static constexpr float kViewHeightUnits = 192;

    static float Value(std::string_view name);
    // The input phase.
    static void Update();
};

}  // namespace engine
