/*
 * Binds the members of the economy's configuration types to field names and implements the
 * look-ups by calendar day and by product id. The two treat a miss differently: a day outside the
 * calendar throws, while an unknown product id gives an empty product. Both return copies, so a
 * caller can change the result without touching the shared configuration.
 */
#include "game/economy/EconomyConfigs.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "game/economy/EconomyEnums.h"

#include <stdexcept>

TILVARO_DEFINE_RECORD(RewardContainer)
void RewardContainer::Describe(engine::TypeBuilder<RewardContainer>& t) {
    t.Field("rewardType", &RewardContainer::rewardType).Field("count", &RewardContainer::count);
}

TILVARO_DEFINE_TYPE(DailyRewardsConfig)
void DailyRewardsConfig::Describe(engine::TypeBuilder<DailyRewardsConfig>& t) {
    t.Field("Rewards", &DailyRewardsConfig::Rewards);
}

std::vector<RewardContainer> DailyRewardsConfig::GetRewardsByDay(int day) const {
    // Day 0 is valid and gives an empty list. With seven entries, day 7 gives them all and day 8
    // throws.
    if (day < 0 || day > static_cast<int>(Rewards.size())) {
        throw std::out_of_range("the daily calendar has no day " + std::to_string(day));
    }
    // The result accumulates: day 3 gives the entries of days 1, 2 and 3, not just the third.
    return {Rewards.begin(), Rewards.begin() + day};
}

TILVARO_DEFINE_TYPE(FreeDailyStoreReward)
void FreeDailyStoreReward::Describe(engine::TypeBuilder<FreeDailyStoreReward>& t) {
    t.Field("Rewards", &FreeDailyStoreReward::Rewards);
}

TILVARO_DEFINE_RECORD(RewardSprite)
void RewardSprite::Describe(engine::TypeBuilder<RewardSprite>& t) {
    t.Field("type", &RewardSprite::type).Field("sprite", &RewardSprite::sprite);
}

TILVARO_DEFINE_TYPE(RewardSpritesDatabase)
void RewardSpritesDatabase::Describe(engine::TypeBuilder<RewardSpritesDatabase>& t) {
    // The list is inherited from the SpritesDatabase template, which has no description of its
    // own, so it is described here.
    t.Field("sprites", &RewardSpritesDatabase::sprites);
}

TILVARO_DEFINE_RECORD(ShopProductsConfig::Reward)
void ShopProductsConfig::Reward::Describe(engine::TypeBuilder<Reward>& t) {
    t.Field("rewardType", &Reward::rewardType).Field("count", &Reward::count);
}

TILVARO_DEFINE_RECORD(ShopProductsConfig::Product)
void ShopProductsConfig::Product::Describe(engine::TypeBuilder<Product>& t) {
    t.Field("title", &Product::title)
        .Field("id", &Product::id)
        .Field("mainReward", &Product::mainReward)
        .Field("additionalRewards", &Product::additionalRewards)
        .Field("firstTimePurchaseImage", &Product::firstTimePurchaseImage)
        .Field("firstTimePurchasePopupImage", &Product::firstTimePurchasePopupImage);
}

TILVARO_DEFINE_TYPE(ShopProductsConfig)
void ShopProductsConfig::Describe(engine::TypeBuilder<ShopProductsConfig>& t) {
    // Despite its name this list holds products, each with rewards of its own.
    t.Field("rewards", &ShopProductsConfig::rewards);
}

ShopProductsConfig::Product ShopProductsConfig::GetProductByType(const std::string& id) const {
    for (const Product& product : rewards) {
        if (product.id == id) return product;
    }
    return {};
}
