#pragma once
// The economy's reward kinds and the record of one reward. Every grant of the economy (purchases, bonuses, offers,
// events, the piggy bank) is a kind and a count handed to the reward provider. The count is an amount for coins,
// crystals, lives and booster stock, seconds for infinite lives and minutes for the infinity boosters; the no-ads,
// first-time-purchase, season-pass and life-cap kinds ignore it. Level rewards of the puzzle have kinds of their
// own (LevelHandle::RewardType).
#include "engine/core/Type.h"

enum class RewardType {
    None = -1,
    Coins = 0,
    Crystals = 1,
    Life = 2,
    InfinityLive = 3,
    Rocket = 4,
    Dynamite = 5,
    ColorBomb = 6,
    Hammer = 7,
    Saw = 8,
    PaintRoller = 9,
    FanRandom = 10,
    NoAds = 11,
    FirstTimePurchase = 12,
    FirstTimePurchase2 = 13,
    FirstTimePurchase3 = 14,
    FirstTimePurchase4 = 15,
    FirstTimePurchase5 = 16,
    VIPSeasonPass = 17,
    InfinityColorBomb = 18,
    InfinityHammer = 19,
    InfinitySaw = 20,
    InfinityPaintRoller = 21,
    InfinityWindmill = 22,
    InfinityRocket = 23,
    InfinityDynamite = 24,
    IncreasedLifeCap = 25,
};

// The other kinds the reward provider grants without the level gate.
enum class CurrencyType { Coins = 0, Crystals = 1 };
// Const: a number of lives; Infinity: seconds of infinite lives.
enum class LifeType { Const = 0, Infinity = 1 };
enum class InfinityBoosterType { Rocket, Dynamite, ColorBomb, Hammer, Saw, PaintRoller, Windmill };
enum class AdsRemove { Off = 0, On = 1 };

// One reward: a day of the daily bonus, an item of the daily free offer.
struct RewardContainer {
    TILVARO_RECORD(RewardContainer)
public:
    RewardType rewardType = RewardType::Coins;
    int count = 0;
};

void RegisterEconomyTypes();
