/*
 * Maps the gate record and its entries to named fields, fetches the record on demand and swaps a
 * reward that is still locked for the fallback. A missing record, an unlisted kind and a reached
 * level all lead to the same result, the reward as it was asked for.
 */
#include "game/economy/RewardsLevelDatabase.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeBuilder.h"
#include "game/economy/EconomyEnums.h"

#include <algorithm>

TILVARO_DEFINE_RECORD(RewardLevelBlob)
void RewardLevelBlob::Describe(engine::TypeBuilder<RewardLevelBlob>& t) {
    t.Field("name", &RewardLevelBlob::name)
        .Field("rewardType", &RewardLevelBlob::rewardType)
        .Field("levelToUnlock", &RewardLevelBlob::levelToUnlock);
}

TILVARO_DEFINE_TYPE(RewardsLevelDatabase)
void RewardsLevelDatabase::Describe(engine::TypeBuilder<RewardsLevelDatabase>& t) {
    t.Field("rewards", &RewardsLevelDatabase::rewards)
        .Field("fallback", &RewardsLevelDatabase::fallback)
        .Field("fallbackCount", &RewardsLevelDatabase::fallbackCount);
}

RewardsLevelDatabase* RewardsLevelDatabase::Instance() {
    // While the record does not exist nothing is cached, so the next call looks again.
    if (!instance.Get() && engine::Resources::Exists<RewardsLevelDatabase>(kPath)) {
        instance = engine::Resources::Load<RewardsLevelDatabase>(kPath);
    }
    return instance.Get();
}

std::pair<RewardType, int> RewardsLevelDatabase::TryGetReward(RewardType reward, int count, int currentLevel) {
    const RewardsLevelDatabase* gate = Instance();
    if (!gate) return {reward, count};
    auto entry = std::find_if(gate->rewards.begin(), gate->rewards.end(),
                              [reward](const RewardLevelBlob& blob) { return blob.rewardType == reward; });
    // With levelToUnlock 10, level 9 gets the fallback and level 10 the reward itself.
    if (entry != gate->rewards.end() && currentLevel < entry->levelToUnlock)
        return {gate->fallback, gate->fallbackCount};
    return {reward, count};
}
