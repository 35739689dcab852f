#pragma once
// The exit arrow's marker: restarts the arrow's animation when it starts, and lifts itself one level up the
// hierarchy when it belongs to a piece rather than to a cell (so the arrow does not turn with the piece).
#include "engine/scene/Component.h"

namespace engine {
class Animator;
}

class JamCollector : public engine::Component {
    TILVARO_TYPE(JamCollector, engine::Component)

public:
    bool ItemWithArrow = false;
    engine::Ref<engine::Animator> animator;

    void Awake() override;
    void Start() override;
    void PlayArrowAnim();
};
