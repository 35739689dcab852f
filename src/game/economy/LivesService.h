#pragma once
// The lives service: a plain service, bound right after the infinite-lives countdown, that keeps the infinite-lives
// period running. Every delivery of the record while infinite lives are on restarts the countdown towards the
// stored end; when the countdown runs out and the stored end is past, the period is ended in the record. Nothing
// else ends it.
#include "game/economy/ILivesService.h"
#include "game/economy/ILivesTimer.h"
#include "game/framework/BaseService.h"

class IFirestoreService;
class IUserNetHandler;
class IUserService;
class UserData;

class LivesService : public ILivesService, public BaseService {
public:
    ~LivesService() override;

    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(userService);
        in(userNetHandler);
        in(livesTimer);
        in(firestoreService);
    }

    // The stored end was ahead of the clock at the last check.
    bool IsInfinityLives() const { return isInfinityLives; }

protected:
    void Initialize() override;

private:
    void OnProfileUpdated(UserData* user);
    void OnInfinityLivesEnded();

    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    ILivesTimer* livesTimer = nullptr;
    IFirestoreService* firestoreService = nullptr;
    bool isInfinityLives = false;
};
