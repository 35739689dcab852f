/*
 * Each delivered document or directly set record replaces currentUser, and ScheduleNotification
 * folds a burst of replacements into one profileUpdated event. The event passes the record held at
 * the moment of sending, so a delivery during the wait needs no wait of its own.
 */
#include "game/player/UserService.h"

#include "engine/core/Log.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/puzzle/level/GameManager.h"
#include "platform/documents/DocumentStore.h"

#include <nlohmann/json.hpp>

UserService::~UserService() {
    *alive = false;
    waitRoutine.Stop();
    if (firestoreService) firestoreService->ProfileUpdated().Remove(this);
}

void UserService::Initialize() {
    BaseService::Initialize();
    if (firestoreService) {
        firestoreService->ProfileUpdated().Add(
            this, [this](const platform::DocumentSnapshot& snapshot) { OnProfileUpdated(snapshot); });
    }
}

void UserService::OnProfileUpdated(const platform::DocumentSnapshot& snapshot) {
    if (!snapshot.Exists()) {
        engine::Log::Warning("The player document is gone; the last record stays");
        return;
    }
    // The old record is freed here, so a pointer got earlier from CurrentUser is dead after a
    // delivery.
    currentUser = std::make_unique<UserData>(UserData::FromDocument(snapshot.Data()));
    ScheduleNotification();
}

void UserService::SetCurrentUser(const UserData& user) {
    currentUser = std::make_unique<UserData>(user);
    ScheduleNotification();
}

void UserService::ScheduleNotification() {
    // A wait whose host was stopped under it would never end; a new one takes its place.
    if (waiting && waitRoutine.Running()) return;
    if (GameManager* host = GameManager::Instance.Get()) {
        waiting = true;
        // The routine that comes back may not be running; the flag is then undone and the event
        // goes out at once.
        waitRoutine = host->StartRoutine(Wait(alive));
        if (waitRoutine.Running()) return;
        waiting = false;
    }
    engine::Log::Warning("No running game manager to wait on; the profile update is sent at once");
    profileUpdated.Raise(currentUser.get());
}

// The parameter keeps the shared flag alive in the coroutine's own frame, so the test after the
// wait touches no member of a service that is gone.
engine::Routine UserService::Wait(std::shared_ptr<bool> alive) {
    co_await engine::Seconds(kDelaySeconds);
    if (!*alive) co_return;
    waiting = false;
    profileUpdated.Raise(currentUser.get());
}
