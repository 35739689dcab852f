#pragma once
// Timelines: tracks laid along a time line and played by a TimelinePlayer on an object. Built-in tracks switch
// objects on and off, play clips on objects and raise signals (operations called by name); the game adds its own
// track types. Signals fire even when a long frame jumps over them.
#include "engine/anim/AnimationClip.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

// One track bound to a player's object tree.
class TrackPlayer {
public:
    virtual ~TrackPlayer() = default;
    // Moves the track from `previous` to `time` (seconds); `fromStart` when play began at `previous`.
    virtual void Evaluate(float time, float previous, bool fromStart) = 0;
};

class TimelineTrack {
    TILVARO_ROOT_TYPE(TimelineTrack)

public:
    virtual ~TimelineTrack() = default;
    std::string path;  // the object the track drives, relative to the player's object
    virtual std::unique_ptr<TrackPlayer> Bind(Entity& root) const = 0;
    // The last moment the track does anything.
    virtual float End() const { return 0; }
};

// Active during each [start, end) span, inactive outside them.
class ActivationTrack : public TimelineTrack {
    TILVARO_TYPE(ActivationTrack, TimelineTrack)

public:
    std::vector<glm::vec2> spans;
    std::unique_ptr<TrackPlayer> Bind(Entity& root) const override;
    float End() const override;
};

// Plays a clip on the track's object from `start`, holding its last pose after it ends.
class AnimationTrack : public TimelineTrack {
    TILVARO_TYPE(AnimationTrack, TimelineTrack)

public:
    float start = 0;
    ClipData clip;
    AnimationClip* sharedClip = nullptr;
    const ClipData& Clip() const { return sharedClip ? sharedClip->clip : clip; }
    std::unique_ptr<TrackPlayer> Bind(Entity& root) const override;
    float End() const override { return start + Clip().Length(); }
};

struct SignalMarker {
    TILVARO_RECORD(SignalMarker)
public:
    float time = 0;
    std::string receiver;  // the object whose components receive it, relative to the player's object
    std::string operation;
    std::shared_ptr<Json> argument;
};

class SignalTrack : public TimelineTrack {
    TILVARO_TYPE(SignalTrack, TimelineTrack)

public:
    std::vector<SignalMarker> markers;
    std::unique_ptr<TrackPlayer> Bind(Entity& root) const override;
    float End() const override;
};

class TimelineAsset : public Asset {
    TILVARO_TYPE(TimelineAsset, Asset)

public:
    float duration = 0;  // the last track's end when 0
    std::vector<std::shared_ptr<TimelineTrack>> tracks;
    float Duration() const;
};

enum class TimelineWrap { None, Hold, Loop };

class TimelinePlayer : public Component {
    TILVARO_TYPE(TimelinePlayer, Component)

public:
    ~TimelinePlayer() override;

    TimelineAsset* Timeline() const { return timeline_; }
    void SetTimeline(TimelineAsset* timeline);
    // From the start.
    void Play();
    void Stop();
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    bool IsPlaying() const { return playing_ && !paused_; }
    float Time() const { return time_; }
    // Jumps there and shows that moment (signals between are not raised).
    void SetTime(float seconds);
    float Duration() const { return timeline_ ? timeline_->Duration() : 0; }
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    // Raised once when a play reaches the end (not for a looping timeline).
    Event<> Finished;

    void Step(float seconds);
    static void StepAll();

    void OnEnable() override;
    void OnDisable() override;

private:
    void Bind();
    TimelineAsset* timeline_ = nullptr;
    bool playOnAwake_ = true;
    TimelineWrap wrap_ = TimelineWrap::None;
    float speed_ = 1;
    bool unscaled_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool fromStart_ = true;
    float time_ = 0;
    std::vector<std::unique_ptr<TrackPlayer>> players_;
};

}  // namespace engine
