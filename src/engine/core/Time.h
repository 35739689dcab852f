#pragma once
// Frame time as the game sees it. The runtime advances it once a frame; nothing else reads a clock.
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    double delta = 0;
    double unscaledDelta = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    int64_t frame = 0;
};
}  // namespace detail

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // The longest frame the game is told about; a longer one (a hitch, the debugger) is clamped to this.
    static constexpr double kMaxFrameTime = 0.1;

    static float DeltaTime() { return static_cast<float>(state_.delta); }
    static float UnscaledDeltaTime() { return static_cast<float>(state_.unscaledDelta); }
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    // Scaled seconds since the runtime began.
    static float Now() { return static_cast<float>(state_.time); }
    static double NowPrecise() { return state_.time; }
    static float Unscaled() { return static_cast<float>(state_.unscaledTime); }
    static double UnscaledPrecise() { return state_.unscaledTime; }
    static float TimeScale() { return state_.timeScale; }
    static void SetTimeScale(float scale) { state_.timeScale = scale < 0 ? 0 : scale; }
    static int64_t FrameCount() { return state_.frame; }

    // Called by the runtime only.
    static void Advance(double realSeconds);
    static void Reset() { state_ = detail::TimeState{}; }

private:
    static inline detail::TimeState state_;
};

}  // namespace engine
