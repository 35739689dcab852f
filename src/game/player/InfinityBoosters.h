#pragma once
// The seven infinity boosters as one table: each kind's flag and end time in the player record, their document
// fields and the record writer's operation for them, in the order Rocket, Dynamite, ColorBomb (the pre-level
// kinds), Hammer, Saw, PaintRoller, Windmill (the in-level kinds), which is the order of InfinityBoosterType.
#include "engine/core/DateTime.h"
#include "game/economy/RewardTypes.h"

#include <array>

class IUserNetHandler;
class UserData;

struct InfinityBoosterFields {
    InfinityBoosterType kind;
    bool UserData::*flag;
    engine::DateTime UserData::*endTime;
    const char* flagField;
    const char* endField;
    void (IUserNetHandler::*write)(bool state, engine::DateTime endTime);
    bool preLevel;
};

const std::array<InfinityBoosterFields, 7>& InfinityBoosters();
inline const InfinityBoosterFields& InfinityBoosterOf(InfinityBoosterType kind) {
    return InfinityBoosters()[static_cast<size_t>(kind)];
}
