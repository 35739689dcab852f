#pragma once
// The infinite-lives countdown: a plain service, bound right after the record writer, that counts whole real-time
// seconds towards an end time read once when it starts, on the application service's routine runner, so a slowed
// or stopped game clock does not slow it. It is corrected only by a restart: the lives service restarts it on
// every delivery of the record while infinite lives are on, and it restarts itself on every resume.
#include "game/economy/ILivesTimer.h"
#include "game/economy/SecondsCountdown.h"
#include "game/framework/DiContainer.h"

class IApplicationService;
class IFirestoreService;
class IUserService;

class LivesTimer : public ILivesTimer {
public:
    void Inject(Injection& in) {
        in(userService);
        in(applicationService);
        in(firestoreService);
        in.Then([this] { PostConstructor(); });
    }

    engine::Event<float>& InfinityLivesRemain() override { return countdown.Remain(); }
    engine::Event<>& InfinityLivesEnded() override { return countdown.Ended(); }
    float InfinityLivesTimeLeft() const override { return countdown.TimeLeft(); }
    void UpdateInfinityLivesTimer(engine::DateTime time) override;

private:
    void PostConstructor();
    void OnPause(bool paused);

    IUserService* userService = nullptr;
    IApplicationService* applicationService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    // A start with time left tells it twice.
    SecondsCountdown countdown{true};
    PauseHook pauseHook;
};
