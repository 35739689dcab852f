#pragma once
// A rectangle in world units, positioned by its bottom-left corner: the board's extent, a UI element's area.
#include <glm/vec2.hpp>

struct WorldRect {
    glm::vec2 position{0, 0};  // the bottom-left world corner
    glm::vec2 size{0, 0};

    glm::vec2 Center() const { return position + size * 0.5f; }
    float Top() const { return position.y + size.y; }
    bool IsZero() const { return position == glm::vec2(0) && size == glm::vec2(0); }
    bool operator==(const WorldRect&) const = default;
};
