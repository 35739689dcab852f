#pragma once
// The record "Settings/BoostSettings": one entry per booster kind with its price, purchase amount, the count a new
// player starts with, the bonus pieces a pre-level booster places and the level that unlocks it. Read by the
// booster buttons, the buy-boosters popup and the game manager's first-time set-up.
#include "engine/assets/Asset.h"
#include "game/player/BoostType.h"

#include <string>
#include <vector>

struct BoostParameters {
    TILVARO_RECORD(BoostParameters)
public:
    std::string name;
    BoostType boostType = BoostType::None;
    int cost = 10;
    int purchasingAmount = 10;
    int startCount = 3;
    int countItems = 3;
    int openLevel = 1;
    std::string description;
};

class BoostSettings : public engine::Asset {
    TILVARO_TYPE(BoostSettings, engine::Asset)

public:
    std::vector<BoostParameters> boosts;
    // The first entry of that kind, or null.
    const BoostParameters* Find(BoostType kind) const;
};
