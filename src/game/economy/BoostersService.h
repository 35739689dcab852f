#pragma once
// The booster service: a plain service bound right after the infinity-booster countdowns that keeps one flag per
// kind from the record (a flagged kind runs while its stored end is ahead of the clock) and ends a kind's period
// in the record when its countdown runs out and the stored end is past. Reached by the level's booster buttons
// through Instance.
#include "engine/scene/Runtime.h"
#include "game/economy/IBoostersService.h"
#include "game/economy/IBoostersTimer.h"
#include "game/framework/BaseService.h"

#include <array>

class IFirestoreService;
class IUserNetHandler;
class IUserService;
class UserData;

class BoostersService : public IBoostersService, public BaseService {
public:
    static inline engine::Static<BoostersService*> Instance{nullptr};

    ~BoostersService() override;

    void Inject(Injection& in);

    bool IsInfinity(Kind kind) const override { return flags_[static_cast<size_t>(kind)]; }
    void SetIsInfinity(Kind kind, bool value) override { flags_[static_cast<size_t>(kind)] = value; }
    bool IsInfinityRocket() const { return IsInfinity(Kind::Rocket); }
    bool IsInfinityDynamite() const { return IsInfinity(Kind::Dynamite); }
    bool IsInfinityColorBomb() const { return IsInfinity(Kind::ColorBomb); }

protected:
    void Initialize() override;

private:
    void OnProfileUpdated(UserData* user);
    void OnInfinityEnded(Kind kind);

    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    IBoostersTimer* boostersTimer = nullptr;
    IFirestoreService* firestoreService = nullptr;
    std::array<bool, 7> flags_{};
};
