/*
 * Runs the count as a routine on the application service, one step a second, and ties a
 * countdown's owner to that service's pause and destroy events.
 */
#include "game/economy/SecondsCountdown.h"

#include "game/framework/IApplicationService.h"

void SecondsCountdown::Start(IApplicationService* runner, engine::DateTime now, engine::DateTime target) {
    if (!runner) return;
    Stop(runner);
    const int start = ++starts_;
    engine::RoutineHandle handle =
        runner->StartSimpleCoroutine(Count(static_cast<float>((target - now).TotalSeconds()), alive_));
    // An end handler of the first step may have started the count again; that start's handle stays.
    if (start == starts_) handle_ = handle;
}

void SecondsCountdown::Stop(IApplicationService* runner) {
    if (runner) runner->StopSpecificCoroutine(handle_);
    handle_ = {};
}

void SecondsCountdown::Tell(float seconds) {
    timeLeft_ = seconds;
    remain_.Raise(seconds);
}

engine::Routine SecondsCountdown::Count(float seconds, std::shared_ptr<bool> alive) {
    if (tellBeforeTest_) Tell(seconds);
    for (;;) {
        if (seconds <= 0) {
            // Cleared before the event, so a handler can start the count again without its new
            // handle being lost.
            handle_ = {};
            ended_->Raise();
            co_return;
        }
        Tell(seconds);
        co_await engine::RealSeconds(1);
        // The countdown may be destroyed during the wait; the routine's own share of the flag
        // outlives it, so no member is touched first.
        if (!*alive) co_return;
        // A start with 2.5 seconds tells 2.5, 1.5 and 0.5, then ends at -0.5.
        seconds -= 1;
    }
}

void PauseHook::Attach(IApplicationService*& service, std::function<void(bool paused)> onPause) {
    Release();
    if (!service) return;
    service_ = &service;
    service->PauseTriggered().Add(this, std::move(onPause));
    service->DestroyTriggered().Add(this, [this] {
        // Copied because Release clears service_, and nulled only afterwards because Release still
        // needs the service to remove its handlers.
        IApplicationService** owner = service_;
        Release();
        if (owner) *owner = nullptr;
    });
}

void PauseHook::Release() {
    if (!service_) return;
    if (IApplicationService* service = *service_) {
        service->PauseTriggered().Remove(this);
        service->DestroyTriggered().Remove(this);
    }
    service_ = nullptr;
}
