/*
 * Pairs enumerator names with fixed integers for types declared in the included headers, one
 * TILVARO_ENUM per type. The numbers are written by hand, so renumbering an enumeration there has
 * to be repeated here.
 */
#pragma once
// Names of the enumerations in the puzzle's settings records. Included by the source files that describe them (it
// pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/player/BoostType.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/tutorial/TutorialSettings.h"

TILVARO_ENUM(MapTypes, "MapTypes", {"NoMap", 0}, {"ScrollingsMap", 1}, {"GridLevels", 2});
// Numbers follow list position, not key names: F12 is 17, directly after F3 at 16.
TILVARO_ENUM(engine::Key, "Key", {"Unknown", 0}, {"Escape", 1}, {"Back", 2}, {"Enter", 3}, {"Backspace", 4},
             {"Delete", 5}, {"Left", 6}, {"Right", 7}, {"Up", 8}, {"Down", 9}, {"Home", 10}, {"End", 11}, {"Tab", 12},
             {"Space", 13}, {"F1", 14}, {"F2", 15}, {"F3", 16}, {"F12", 17}, {"Shift", 18});
// None is 7 here, so a zeroed value means Rocket and not the absence of a boost.
TILVARO_ENUM(BoostType, "BoostType", {"Rocket", 0}, {"Dynamite", 1}, {"ColorBomb", 2}, {"Hammer", 3}, {"Saw", 4},
             {"PaintRoller", 5}, {"FanRandom", 6}, {"None", 7});
TILVARO_ENUM(SelectionTypes, "SelectionTypes", {"SelectMatch", 0}, {"SelectBonus", 1}, {"SelectAllBlocks", 2},
             {"SelectBlock", 3}, {"DontSelectBlocks", 4}, {"SelectRow", 5}, {"SelectColumn", 6}, {"SelectItems", 7},
             {"SelectBlocks", 8});
// None (2) and DontShowNext (3) are separate values, and zero is OnTouch.
TILVARO_ENUM(ShowNextTutorial, "ShowNextTutorial", {"OnTouch", 0}, {"AfterFinishMove", 1}, {"None", 2},
             {"DontShowNext", 3}, {"OnAnyPress", 4});
TILVARO_ENUM(Conditions, "Conditions", {"Equals", 0}, {"MoreOrEquals", 1}, {"More", 2}, {"Less", 3},
             {"LessOrEquals", 4});
