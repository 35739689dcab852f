#pragma once
// The puzzle's settings records read by path: the game's rules (lives, continues, the falling curve), the debug
// switches and the popup cameras. Loaded by the level controller, the game manager, the life regeneration and the
// popups; one shared record per path, so the life cap that the season pass sets at run time is seen by all.
#include "engine/assets/Asset.h"
#include "engine/core/Curve.h"
#include "engine/input/Input.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct Sprite;
}

enum class MapTypes { NoMap = 0, ScrollingsMap = 1, GridLevels = 2 };

class GameSettings : public engine::Asset {
    TILVARO_TYPE(GameSettings, engine::Asset)

public:
    int CapOfLife = 0;
    int coins = 0;
    int refillLifeCost = 0;
    int TotalTimeForRestLifeHours = 0;
    int TotalTimeForRestLifeMin = 0;
    int TotalTimeForRestLifeSec = 0;
    int failAttempts = 1;
    int continuePrice = 0;
    int movesContinue = 0;
    bool goMap = false;
    int afterLevel = 1;
    bool openMenuPlay = false;
    int coinsReward = 10;
    MapTypes mapType = MapTypes::NoMap;
    // Speed of a falling piece in cells a second by the time it has fallen; above 0 everywhere.
    engine::Curve fallingCurve = engine::Curve::Linear(0, 0, 1, 0);

    // The regeneration period of one life, in seconds.
    int RestLifeSeconds() const {
        return TotalTimeForRestLifeHours * 3600 + TotalTimeForRestLifeMin * 60 + TotalTimeForRestLifeSec;
    }
    // The value of a field by name; throws std::invalid_argument for a name that is no field or a value of
    // another type. Defined for int.
    template <typename T>
    T GetAttribute(std::string_view name) const;
};

class DebugSettings : public engine::Asset {
    TILVARO_TYPE(DebugSettings, engine::Asset)

public:
    float TimeScaleUI = 1;
    float TimeScaleItems = 1;
    bool AI = false;  // the level controller switches the board's auto-play on at level start
    bool enableShortcuts = true;
    // Debug keys, acting only with enableShortcuts; Unknown is none.
    engine::Key Win = engine::Key::Unknown;
    engine::Key Lose = engine::Key::Unknown;
    engine::Key Restart = engine::Key::Unknown;
    engine::Key Back = engine::Key::Unknown;
    engine::Key Regen = engine::Key::Unknown;
};

// Where popups and tutorial windows draw before and during a level.
class PopupsCameraSettings : public engine::Asset {
    TILVARO_TYPE(PopupsCameraSettings, engine::Asset)

public:
    std::string PreGameCameraPath;
    std::string InGameCameraPath;
    std::string PreGameSortingLayer;
    std::string InGameSortingLayer;
    std::string PreGameSortingLayerTutorial;
    std::string InGameSortingLayerTutorial;
    std::string SortingLayerHightLightedUIObject;
    int PreGameSortingOrder = 0;
    int InGameSortingOrder = 0;
    int PreGameSortingOrderTutorial = 0;
    int InGameSortingOrderTutorial = 0;
    int SortingOrderHightLightedUIObject = 0;
    int PreGamePlaneDistance = 0;
    int InGamePlaneDistance = 0;
};

// Pictures for a level; kept for level art tables, read by nothing yet.
struct SpritePerLevel {
    TILVARO_RECORD(SpritePerLevel)
public:
    int level = 0;
    std::vector<const engine::Sprite*> Sprites;
};
