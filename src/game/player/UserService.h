#pragma once
// The user service: a plain service that turns each delivery of the player document into a fresh record and, a
// second of game time later, tells everyone once for all deliveries of that second. The second is a routine on
// the game manager's object, which lives for the whole run.
//
// A record is never made up: until the first delivered document CurrentUser is null, and a delivery saying the
// document is missing (after a developer reset) keeps the last record.
#include "engine/core/Routine.h"
#include "game/framework/BaseService.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"

#include <memory>

class IFirestoreService;
class IUserNetHandler;

namespace platform {
class DocumentSnapshot;
}

class UserService : public IUserService, public BaseService {
public:
    static constexpr double kDelaySeconds = 1;

    ~UserService() override;

    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(firestoreService);
        in(userNetHandler);
    }

    engine::Event<UserData*>& ProfileUpdated() override { return profileUpdated; }
    UserData* CurrentUser() override { return currentUser.get(); }
    void SetCurrentUser(const UserData& user) override;

protected:
    void Initialize() override;

private:
    void OnProfileUpdated(const platform::DocumentSnapshot& snapshot);
    void ScheduleNotification();
    engine::Routine Wait(std::shared_ptr<bool> alive);

    IFirestoreService* firestoreService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    std::unique_ptr<UserData> currentUser;
    engine::Event<UserData*> profileUpdated;
    bool waiting = false;
    engine::RoutineHandle waitRoutine;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
