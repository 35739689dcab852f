#pragma once
// Scales a root canvas so that its reference resolution fits the view: the limiting side matches and the other one
// gets the extra space, which widens or lengthens the canvas. Owned by the canvas's object.
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>

namespace engine {

class CanvasScaler : public Component {
    TILVARO_TYPE(CanvasScaler, Component)

public:
    glm::vec2 referenceResolution{1080, 1920};

    // View pixels per canvas unit for a view of that size.
    float ScaleFor(glm::vec2 viewPixels) const;
};

}  // namespace engine
