#pragma once
// The name of the ad placements for templates and records. Included by the source files that describe types with a
// placement (it pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "game/player/AdsSettings.h"

TILVARO_ENUM(GamePlaceAds, "GamePlaceAds", {"OutMovesFree", 0}, {"WinReward", 1}, {"IntWinLevel", 2},
             {"IntSuccCustom", 3}, {"IntExitGameStore", 4}, {"IntExitsLevelEarly", 5}, {"FreeDailyIap", 6},
             {"None", 7});
