/*
 * Pairs each enumerator's text with its number, so that a value can be looked up by name or
 * printed through EnumTraits, as the reshuffle log does with the game state. The numbers have to
 * equal the enumerators' own values, because callers cast the enumerator to int before asking for
 * its name.
 */
#pragma once
// Names of the puzzle's shared enumerations for templates and records. Included by the source files that describe
// puzzle types (it pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "game/puzzle/level/GameState.h"
#include "game/puzzle/level/Level.h"

TILVARO_ENUM(BlocksTypes, "BlocksTypes", {"None", 0}, {"Square", 1}, {"Item", 2}, {"Overlap", 3});
// The position in the list is not the value: 26 has no entry, so Cooler is 27 directly after
// MixedCooler at 25.
TILVARO_ENUM(BonusItemTypes, "BonusItemTypes", {"Rocket", 0}, {"Dynamite", 1}, {"ColorBomb", 2}, {"None", 3},
             {"Wheel", 4}, {"Stone", 5}, {"Oil", 6}, {"Lamp", 7}, {"Item", 8}, {"Ice", 9}, {"Foam", 10}, {"Cone", 11},
             {"ColorHeadlight", 12}, {"Coconut", 13}, {"Chain", 14}, {"Bubble", 15}, {"BoxItemColor", 16},
             {"BigWheel", 17}, {"BallItemNoncolor", 18}, {"AddMovesItem", 19}, {"FlatTire", 20}, {"Speedometer", 21},
             {"Marshmallow", 22}, {"CrosswalkSign", 23}, {"Trailer", 24}, {"MixedCooler", 25}, {"Cooler", 27});
TILVARO_ENUM(EditorIconTypes, "EditorIconTypes", {"None", 0}, {"Layered", 1}, {"Rotatable", 2});
TILVARO_ENUM(TargetActions, "TargetActions", {"Spread", 0}, {"ReachBottom", 1}, {"Destroy", 2});
// The registered name differs from the C++ one, which is nested in LevelHandle.
TILVARO_ENUM(LevelHandle::RewardType, "LevelRewardType", {"Coins", 0}, {"Crystals", 1}, {"Life", 2}, {"Booster1", 3},
             {"Booster2", 4}, {"Booster3", 5}, {"LevelXP", 6});
TILVARO_ENUM(GameState, "GameState", {"Prepare", 0}, {"Playing", 1}, {"GameOver", 2}, {"Win", 3}, {"Pause", 4},
             {"Prefailed", 5}, {"PreWin", 6}, {"PreWinAnimation", 7}, {"Tutorial", 8}, {"Regen", 9},
             {"PrepareTutorial", 10}, {"CameraAnimation", 11}, {"SwitchTutorial", 12});
