#pragma once
// One reward of an event's prize, a season-pass level or a piggy bank level: a kind and its count (seconds for
// infinite lives, minutes for the infinity boosters, an amount otherwise).
#include "engine/core/Type.h"
#include "game/economy/RewardTypes.h"

struct EventReward {
    TILVARO_RECORD(EventReward)
public:
    RewardType rewardType = RewardType::Coins;
    int rewardCount = 0;

    EventReward Clone() const { return *this; }
};
