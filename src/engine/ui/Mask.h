#pragma once
// Clipping of a subtree. A Mask limits its children to the shape of the graphic on its object (or, inverse, to
// everything outside it) through the draw list's stencil masks; a RectMask clips them to its rectangle (scroll
// views), which is cheaper. Both also stop presses outside the visible part. Shadow draws the graphics of its object
// once more, shifted and in one colour, below them. All owned by their object.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Mask : public Component {
    TILVARO_TYPE(Mask, Component)

public:
    bool showMaskGraphic = true;
    bool inverse = false;
    UiRect Area() const;
};

class RectMask : public Component {
    TILVARO_TYPE(RectMask, Component)

public:
    UiRect Area() const;
};

class Shadow : public Component {
    TILVARO_TYPE(Shadow, Component)

public:
    Color effectColor{0, 0, 0, 0.5f};
    glm::vec2 effectDistance{4, -4};
};

}  // namespace engine
