#pragma once
// Tweens: moves, rotations, scales, fades, shakes, value tweens, sequences and delayed calls, advanced once a frame
// in the tween phase. A tween uses scaled time and eases out unless told otherwise; tweens on one property may
// overlap, and the later one wins; a tween of length zero completes at its first step; a tween runs on when its
// target is inactive, and dies silently (no callback) once its target or owner is destroyed.
//
//   Tween::Scale(icon, 1.2f, 0.15f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
//   co_await Tween::Move(piece, cell, 0.3f).Wait();
#include "engine/anim/Ease.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <glm/vec3.hpp>

#include <functional>
#include <memory>

namespace engine {

class Entity;
class Component;

// Anything with an opacity a fade can drive: sprites, images, texts, canvas groups.
class Fadeable {
public:
    virtual ~Fadeable() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenCore;
}

class Tween {
public:
    Tween() = default;

    static Tween Move(Entity* target, const glm::vec3& to, float duration);
    static Tween MoveLocal(Entity* target, const glm::vec3& to, float duration);
    static Tween RotateLocal(Entity* target, const glm::vec3& eulerDegrees, float duration);
    static Tween Scale(Entity* target, const glm::vec3& to, float duration);
    static Tween Scale(Entity* target, float to, float duration) { return Scale(target, glm::vec3(to), duration); }
    // A component that is Fadeable (a sprite renderer, an image, a text, a canvas group).
    static Tween Fade(Component* target, float to, float duration);
    // Shakes the local position by up to `strength`, calming down, and returns to where it was.
    static Tween Shake(Entity* target, float duration, const glm::vec3& strength, int vibrato = 10);
    // A springy scale kick away from the current scale and back.
    static Tween PunchScale(Entity* target, const glm::vec3& punch, float duration, int vibrato = 6);
    // Drives any value; `owner` ends it when destroyed.
    static Tween Value(float from, float to, float duration, std::function<void(float)> apply, Trackable* owner);
    static Tween DelayedCall(float delay, std::function<void()> call, Trackable* owner);

    Tween& SetEase(Ease ease);
    Tween& SetEase(const Curve& curve);
    Tween& SetDelay(float seconds);
    // `loops` -1 repeats for ever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetUnscaled(bool unscaled = true);
    Tween& SetOwner(Trackable* owner);
    Tween& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // Ends it; with `complete`, jumps to its end and calls its completion first.
    void Kill(bool complete = false);
    // Completes when the tween completes or is killed.
    Task<> Wait() const;

    // Every tween on this object (or with this owner).
    static void KillTweensOf(const Trackable* targetOrOwner, bool complete = false);
    static void KillAll();
    static int ActiveCount();
    // The tween phase.
    static void Update();

protected:
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
    friend class Sequence;
};

// Tweens and callbacks on one time line. Appended parts play one after another; joined parts start with the part
// before them; inserted ones at a given time. Build it fully before the next frame: it starts at its first step.
class Sequence : public Tween {
public:
    explicit Sequence(Trackable* owner = nullptr);
    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float at, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    float Duration() const;
};

}  // namespace engine
