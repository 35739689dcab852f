/*
 * Turns per-frame input into a smoothed, limited value. Update derives a velocity from the input,
 * moves the value, adds any recentering pull and finally calls Limit, which wraps or clamps the
 * result. velocity_ and idle_ carry the glide and the recentering wait between frames.
 */
#include "engine/rig/CameraAxis.h"

#include "engine/core/TypeBuilder.h"
#include "engine/rig/InputAxes.h"
#include "engine/rig/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

TILVARO_DEFINE_RECORD(AxisRecentering)
void AxisRecentering::Describe(TypeBuilder<AxisRecentering>& t) {
    t.Field("enabled", &AxisRecentering::enabled)
        .Field("delay", &AxisRecentering::delay)
        .Field("duration", &AxisRecentering::duration)
        .Field("center", &AxisRecentering::center);
}

TILVARO_DEFINE_RECORD(CameraAxis)
void CameraAxis::Describe(TypeBuilder<CameraAxis>& t) {
    t.Field("value", &CameraAxis::value)
        .Field("minValue", &CameraAxis::minValue)
        .Field("maxValue", &CameraAxis::maxValue)
        .Field("wrap", &CameraAxis::wrap)
        .Field("speed", &CameraAxis::speed)
        .Field("catchUpTime", &CameraAxis::catchUpTime)
        .Field("glideTime", &CameraAxis::glideTime)
        .Field("invert", &CameraAxis::invert)
        .Field("inputName", &CameraAxis::inputName)
        .Field("recentering", &CameraAxis::recentering);
}

void CameraAxis::Stop() {
    velocity_ = 0;
    idle_ = 0;
}

void CameraAxis::Limit() {
    float range = maxValue - minValue;
    // With -180..180, 190 becomes -170 and -190 becomes 170; velocity is kept, so a glide crosses
    // the seam. An empty or reversed range is clamped instead.
    if (wrap && range > 0) {
        value = std::fmod(value - minValue, range);
        if (value < 0) value += range;
        value += minValue;
        return;
    }
    float limited = std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (limited != value) velocity_ = 0;
    value = limited;
}

void CameraAxis::Update(float deltaTime) {
    if (!inputName.empty()) input = InputAxes::Value(inputName);
    // Also guards the division by deltaTime below.
    if (deltaTime <= 0) return;
    float movement = invert ? -input : input;
    // The input is this frame's movement, so its pace is movement x speed per frame.
    float pace = movement * speed / deltaTime;
    // Input 4 at speed 0.5 over 0.02 s is a pace of 100 per second. Input slower than the current
    // glide uses glideTime, as no input does.
    bool catchingUp = movement != 0 && std::abs(pace) >= std::abs(velocity_);
    velocity_ += (pace - velocity_) * VirtualCamera::DampFactor(catchingUp ? catchUpTime : glideTime, deltaTime);
    value += velocity_ * deltaTime;
    idle_ = movement != 0 ? 0 : idle_ + deltaTime;
    if (recentering.enabled && idle_ >= recentering.delay) {
        float gap = recentering.center - value;
        float range = maxValue - minValue;
        // From -170 to a centre of 170 the gap is 340, which becomes -20 over a range of 360.
        if (wrap && range > 0) gap = std::remainder(gap, range);  // the shorter way round
        value += gap * VirtualCamera::DampFactor(recentering.duration, deltaTime);
    }
    Limit();
}

}  // namespace engine
