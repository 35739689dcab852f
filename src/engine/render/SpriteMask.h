#pragma once
// A mask over its object's subtree: the renderables below it show only inside the mask sprite's shape (texels with
// alpha of one half or more), or only outside it when inverse. Masks nest. Like a sorting group, the subtree sorts as
// one item with the mask's layer and order.
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"

#include <glm/vec2.hpp>

namespace engine {

class DrawList2D;

class SpriteMask : public SortingGroup {
    TILVARO_TYPE(SpriteMask, SortingGroup)

public:
    const Sprite* sprite = nullptr;  // null: a square of `size` world units
    glm::vec2 size{1, 1};            // the shape's size in world units when there is no sprite
    bool inverse = false;

    // Appends the mask's shape in world coordinates.
    void DrawShape(DrawList2D& out) const;
};

}  // namespace engine
