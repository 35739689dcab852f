#include "game/economy/LivesTimer.h"

#include "game/framework/IApplicationService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"

LivesTimer::~LivesTimer() {
    *alive = false;
    Unsubscribe();
}

void LivesTimer::PostConstructor() {
    if (!applicationService) return;
    applicationService->PauseTriggered().Add(this, [this](bool paused) { OnPause(paused); });
    applicationService->DestroyTriggered().Add(this, [this] { OnDestroyed(); });
}

void LivesTimer::OnDestroyed() {
    Unsubscribe();
    applicationService = nullptr;
}

void LivesTimer::Unsubscribe() {
    if (!applicationService) return;
    applicationService->PauseTriggered().Remove(this);
    applicationService->DestroyTriggered().Remove(this);
}

void LivesTimer::OnPause(bool paused) {
    // A pause itself changes nothing: the count is set right from the stored end when the game comes back.
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (paused || !user || !user->InfinityHealth) return;
    UpdateInfinityLivesTimer(user->InfinityLivesEndTime.ToLocal());
}

void LivesTimer::UpdateInfinityLivesTimer(engine::DateTime time) {
    if (!applicationService) return;
    applicationService->StopSpecificCoroutine(countdown);
    countdown = {};
    countdown = applicationService->StartSimpleCoroutine(Countdown(time, alive));
}

void LivesTimer::Tell(float seconds) {
    infinityLivesTimeLeft = seconds;
    infinityLivesRemain.Raise(seconds);
}

engine::Routine LivesTimer::Countdown(engine::DateTime target, std::shared_ptr<bool> alive) {
    const engine::DateTime now = firestoreService ? firestoreService->GetLocalTime() : engine::DateTime::Now();
    auto seconds = static_cast<float>((target - now).TotalSeconds());
    Tell(seconds);
    for (;;) {
        if (seconds <= 0) {
            infinityLivesEnded.Raise();
            co_return;
        }
        Tell(seconds);
        co_await engine::RealSeconds(1);
        if (!*alive) co_return;
        seconds -= 1;
    }
}
