#include "game/economy/LivesService.h"

#include "engine/core/Log.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"

LivesService::~LivesService() {
    if (userService) userService->ProfileUpdated().Remove(this);
    if (livesTimer) livesTimer->InfinityLivesEnded().Remove(this);
}

void LivesService::Initialize() {
    BaseService::Initialize();
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* user) { OnProfileUpdated(user); });
    if (livesTimer) livesTimer->InfinityLivesEnded().Add(this, [this] { OnInfinityLivesEnded(); });
}

void LivesService::OnProfileUpdated(UserData* user) {
    const UserData* current = userService ? userService->CurrentUser() : nullptr;
    if (!user || !current || !current->InfinityHealth || !livesTimer || !firestoreService) return;
    // Restarted even when the end is past: the countdown then ends at once and clears the flag.
    const engine::DateTime end = user->InfinityLivesEndTime.ToLocal();
    isInfinityLives = end > firestoreService->GetLocalTime();
    livesTimer->UpdateInfinityLivesTimer(end);
}

void LivesService::OnInfinityLivesEnded() {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (!user || !firestoreService) return;
    const engine::DateTime now = firestoreService->GetLocalTime();
    if (user->InfinityLivesEndTime.ToLocal() > now) {
        // The period was extended after the countdown began; the delivery of the new end restarts it.
        engine::Log::Info("Debug?");
        return;
    }
    if (!user->InfinityHealth) return;
    isInfinityLives = false;
    if (userNetHandler) userNetHandler->SetInfinityLives(false, now);
}
