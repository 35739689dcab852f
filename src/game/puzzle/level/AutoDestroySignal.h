#pragma once
// Ends its own object when a timeline signal (or an animation event) calls Destroy: the last step of an effect
// that must not outlive its show.
#include "engine/scene/Component.h"

class AutoDestroySignal : public engine::Component {
    TILVARO_TYPE(AutoDestroySignal, engine::Component)

public:
    void Destroy();
};
