#pragma once
// A countdown of whole real-time seconds towards an end time that is read once, when it starts: it tells the
// seconds left at its start and once a second, then raises its end event once and stops. It runs on the
// application service's routine runner, so a slowed or stopped game clock does not slow it, and it is corrected
// only by a restart. The infinite-lives countdown and each infinity booster's countdown are one of these; their
// owners keep it for their own life.
#include "engine/core/DateTime.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

#include <functional>
#include <memory>

class IApplicationService;

class SecondsCountdown {
public:
    // With `tellBeforeTest`, a start tells the seconds left once before it tests them, so a start with time left
    // tells them twice and a start past the end tells the non-positive value once. `ended` is the event raised at
    // the end; the countdown's own when null.
    explicit SecondsCountdown(bool tellBeforeTest, engine::Event<>* ended = nullptr)
        : tellBeforeTest_(tellBeforeTest), ended_(ended ? ended : &ownEnded_) {}
    ~SecondsCountdown() { *alive_ = false; }
    SecondsCountdown(const SecondsCountdown&) = delete;
    SecondsCountdown& operator=(const SecondsCountdown&) = delete;

    engine::Event<float>& Remain() { return remain_; }
    engine::Event<>& Ended() { return *ended_; }
    // The seconds told last.
    float TimeLeft() const { return timeLeft_; }
    // Between a start and its end or stop; no longer while the end event is raised.
    bool Running() const { return handle_.Running(); }

    // Stops a running count, then counts from `now` towards `target`. Without a runner nothing starts.
    void Start(IApplicationService* runner, engine::DateTime now, engine::DateTime target);
    // Nothing when it does not run.
    void Stop(IApplicationService* runner);

private:
    engine::Routine Count(float seconds, std::shared_ptr<bool> alive);
    void Tell(float seconds);

    bool tellBeforeTest_;
    engine::Event<float> remain_;
    engine::Event<> ownEnded_;
    engine::Event<>* ended_;
    float timeLeft_ = 0;
    engine::RoutineHandle handle_;
    int starts_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Hears the application's pauses and resumes for a countdown's owner, which is not a scene object, until the owner or
// the application service goes; when the service goes first, the owner's pointer to it is cleared, since its
// routine runner goes with it.
class PauseHook {
public:
    PauseHook() = default;
    PauseHook(const PauseHook&) = delete;
    PauseHook& operator=(const PauseHook&) = delete;
    ~PauseHook() { Release(); }

    // `service` is the owner's field; nothing happens while it is null.
    void Attach(IApplicationService*& service, std::function<void(bool paused)> onPause);

private:
    void Release();
    IApplicationService** service_ = nullptr;
};
