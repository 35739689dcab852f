/*
 * Moves both clocks on by one clamped frame: 0.25 s at scale 0.5 adds 0.1 unscaled, 0.05 scaled.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double realSeconds) {
    double clamped = std::clamp(realSeconds, 0.0, kMaxFrameTime);
    state_.unscaledDelta = clamped;
    state_.delta = clamped * state_.timeScale;
    state_.unscaledTime += clamped;
    state_.time += state_.delta;
    ++state_.frame;
}

}  // namespace engine
