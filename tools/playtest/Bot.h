#pragma once
// The bot's eye and hand: from what a player sees of the board (the pieces' kinds and colours, and the goals) it
// picks the cell to tap. It plays like a fair player: bonus pieces when it has them, else the group that does most
// for the goals (its colours, the obstacles it reaches), with some chance in the choice so that plays differ.
#include "engine/core/Json.h"
#include "engine/core/Random.h"

#include <glm/vec2.hpp>

#include <optional>

namespace playtest {

class Bot {
public:
    // The cell to tap on a level as GameProbe::Level describes it, or none when the board offers no move.
    static std::optional<glm::ivec2> Choose(const engine::Json& level, engine::Random& random);
};

}  // namespace playtest
