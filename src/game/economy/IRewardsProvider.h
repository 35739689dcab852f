#pragma once
// The one point through which the economy grants a reward: purchases, the daily bonus and offers, the events, the
// season pass and the piggy bank hand it a kind and a count.
#include "game/economy/RewardTypes.h"
#include "game/player/BoostType.h"

class IRewardsProvider {
public:
    virtual ~IRewardsProvider() = default;
    // Passes the reward through the level gate first.
    virtual void ReceiveReward(RewardType rewardType, int receiveValue) = 0;
    virtual void ReceiveReward(CurrencyType currencyType, int receiveValue) = 0;
    virtual void ReceiveReward(LifeType lifeType, int receiveValue) = 0;
    virtual void ReceiveReward(BoostType boosterType, int receiveValue) = 0;
};
