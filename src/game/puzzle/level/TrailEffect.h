#pragma once
// A trail of the end-of-level bonus show: it flies in a bent path from the level's interface to a piece in 0.5 s of
// game time, bursts there, tells the level it has arrived and goes 5 s later. The level controller creates one per
// chosen piece under the puzzle object, sets the target and starts it.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/puzzle/pieces/Item.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class Template;
}

class TrailEffect : public engine::Component {
    TILVARO_TYPE(TrailEffect, engine::Component)

public:
    static constexpr float kFlightSeconds = 0.5f;
    // The bend: the path's middle is moved by up to this much on each axis.
    static constexpr float kBend = 2.5f;
    static constexpr float kLingerSeconds = 5.0f;

    PieceRef target;
    // Made where the trail arrives.
    const engine::Template* explosion = nullptr;

    // Calls onArrive with the target when the trail gets there; with null when the piece left the board during the
    // flight (the trail then ends where the piece was).
    void StartAnim(std::function<void(Item*)> onArrive);

private:
    engine::Routine Fly(std::function<void(Item*)> onArrive);
};
