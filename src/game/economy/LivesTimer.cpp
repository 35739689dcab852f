#include "game/economy/LivesTimer.h"

#include "game/framework/IApplicationService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"

LivesTimer::~LivesTimer() { Unsubscribe(); }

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
    const engine::DateTime now = firestoreService ? firestoreService->GetLocalTime() : engine::DateTime::Now();
    countdown.Start(applicationService, now, time);
}
