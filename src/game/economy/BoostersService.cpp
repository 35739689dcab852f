/*
 * Keeps the in-memory infinity flags in step with the player record. A profile update recomputes
 * them from the stored end times, and a countdown's end clears one and writes the change through
 * the net handler. Both paths take the time from the Firestore service and do nothing without it
 * or without a current user. Injection has to come before Initialize, which subscribes to the
 * injected services; the destructor removes those subscriptions.
 */
#include "game/economy/BoostersService.h"

#include "engine/core/Log.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/InfinityBoosters.h"
#include "game/player/UserData.h"

void BoostersService::Inject(Injection& in) {
    BaseService::Inject(in);
    in(userService);
    in(userNetHandler);
    in(boostersTimer);
    in(firestoreService);
}

BoostersService::~BoostersService() {
    // Another service may have taken Instance since, so it is cleared only while it still points
    // here.
    if (Instance.Get() == this) Instance = nullptr;
    if (userService) userService->ProfileUpdated().Remove(this);
    if (boostersTimer) {
        for (const InfinityBoosterFields& booster : InfinityBoosters())
            boostersTimer->InfinityEnded(booster.kind).Remove(this);
    }
}

void BoostersService::Initialize() {
    BaseService::Initialize();
    Instance = this;
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* user) { OnProfileUpdated(user); });
    if (!boostersTimer) return;
    for (const InfinityBoosterFields& booster : InfinityBoosters()) {
        // The handler runs long after this loop pass, so it captures its own copy of the kind.
        const Kind kind = booster.kind;
        boostersTimer->InfinityEnded(kind).Add(this, [this, kind] { OnInfinityEnded(kind); });
    }
}

void BoostersService::OnProfileUpdated(UserData* user) {
    const UserData* current = userService ? userService->CurrentUser() : nullptr;
    if (!user || !current || !firestoreService) return;
    const engine::DateTime now = firestoreService->GetLocalTime();
    // A kind the record does not flag keeps its flag here.
    for (const InfinityBoosterFields& booster : InfinityBoosters()) {
        if (current->*booster.flag) SetIsInfinity(booster.kind, (user->*booster.endTime).ToLocal() > now);
    }
}

void BoostersService::OnInfinityEnded(Kind kind) {
    UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (!user || !firestoreService) return;
    const InfinityBoosterFields& booster = InfinityBoosterOf(kind);
    const engine::DateTime now = firestoreService->GetLocalTime();
    if ((user->*booster.endTime).ToLocal() > now) {
        // The period was extended after the countdown began; its next start counts towards the new end.
        engine::Log::Info("Debug?");
        return;
    }
    // A kind the record no longer flags has nothing to end: neither the local flag nor the record
    // is touched.
    if (!(user->*booster.flag)) return;
    SetIsInfinity(kind, false);
    if (userNetHandler) (userNetHandler->*booster.write)(false, now);
}
