#pragma once
// One input-driven value of a free-look camera (its heading, or its height between the rigs), with limits, inertia
// and recentering. Each frame it reads its named input axis (InputAxes) unless the name is empty, in which case
// code sets `input`; the input is a movement for this frame (a pointer drag), and the value moves by
// input x `speed`. After the input stops, the value glides to a halt over `glideTime`; with recentering it then
// returns to its centre. A wrapping value (a heading in degrees) runs round its range; any other is clamped, and
// hitting a limit stops it. Held by value inside its camera.
#include "engine/core/Type.h"

#include <string>

namespace engine {

struct AxisRecentering {
    TILVARO_RECORD(AxisRecentering)
public:
    bool enabled = false;
    float delay = 1;     // seconds without input before it starts
    float duration = 2;  // seconds to come (nearly) back
    float center = 0;
};

struct CameraAxis {
    TILVARO_RECORD(CameraAxis)
public:
    float value = 0;
    float minValue = -180;
    float maxValue = 180;
    bool wrap = false;
    float speed = 1;         // value units per unit of input
    float catchUpTime = 0;   // seconds to catch up with the input's pace; 0 follows it exactly
    float glideTime = 0.2f;  // seconds to glide to a halt after the input stops
    bool invert = false;
    std::string inputName;
    float input = 0;
    AxisRecentering recentering;

    // Reads the input and advances the value by one frame.
    void Update(float deltaTime);
    // Brings the value inside its limits (or round its range).
    void Limit();
    float Velocity() const { return velocity_; }
    // Ends any glide and restarts the recentering wait.
    void Stop();

private:
    float velocity_ = 0;
    float idle_ = 0;
};

}  // namespace engine
