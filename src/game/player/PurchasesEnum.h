#pragma once
// The names of the store's products for templates and records. Included by the source files that describe types
// with a product field (it pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "game/player/Purchases.h"

TILVARO_ENUM(Purchases, "Purchases", {"NoAds", 0}, {"CrystalLow", 1}, {"CrystalLowMiddle", 2}, {"CrystalMiddle", 3},
             {"CrystalMiddleHigh", 4}, {"CrystalHigh", 5}, {"BeginnerPack", 6}, {"StartPack", 7}, {"ActivePack", 8},
             {"MasterPack", 9}, {"ProPack", 10}, {"FirstTimePurchasePack", 11}, {"None", 12}, {"EventSmall", 13},
             {"EventMedium", 14}, {"EventLarge", 15}, {"VanOfGems", 16}, {"FirstTimePurchasePack_2", 17},
             {"FirstTimePurchasePack_3", 18}, {"FirstTimePurchasePack_4", 19}, {"FirstTimePurchasePack_5", 20},
             {"VIPSeasonPass", 21});
