#pragma once
// The seven infinity-booster countdowns: a plain service bound after the piggy bank controller, each kind counting
// whole real-time seconds towards its stored end. They run only around a level, never during one: the pregame
// popup starts all seven when it shows and stops them all when it goes (its view raises CleanUp), and a resume
// outside a level starts the kinds the record flags. A start leaves a running countdown alone; a resume restarts
// it from the stored end, so time away counts and a period that ran out while away ends at once.
#include "game/economy/IBoostersTimer.h"
#include "game/economy/SecondsCountdown.h"
#include "game/framework/DiContainer.h"

#include <array>
#include <memory>

class IApplicationService;
class IFirestoreService;
class IUserService;

class BoostersTimer : public IBoostersTimer {
public:
    // Raised by the pregame popup's view whenever it is disabled.
    static inline engine::StaticEvent<> CleanUp;
    // The ends of the pre-level kinds, class-wide so the pregame popup's buttons can hear them.
    static inline engine::StaticEvent<> InfinityRocketEnded;
    static inline engine::StaticEvent<> InfinityDynamiteEnded;
    static inline engine::StaticEvent<> InfinityColorBombEnded;

    BoostersTimer();
    ~BoostersTimer() override;

    void Inject(Injection& in);

    engine::Event<float>& InfinityRemain(Kind kind) override { return Countdown(kind).Remain(); }
    engine::Event<>& InfinityEnded(Kind kind) override { return Countdown(kind).Ended(); }
    float InfinityTimeLeft(Kind kind) const override { return countdowns_[Index(kind)]->TimeLeft(); }
    void UpdateInfinityTimer(Kind kind, engine::DateTime time) override;

    // Lets CleanUp stop every countdown; the pregame popup calls it once, when it loads its view.
    void Initialise();
    void StopAll();
    bool Running(Kind kind) const { return countdowns_[Index(kind)]->Running(); }

private:
    static size_t Index(Kind kind) { return static_cast<size_t>(kind); }
    SecondsCountdown& Countdown(Kind kind) { return *countdowns_[Index(kind)]; }
    void PostConstructor();
    void OnPause(bool paused);
    void Start(Kind kind, engine::DateTime time);

    IUserService* userService = nullptr;
    IApplicationService* applicationService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    engine::Event<> inLevelEnded_[4];
    std::array<std::unique_ptr<SecondsCountdown>, 7> countdowns_;
    PauseHook pauseHook_;
};

// A level is being played: its controller exists and plays. A controller on its way out counts as none.
bool LevelBeingPlayed();
