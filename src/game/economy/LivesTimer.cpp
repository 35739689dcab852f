#include "game/economy/LivesTimer.h"

#include "game/framework/IApplicationService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"

void LivesTimer::PostConstructor() {
    pauseHook.Attach(applicationService, [this](bool paused) { OnPause(paused); });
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
