/*
 * Adds the reward enumeration and the economy's records and assets to the type registry, then has
 * the fishing game and the fishing crate add theirs.
 */
#include "engine/core/TypeBuilder.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/EconomyEnums.h"
#include "game/economy/FishingCrate.h"
#include "game/economy/FishingGame.h"
#include "game/economy/RewardsLevelDatabase.h"

void RegisterEconomyTypes() {
    using engine::TypeRegistry;
    TypeRegistry::AddEnum(engine::EnumTraits<RewardType>::Info());
    // Nested records such as ShopProductsConfig::Product need an entry beside their owner. A new
    // economy type has to join this list to be registered here.
    for (const engine::TypeInfo* type :
         {&RewardContainer::StaticType(), &DailyRewardsConfig::StaticType(), &FreeDailyStoreReward::StaticType(),
          &RewardSprite::StaticType(), &RewardSpritesDatabase::StaticType(), &ShopProductsConfig::Reward::StaticType(),
          &ShopProductsConfig::Product::StaticType(), &ShopProductsConfig::StaticType(), &RewardLevelBlob::StaticType(),
          &RewardsLevelDatabase::StaticType()}) {
        TypeRegistry::Add(*type);
    }
    RegisterFishingGameTypes();
    RegisterFishingCrateTypes();
}
