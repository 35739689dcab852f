/*
 * Owns one countdown per booster kind and decides when each may start. An outside request is
 * refused during a level or while that kind already runs, whereas a resume restarts the flagged
 * kinds outright. Both go through Start, which takes the current time from the Firestore service,
 * or from the system clock without one. CleanUp stops the countdowns only after Initialise has
 * subscribed to it.
 */
#include "game/economy/BoostersTimer.h"

#include "engine/scene/Entity.h"
#include "game/framework/IApplicationService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserService.h"
#include "game/player/InfinityBoosters.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/LevelManager.h"

bool LevelBeingPlayed() {
    const LevelManager* level = LevelManager::Instance.Get();
    if (!level || level->IsDestroying() || level->GetEntity().IsDestroying()) return false;
    return level->GetGameState() == GameState::Playing;
}

BoostersTimer::BoostersTimer() {
    // Indexed by the kind's number, so the pre-level kinds must be 0 to 2 in this order. The
    // in-level kinds follow from 3: kind 5 uses inLevelEnded_[2].
    engine::Event<>* preLevelEnded[] = {&InfinityRocketEnded, &InfinityDynamiteEnded, &InfinityColorBombEnded};
    for (const InfinityBoosterFields& booster : InfinityBoosters()) {
        const size_t i = Index(booster.kind);
        // A pre-level countdown tells its time at the start before it tests it; an in-level one only tests it.
        engine::Event<>* ended = booster.preLevel ? preLevelEnded[i] : &inLevelEnded_[i - 3];
        countdowns_[i] = std::make_unique<SecondsCountdown>(booster.preLevel, ended);
    }
}

void BoostersTimer::Inject(Injection& in) {
    in(userService);
    in(applicationService);
    in(firestoreService);
    in.Then([this] { PostConstructor(); });
}

BoostersTimer::~BoostersTimer() { CleanUp.Remove(this); }

void BoostersTimer::PostConstructor() {
    pauseHook_.Attach(applicationService, [this](bool paused) { OnPause(paused); });
}

void BoostersTimer::Initialise() {
    // Removing first leaves one subscription however often this is called.
    CleanUp.Remove(this);
    CleanUp.Add(this, [this] { StopAll(); });
}

void BoostersTimer::StopAll() {
    for (auto& countdown : countdowns_) countdown->Stop(applicationService);
}

void BoostersTimer::UpdateInfinityTimer(Kind kind, engine::DateTime time) {
    if (LevelBeingPlayed() || Countdown(kind).Running()) return;
    Start(kind, time);
}

void BoostersTimer::Start(Kind kind, engine::DateTime time) {
    const engine::DateTime now = firestoreService ? firestoreService->GetLocalTime() : engine::DateTime::Now();
    Countdown(kind).Start(applicationService, now, time);
}

void BoostersTimer::OnPause(bool paused) {
    const UserData* user = userService ? userService->CurrentUser() : nullptr;
    if (paused || !user || LevelBeingPlayed()) return;
    // A countdown that ran through the pause lost the time away: each flagged kind counts again from its end.
    for (const InfinityBoosterFields& booster : InfinityBoosters()) {
        // Calls Start directly because UpdateInfinityTimer would skip a kind whose countdown is
        // still running.
        if (user->*booster.flag) Start(booster.kind, (user->*booster.endTime).ToLocal());
    }
}
