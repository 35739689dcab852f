#pragma once
// Names of the economy's enumerations for templates and records. Included by the source files that describe
// economy types (it pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "game/economy/RewardTypes.h"

TILVARO_ENUM(RewardType, "RewardType", {"None", -1}, {"Coins", 0}, {"Crystals", 1}, {"Life", 2}, {"InfinityLive", 3},
             {"Rocket", 4}, {"Dynamite", 5}, {"ColorBomb", 6}, {"Hammer", 7}, {"Saw", 8}, {"PaintRoller", 9},
             {"FanRandom", 10}, {"NoAds", 11}, {"FirstTimePurchase", 12}, {"FirstTimePurchase2", 13},
             {"FirstTimePurchase3", 14}, {"FirstTimePurchase4", 15}, {"FirstTimePurchase5", 16}, {"VIPSeasonPass", 17},
             {"InfinityColorBomb", 18}, {"InfinityHammer", 19}, {"InfinitySaw", 20}, {"InfinityPaintRoller", 21},
             {"InfinityWindmill", 22}, {"InfinityRocket", 23}, {"InfinityDynamite", 24}, {"IncreasedLifeCap", 25});
