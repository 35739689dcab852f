#pragma once
// The infinite-lives countdown: a plain service, bound right after the record writer, that counts whole real-time
// seconds towards an end time read once when it starts, on the application service's routine runner, so a slowed
// or stopped game clock does not slow it. It is corrected only by a restart: the lives service restarts it on
// every delivery of the record while infinite lives are on, and it restarts itself on every resume.
#include "engine/core/Routine.h"
#include "game/economy/ILivesTimer.h"
#include "game/framework/DiContainer.h"

#include <memory>

class IApplicationService;
class IFirestoreService;
class IUserService;

class LivesTimer : public ILivesTimer {
public:
    ~LivesTimer() override;

    void Inject(Injection& in) {
        in(userService);
        in(applicationService);
        in(firestoreService);
        in.Then([this] { PostConstructor(); });
    }

    engine::Event<float>& InfinityLivesRemain() override { return infinityLivesRemain; }
    engine::Event<>& InfinityLivesEnded() override { return infinityLivesEnded; }
    float InfinityLivesTimeLeft() const override { return infinityLivesTimeLeft; }
    void UpdateInfinityLivesTimer(engine::DateTime time) override;

private:
    void PostConstructor();
    void OnPause(bool paused);
    void OnDestroyed();
    void Unsubscribe();
    engine::Routine Countdown(engine::DateTime target, std::shared_ptr<bool> alive);
    void Tell(float seconds);

    IUserService* userService = nullptr;
    IApplicationService* applicationService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    engine::Event<float> infinityLivesRemain;
    engine::Event<> infinityLivesEnded;
    float infinityLivesTimeLeft = 0;
    engine::RoutineHandle countdown;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
