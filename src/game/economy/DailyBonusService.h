#pragma once
// The daily bonus: a plain service, bound after the reward provider, that decides from the record whether a reward
// is due. From puzzle level 5 a player may claim one reward a day; claims a day apart walk through the seven days
// of the calendar and start again at day 1, and a gap of two days or more starts the streak again. The streak lives
// in the record's `DailyRewardDay` and `DailyRewardLastTime`; the popup grants and stores the claim.
#include "game/economy/IDailyBonusService.h"
#include "game/framework/BaseService.h"

class IFirestoreService;
class IUserNetHandler;
class IUserService;
class RewardsProvider;

class DailyBonusService : public IDailyBonusService, public BaseService {
public:
    static constexpr int LEVEL_REQUIREMENT = 5;

    void Inject(Injection& in) {
        BaseService::Inject(in);
        in(userService);
        in(firestoreService);
        in(rewardsProvider);
        in(userNetHandler);
    }

    bool IsRewardAvailable() override;
    std::vector<RewardContainer> GetRewards() override;
    void TestSetSecondsBetweenRewards(int seconds) override { secondsBetweenRewards = seconds; }

private:
    // Seconds from the last claim to the device's local time now; the stored claim time is an instant, so the
    // time zone the device is in does not matter.
    double SecondsSinceLastClaim();

    IUserService* userService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    RewardsProvider* rewardsProvider = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    int secondsBetweenRewards = 86400;
};
