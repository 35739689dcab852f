#pragma once
// The reward provider: a plain service, bound after the lives service, that turns a reward into changes of the
// player record through the record writer, of the lives counter, of the device preferences, or of the season
// pass. Every grant is sent and not awaited; its effect comes back with the next delivery of the record.
//
// Infinite lives keep a running end in memory: grants made before the record returns extend one another, each from
// the end the one before it wrote, instead of all starting from the stored end.
#include "engine/core/DateTime.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/IRewardsProvider.h"
#include "game/framework/DiContainer.h"

#include <vector>

class IDataService;
class IFirebaseAnalyticsService;
class IFirestoreService;
class IUserNetHandler;
class IUserService;
namespace platform {
class Preferences;
}

class RewardsProvider : public IRewardsProvider {
public:
    static constexpr const char* kNoAdsKey = "NO_ADS";
    static constexpr const char* kFirstTimePurchaseKey = "FIRST_TIME_PURCHASE";
    // The life cap of the season pass and of the life-cap reward.
    static constexpr int kIncreasedLifeCap = 8;

    void Inject(Injection& in) {
        in(userNetHandler);
        in(userService);
        in(dataService);
        in(firestoreService);
        in(analyticsService);
        in(preferences);
    }

    void ReceiveReward(RewardType rewardType, int receiveValue) override;
    // Not gated, like the three below.
    void ReceiveReward(CurrencyType currencyType, int receiveValue) override;
    // Const adds lives up to the record's life cap; Infinity grants seconds of infinite lives.
    void ReceiveReward(LifeType lifeType, int receiveValue) override;
    void ReceiveReward(BoostType boosterType, int receiveValue) override;
    // Minutes of one infinity booster, from its stored end when that is still ahead.
    void ReceiveReward(InfinityBoosterType infinityBoosterType, int durationInMinutes);
    void ReceiveReward(AdsRemove adsRemoveType);

    // The first `day` days of the daily bonus calendar.
    std::vector<RewardContainer> GetRewardsByDay(int day) const;
    // The daily free store item's candidates; empty without the configuration.
    std::vector<RewardContainer> GetFreeDailyStoreReward() const;

    // The running end of infinite lives granted in this run; the earliest time until the first grant.
    engine::DateTime OldEndTime() const { return oldEndTime; }

private:
    void AddLives(int count);
    void AddInfiniteLives(int seconds);

    IUserNetHandler* userNetHandler = nullptr;
    IUserService* userService = nullptr;
    IDataService* dataService = nullptr;
    IFirestoreService* firestoreService = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    platform::Preferences* preferences = nullptr;
    engine::DateTime oldEndTime;
};
