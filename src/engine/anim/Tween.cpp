/*
 * Runs tweens and sequences from one shared list. A Tween is a light handle to a core, which holds
 * the timing, the callbacks and non-owning links to a target and an owner. Creating a tween lists
 * its core at once, so it plays even if the handle is dropped; Update then waits out the delay,
 * starts it, applies eased progress and finishes it. A sequence is a core with parts: inserted
 * tweens leave the list and are driven by the sequence's progress. From-values are read at the
 * start, not at creation, so a chained tween continues from where its target then is.
 */
#include "engine/anim/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine {
namespace detail {

struct TweenCore {
    // Liveness: a tween ends silently when its target or its owner is gone.
    uint32_t targetSlot = 0, targetGeneration = 0;
    uint32_t ownerSlot = 0, ownerGeneration = 0;

    float duration = 0;
    float delay = 0;
    // Seconds since the first update, delay included.
    double elapsed = 0;
    Ease ease = Ease::OutQuad;
    std::optional<Curve> curve;
    // Total number of laps; negative repeats without end.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    int loopsDone = 0;
    bool unscaled = false;
    bool started = false;
    bool finished = false;  // completed or killed
    bool inSequence = false;

    std::function<void()> onStart;     // takes the from-values
    std::function<void(float)> apply;  // eased progress 0..1
    std::function<void()> onComplete;
    std::vector<std::shared_ptr<Promise<void>>> waiters;

    struct Part {
        // Seconds from the sequence's start, with the part's own delay already added.
        float at;
        std::shared_ptr<TweenCore> core;
    };
    std::vector<Part> parts;  // sequences only
    // Where the latest appended part begins; Join places its tween there.
    float lastStart = 0;

    // A slot of 0 means no link was set and is not checked, so a tween with neither target nor
    // owner counts as alive.
    bool Alive() const {
        if (targetSlot && !HandleTable::Resolve(targetSlot, targetGeneration)) return false;
        if (ownerSlot && !HandleTable::Resolve(ownerSlot, ownerGeneration)) return false;
        return true;
    }
    float Eased(float t) const { return curve ? curve->Evaluate(t) : ApplyEase(ease, t); }
    void Start() {
        started = true;
        if (onStart) onStart();
    }
    // Marks the core finished before calling out, so a callback that kills the same tween returns
    // at once. The callback is copied first, because it may replace `onComplete` while running.
    // Waiters are released after a kill as well as after a completion.
    void Finish(bool completed) {
        if (finished) return;
        finished = true;
        if (completed && onComplete) {
            auto callback = onComplete;
            callback();
        }
        auto pending = std::move(waiters);
        for (auto& w : pending) w->SetResult();
    }
    // Applies progress t (0..1) to this tween and, for a sequence, to its parts.
    void ApplyAt(float t);
};

void TweenCore::ApplyAt(float t) {
    if (apply) apply(Eased(t));
    if (parts.empty()) return;
    // Parts follow the raw progress, not the eased one. In a sequence of 3 seconds, t = 0.5 is 1.5
    // seconds, so a part that begins at 1 and lasts 2 gets 0.25.
    float time = t * duration;
    for (auto& part : parts) {
        auto& core = *part.core;
        // A finished part is not applied again, so it does not overwrite what later parts do to
        // the same target.
        if (core.finished || time < part.at) continue;
        if (!core.Alive()) {
            core.finished = true;
            continue;
        }
        if (!core.started) core.Start();
        // A part with no duration, such as a callback, completes as soon as its time is reached.
        float local = core.duration > 0 ? std::min(1.f, (time - part.at) / core.duration) : 1.f;
        core.ApplyAt(local);
        if (local >= 1) core.Finish(true);
    }
}

}  // namespace detail

namespace {
using detail::TweenCore;

std::vector<std::shared_ptr<TweenCore>>& Active() {
    static std::vector<std::shared_ptr<TweenCore>> active;
    // Registers the clearing of the list once, on first use.
    static bool registered = [] {
        StaticRegistry::Add([] { active.clear(); });
        return true;
    }();
    (void)registered;
    return active;
}

std::shared_ptr<TweenCore> NewCore(const Trackable* target, float duration) {
    auto core = std::make_shared<TweenCore>();
    if (target) {
        core->targetSlot = target->HandleSlot();
        core->targetGeneration = target->HandleGeneration();
    }
    core->duration = std::max(0.f, duration);
    Active().push_back(core);
    return core;
}

// Puts a tween under a sequence's control instead of the tween phase.
void Adopt(const std::shared_ptr<TweenCore>& core) {
    // Left in the list, the tween would be advanced by Update as well as by its sequence.
    // Functions that walk the list, such as KillTweensOf, no longer see it.
    auto& active = Active();
    active.erase(std::remove(active.begin(), active.end(), core), active.end());
    core->inSequence = true;
}

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }
}  // namespace

Tween Tween::Move(Entity* target, const glm::vec3& to, float duration) {
    auto core = NewCore(target, duration);
    // Shared by both lambdas: the start writes it and each apply reads it. The raw target is
    // usable in them because Alive is checked before a core is started or applied.
    auto from = std::make_shared<glm::vec3>();
    core->onStart = [target, from] { *from = target->Position(); };
    core->apply = [target, from, to](float t) { target->SetPosition(Lerp(*from, to, t)); };
    return Tween(core);
}

Tween Tween::MoveLocal(Entity* target, const glm::vec3& to, float duration) {
    auto core = NewCore(target, duration);
    auto from = std::make_shared<glm::vec3>();
    core->onStart = [target, from] { *from = target->LocalPosition(); };
    core->apply = [target, from, to](float t) { target->SetLocalPosition(Lerp(*from, to, t)); };
    return Tween(core);
}

// Blends each angle as a plain number, not along the shortest turn: from 350 to 10 degrees it goes
// back through 340 degrees.
Tween Tween::RotateLocal(Entity* target, const glm::vec3& eulerDegrees, float duration) {
    auto core = NewCore(target, duration);
    auto from = std::make_shared<glm::vec3>();
    core->onStart = [target, from] { *from = target->LocalEulerAngles(); };
    core->apply = [target, from, eulerDegrees](float t) { target->SetLocalEulerAngles(Lerp(*from, eulerDegrees, t)); };
    return Tween(core);
}

Tween Tween::Scale(Entity* target, const glm::vec3& to, float duration) {
    auto core = NewCore(target, duration);
    auto from = std::make_shared<glm::vec3>();
    core->onStart = [target, from] { *from = target->LocalScale(); };
    core->apply = [target, from, to](float t) { target->SetLocalScale(Lerp(*from, to, t)); };
    return Tween(core);
}

Tween Tween::Fade(Component* target, float to, float duration) {
    auto* fadeable = dynamic_cast<Fadeable*>(target);
    auto core = NewCore(target, duration);
    if (!fadeable) {
        // The returned tween changes nothing, but still runs its duration and completes, so
        // callbacks and waits that depend on it go on.
        Log::Error("Tween: {} cannot fade", target ? target->Type().Name() : std::string("nothing"));
        return Tween(core);
    }
    auto from = std::make_shared<float>();
    core->onStart = [fadeable, from] { *from = fadeable->Alpha(); };
    core->apply = [fadeable, from, to](float t) { fadeable->SetAlpha(*from + (to - *from) * t); };
    return Tween(core);
}

// Picks random offsets at the start and moves through them in straight lines around the original
// local position.
Tween Tween::Shake(Entity* target, float duration, const glm::vec3& strength, int vibrato) {
    auto core = NewCore(target, duration);
    core->ease = Ease::Linear;
    auto origin = std::make_shared<glm::vec3>();
    auto offsets = std::make_shared<std::vector<glm::vec3>>();
    core->onStart = [target, origin, offsets, strength, vibrato] {
        *origin = target->LocalPosition();
        auto& random = Random::Visual();
        int steps = std::max(2, vibrato);
        for (int i = 0; i < steps; ++i) {
            // Strength fades step by step: with a vibrato of 4 the factors are 1, 0.75, 0.5 and
            // 0.25. The zero offset added after the loop brings the target back to its origin.
            float calm = 1 - static_cast<float>(i) / steps;
            offsets->push_back(glm::vec3(random.Range(-1.f, 1.f), random.Range(-1.f, 1.f), random.Range(-1.f, 1.f)) *
                               strength * calm);
        }
        offsets->push_back(glm::vec3(0));
    };
    core->apply = [target, origin, offsets](float t) {
        if (offsets->empty()) return;
        float at = t * static_cast<float>(offsets->size() - 1);
        // With 5 offsets, t = 0.6 gives 2.4: 40% of the way from the third to the fourth. The cap
        // matters at t = 1, where i + 1 would otherwise be past the end; there it blends fully
        // onto the last offset.
        size_t i = std::min(static_cast<size_t>(at), offsets->size() - 2);
        glm::vec3 offset = Lerp((*offsets)[i], (*offsets)[i + 1], at - static_cast<float>(i));
        target->SetLocalPosition(*origin + offset);
    };
    return Tween(core);
}

Tween Tween::PunchScale(Entity* target, const glm::vec3& punch, float duration, int vibrato) {
    auto core = NewCore(target, duration);
    core->ease = Ease::Linear;
    auto origin = std::make_shared<glm::vec3>();
    core->onStart = [target, origin] { *origin = target->LocalScale(); };
    core->apply = [target, origin, punch, vibrato](float t) {
        // The sine is 0 at the start and the fade is 0 at the end, so the scale returns to its
        // origin. A vibrato of 4 makes one full wave: 0.75 of the punch at t = 0.25, then -0.25 at
        // t = 0.75.
        float wave = std::sin(t * 3.14159265f * static_cast<float>(std::max(1, vibrato)) / 2) * (1 - t);
        target->SetLocalScale(*origin + punch * wave);
    };
    return Tween(core);
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> apply, Trackable* owner) {
    auto core = NewCore(nullptr, duration);
    if (owner) {
        core->ownerSlot = owner->HandleSlot();
        core->ownerGeneration = owner->HandleGeneration();
    }
    core->apply = [apply = std::move(apply), from, to](float t) { apply(from + (to - from) * t); };
    return Tween(core);
}

// A tween of no length whose completion is the call. Setting OnComplete on the returned handle
// would therefore replace the call.
Tween Tween::DelayedCall(float delay, std::function<void()> call, Trackable* owner) {
    auto core = NewCore(nullptr, 0);
    core->delay = std::max(0.f, delay);
    if (owner) {
        core->ownerSlot = owner->HandleSlot();
        core->ownerGeneration = owner->HandleGeneration();
    }
    core->onComplete = std::move(call);
    return Tween(core);
}

Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
        // A curve takes precedence over a named ease, so it must go for the new ease to show.
        core_->curve.reset();
    }
    return *this;
}
Tween& Tween::SetEase(const Curve& curve) {
    if (core_) core_->curve = curve;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::max(0.f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // 0 counts as a single play.
        core_->loops = loops == 0 ? 1 : loops;
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUnscaled(bool unscaled) {
    if (core_) core_->unscaled = unscaled;
    return *this;
}
Tween& Tween::SetOwner(Trackable* owner) {
    if (core_ && owner) {
        core_->ownerSlot = owner->HandleSlot();
        core_->ownerGeneration = owner->HandleGeneration();
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) core_->onComplete = std::move(callback);
    return *this;
}

bool Tween::IsActive() const { return core_ && !core_->finished && core_->Alive(); }

// Completing jumps to the end value and runs `onComplete`; otherwise the target stays as it is and
// the callback is skipped. The core stays listed until the next Update removes it.
void Tween::Kill(bool complete) {
    if (!core_ || core_->finished) return;
    if (complete && core_->Alive()) {
        // The from-values must be read before anything is applied.
        if (!core_->started) core_->Start();
        core_->ApplyAt(1);
        core_->Finish(true);
    } else {
        core_->Finish(false);
    }
}

Task<> Tween::Wait() const {
    if (!core_ || core_->finished) return Task<>::Completed();
    auto promise = std::make_shared<Promise<void>>();
    core_->waiters.push_back(promise);
    return promise->GetTask();
}

void Tween::KillTweensOf(const Trackable* targetOrOwner, bool complete) {
    if (!targetOrOwner) return;
    uint32_t slot = targetOrOwner->HandleSlot();
    auto active = Active();  // killing may complete tweens whose callbacks start others
    for (auto& core : active) {
        if (core->finished || (core->targetSlot != slot && core->ownerSlot != slot)) continue;
        Tween(core).Kill(complete);
    }
}

void Tween::KillAll() {
    // The list is emptied first, so tweens started by code that was waiting on these are not
    // killed with them.
    auto active = std::move(Active());
    Active().clear();
    for (auto& core : active) core->Finish(false);
}

int Tween::ActiveCount() {
    int count = 0;
    for (auto& core : Active()) count += !core->finished && core->Alive();
    return count;
}

void Tween::Update() {
    auto& active = Active();
    // Tweens made during this phase take their first step next frame.
    size_t count = active.size();
    // The second bound is needed because a callback can shrink the list by putting a listed tween
    // into a sequence.
    for (size_t i = 0; i < count && i < active.size(); ++i) {
        // Holds the core by its own pointer, since callbacks may add tweens and move the list's
        // storage.
        std::shared_ptr<TweenCore> core = active[i];
        if (core->finished) continue;
        if (!core->Alive()) {
            core->finished = true;  // silently: the target or owner is gone
            continue;
        }
        core->elapsed += core->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        if (core->elapsed < core->delay) continue;
        if (!core->started) core->Start();
        // The same hair of tolerance as timed waits, so equal lengths end in the same frame.
        float t = core->duration > 0 ? static_cast<float>((core->elapsed - core->delay + 1e-6) / core->duration) : 1.f;
        // Every second lap of a yoyo runs backwards: `loopsDone` is 1, 3 and so on.
        bool yoyoBack = core->loopType == LoopType::Yoyo && core->loopsDone % 2 == 1;
        // With 3 loops, the first two laps end here and the third falls through to the finish
        // below.
        if (t >= 1 && (core->loops < 0 || core->loopsDone + 1 < core->loops)) {
            ++core->loopsDone;
            // Carries the overshoot into the next lap without repeating the delay. With delay 0.5
            // and duration 1, an elapsed 1.6 becomes 0.6, which is 0.1 into the new lap.
            core->elapsed =
                core->delay + std::fmod(core->elapsed - core->delay, std::max<double>(core->duration, 1e-6));
            // Shows the lap's exact end, which is 0 for a backward lap.
            core->ApplyAt(yoyoBack ? 0.f : 1.f);
            if (core->loopType == LoopType::Restart) {
                // ApplyAt skips finished parts, so they are reopened for the next lap.
                for (auto& part : core->parts) {
                    part.core->started = false;
                    part.core->finished = false;
                }
            }
            continue;
        }
        float clamped = std::min(t, 1.f);
        core->ApplyAt(yoyoBack ? 1 - clamped : clamped);
        if (t >= 1) core->Finish(true);
    }
    // Removal waits until the loop is over, so finishing a tween does not shift the indexes in
    // use.
    std::erase_if(active, [](const std::shared_ptr<TweenCore>& c) { return c->finished; });
}

Sequence::Sequence(Trackable* owner) : Tween(NewCore(nullptr, 0)) {
    core_->ease = Ease::Linear;
    SetOwner(owner);
}

Sequence& Sequence::Insert(float at, Tween tween) {
    if (!tween.core_) return *this;
    Adopt(tween.core_);
    // Inserting at 1 a tween with delay 0.5 and duration 2 places the part at 1.5 and makes the
    // sequence at least 3.5 long. Parts may overlap; the duration only ever grows here.
    float end = at + tween.core_->delay + tween.core_->duration;
    // A part's own delay shifts it within the sequence.
    core_->parts.push_back({at + tween.core_->delay, tween.core_});
    core_->duration = std::max(core_->duration, end);
    return *this;
}

// Starts where the sequence now ends. After appending A, which lasts 2 seconds, and then B, B
// begins at 2, and a joined C also begins at 2.
Sequence& Sequence::Append(Tween tween) {
    float at = core_->duration;
    core_->lastStart = at;
    return Insert(at, std::move(tween));
}

Sequence& Sequence::Join(Tween tween) { return Insert(core_->lastStart, std::move(tween)); }

// Moves only the end. A Join straight after it still starts together with the last appended tween,
// not after the gap.
Sequence& Sequence::AppendInterval(float seconds) {
    core_->duration += std::max(0.f, seconds);
    return *this;
}

// Adds a part of no length, so the sequence does not get longer and the next Append starts at the
// same moment.
Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    auto call = NewCore(nullptr, 0);
    call->onComplete = std::move(callback);
    float at = core_->duration;
    core_->lastStart = at;
    return Insert(at, Tween(call));
}

float Sequence::Duration() const { return core_->duration; }

}  // namespace engine
