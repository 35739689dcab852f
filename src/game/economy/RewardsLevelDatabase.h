#pragma once
// The level gate of the economy's rewards: a kind listed here is granted only from its level on; before that the
// fallback reward takes its place. One record for the whole game, at "Rewards Level Database", loaded on the
// first gate test and held for the run.
#include "engine/assets/Asset.h"
#include "engine/scene/Runtime.h"
#include "game/economy/RewardTypes.h"

#include <string>
#include <utility>
#include <vector>

struct RewardLevelBlob {
    TILVARO_RECORD(RewardLevelBlob)
public:
    // A label for the reader of the record.
    std::string name;
    RewardType rewardType = RewardType::None;
    // The first puzzle level at which the kind is granted as it is.
    int levelToUnlock = 0;
};

class RewardsLevelDatabase : public engine::Asset {
    TILVARO_TYPE(RewardsLevelDatabase, engine::Asset)

public:
    static constexpr const char* kPath = "Rewards Level Database";

    // The gate record; null when the content has none, and then nothing is gated.
    static RewardsLevelDatabase* Instance();
    // What to grant for `count` of `reward` at `currentLevel`: the first entry of the kind decides; below its
    // level the fallback and its count, otherwise the reward unchanged. The fallback is not gated again.
    static std::pair<RewardType, int> TryGetReward(RewardType reward, int count, int currentLevel);

    std::vector<RewardLevelBlob> rewards;
    RewardType fallback = RewardType::Coins;
    int fallbackCount = 0;

private:
    static inline engine::Static<RewardsLevelDatabase*> instance{nullptr};
};
