#pragma once
// The economy's authored configuration, held by the static data for the whole run and read-only: the daily bonus
// calendar, the candidates of the daily free store item, the picture of every reward kind and the store's
// products. Every look-up is a scan in authored order, so the first entry of a key wins.
#include "engine/assets/Asset.h"
#include "game/economy/RewardTypes.h"

#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

// One entry per calendar day, day 1 first.
class DailyRewardsConfig : public engine::Asset {
    TILVARO_TYPE(DailyRewardsConfig, engine::Asset)

public:
    // A copy of the first `day` entries; std::out_of_range when the calendar is shorter.
    std::vector<RewardContainer> GetRewardsByDay(int day) const;

    std::vector<RewardContainer> Rewards;
};

// The items the daily free store offer picks from.
class FreeDailyStoreReward : public engine::Asset {
    TILVARO_TYPE(FreeDailyStoreReward, engine::Asset)

public:
    // The whole list: the offer chooses one itself.
    const std::vector<RewardContainer>& GetRandomRewardToday() const { return Rewards; }

    std::vector<RewardContainer> Rewards;
};

// Pictures by key. Pair is a record with a `type` and a `sprite`.
template <typename Pair>
class SpritesDatabase : public engine::Asset {
public:
    using KeyValue = Pair;
    using Key = decltype(Pair::type);

    // Null when no pair has the key.
    const engine::Sprite* GetSpriteByType(Key key) const {
        for (const KeyValue& pair : sprites) {
            if (pair.type == key) return pair.sprite;
        }
        return nullptr;
    }

    std::vector<KeyValue> sprites;
};

struct RewardSprite {
    TILVARO_RECORD(RewardSprite)
public:
    RewardType type = RewardType::Coins;
    const engine::Sprite* sprite = nullptr;
};

// The picture of every reward kind, wherever the meta game shows one.
class RewardSpritesDatabase : public SpritesDatabase<RewardSprite> {
    TILVARO_TYPE(RewardSpritesDatabase, engine::Asset)
};

// The store's products: what each product id grants.
class ShopProductsConfig : public engine::Asset {
    TILVARO_TYPE(ShopProductsConfig, engine::Asset)

public:
    struct Reward {
        TILVARO_RECORD(Reward)
    public:
        RewardType rewardType = RewardType::Coins;
        int count = 0;
    };
    struct Product {
        TILVARO_RECORD(Product)
    public:
        std::string title;
        // The store product identifier.
        std::string id;
        Reward mainReward;
        std::vector<Reward> additionalRewards;
        const engine::Sprite* firstTimePurchaseImage = nullptr;
        const engine::Sprite* firstTimePurchasePopupImage = nullptr;
    };

    // The first product with exactly this id; an empty product (no id, 0 coins) when none has it.
    Product GetProductByType(const std::string& id) const;

    std::vector<Product> rewards;
};
