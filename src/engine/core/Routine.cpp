#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <typeinfo>

namespace engine {

Scheduler& Scheduler::Current() {
    static Scheduler scheduler;
    return scheduler;
}

void Scheduler::Resume(LifePtr life) {
    if (!life || !life->alive || life->running) return;
    life->running = true;
    life->handle.resume();
    life->running = false;
    if (life->stopRequested && life->alive) {
        life->alive = false;
        life->handle.destroy();
    }
}

void Scheduler::Stop(const LifePtr& life) {
    if (!life || !life->alive) return;
    if (life->running) {
        life->stopRequested = true;
        return;
    }
    life->alive = false;
    life->handle.destroy();
}

void Scheduler::AtNextFrame(LifePtr life) { nextFrame_.push_back({std::move(life), Time::FrameCount()}); }
void Scheduler::AtEndOfFrame(LifePtr life) { endOfFrame_.push_back(std::move(life)); }
void Scheduler::AtFixedStep(LifePtr life) { fixedStep_.push_back(std::move(life)); }
void Scheduler::AtTime(LifePtr life, double deadline, bool unscaled) {
    timed_.push_back({std::move(life), deadline, unscaled, Time::FrameCount()});
}
void Scheduler::AtCondition(LifePtr life, std::function<bool()> condition) {
    conditional_.push_back({std::move(life), std::move(condition)});
}

void Seconds::Schedule(LifePtr life) {
    Scheduler::Current().AtTime(std::move(life), Time::NowPrecise() + seconds, false);
}
void RealSeconds::Schedule(LifePtr life) {
    Scheduler::Current().AtTime(std::move(life), Time::UnscaledPrecise() + seconds, true);
}

namespace {
constexpr double kTimeTolerance = 1e-6;

// Takes the entries that are due out of a list, keeping the order of the rest, so that coroutines queued while
// the due ones run wait for their own turn.
template <typename Entry, typename Due>
std::vector<Entry> TakeDue(std::vector<Entry>& list, Due due) {
    std::vector<Entry> ready;
    auto keep = list.begin();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (!it->life->alive) continue;
        if (due(*it))
            ready.push_back(std::move(*it));
        else
            *keep++ = std::move(*it);
    }
    list.erase(keep, list.end());
    return ready;
}
}  // namespace

void Scheduler::RunNextFrame() {
    int64_t frame = Time::FrameCount();
    for (auto& entry : TakeDue(nextFrame_, [frame](const Framed& e) { return e.frame < frame; })) {
        Resume(std::move(entry.life));
    }
}

void Scheduler::RunTimed() {
    int64_t frame = Time::FrameCount();
    double scaled = Time::NowPrecise();
    double unscaled = Time::UnscaledPrecise();
    auto ready = TakeDue(timed_, [&](const Timed& e) {
        // A hair of tolerance, so that 6 frames of 1/30 s reach 0.2 s whatever the rounding.
        return e.frame < frame && (e.unscaled ? unscaled : scaled) >= e.deadline - kTimeTolerance;
    });
    for (auto& entry : ready) Resume(std::move(entry.life));

    // A condition is tested once a frame; a coroutine that waits again is tested from the next frame on.
    auto waiting = std::move(conditional_);
    conditional_.clear();
    for (auto& entry : waiting) {
        if (!entry.life->alive) continue;
        bool holds = false;
        try {
            holds = entry.condition();
        } catch (...) {
            detail::ReportCoroutineError(std::current_exception());
            Stop(entry.life);
            continue;
        }
        if (holds)
            Resume(std::move(entry.life));
        else
            conditional_.push_back(std::move(entry));
    }
    // Keep the ones queued while resuming after the ones still waiting, in the order they were queued.
}

void Scheduler::RunFixedStep() {
    auto ready = std::move(fixedStep_);
    fixedStep_.clear();
    for (auto& life : ready) Resume(std::move(life));
}

void Scheduler::RunEndOfFrame() {
    auto ready = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& life : ready) Resume(std::move(life));
}

void Scheduler::Track(const LifePtr& life) {
    if (tracked_.size() > 256 && tracked_.size() % 256 == 0) {
        std::erase_if(tracked_, [](const std::weak_ptr<CoroutineLife>& w) {
            auto l = w.lock();
            return !l || !l->alive;
        });
    }
    tracked_.push_back(life);
}

void Scheduler::DestroyAll() {
    auto tracked = std::move(tracked_);
    tracked_.clear();
    // Latest first, so that a frame is ended before the frames that it awaits.
    for (auto it = tracked.rbegin(); it != tracked.rend(); ++it) {
        if (auto life = it->lock(); life && life->alive) {
            life->alive = false;
            life->handle.destroy();
        }
    }
    nextFrame_.clear();
    endOfFrame_.clear();
    fixedStep_.clear();
    timed_.clear();
    conditional_.clear();
}

size_t Scheduler::Pending() const {
    return nextFrame_.size() + endOfFrame_.size() + fixedStep_.size() + timed_.size() + conditional_.size();
}

Task<> WhenAll(std::vector<Task<>> tasks) {
    for (auto& task : tasks) co_await task;
}

namespace detail {
void ReportCoroutineError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error("ExceptionType: {} Message: {}", typeid(e).name(), e.what());
    } catch (...) {
        Log::Error("ExceptionType: unknown Message: a coroutine failed");
    }
}
void ReportHandlerError(const std::exception_ptr& error) { ReportCoroutineError(error); }
}  // namespace detail

}  // namespace engine
