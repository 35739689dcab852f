#pragma once
// The rectangle of a UI element, placed against its parent's rectangle by anchors, a pivot, an anchored position
// and a size delta (in canvas units). It drives its object's local position, so rotation and scale of the object
// still apply. Owned by its object; every object under a canvas that lays out or draws carries one.
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Canvas;

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;
    glm::vec2 Min() const { return {x, y}; }
    glm::vec2 Max() const { return {x + width, y + height}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

class RectTransform : public Component {
    TILVARO_TYPE(RectTransform, Component)

public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0, 0};
    glm::vec2 sizeDelta{100, 100};

    // The rectangle in the object's own local units, relative to its pivot (x, y is the bottom left corner).
    UiRect Rect() const;
    glm::vec2 Size() const;
    // The parent's rectangle, when the parent is a UI element (or the canvas this element sits on).
    RectTransform* ParentRect() const;

    glm::vec2 AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(glm::vec2 position);
    void SetSizeDelta(glm::vec2 size);
    // Sets the size along an axis whatever the anchors (0: x, 1: y).
    void SetSize(int axis, float size);
    void SetSize(glm::vec2 size);
    void SetAnchors(glm::vec2 min, glm::vec2 max);
    void SetPivot(glm::vec2 p);
    // Anchors at 0 and 1 on both axes and no size delta or offset: the element fills its parent.
    void Stretch();

    // The four corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(glm::vec3 out[4]) const;

    // Writes the object's local position from the parent's rectangle; returns whether it moved.
    bool Apply();
    // Applies this element and its subtree, top down (the layout phase and canvases before they draw).
    void ApplyTree();

    void Awake() override { Apply(); }

    // The canvas whose root is this element, when its size comes from the canvas instead of its own fields.
    Canvas* DrivingCanvas() const;

private:
    glm::vec2 SizeIn(glm::vec2 parentSize) const { return parentSize * (anchorMax - anchorMin) + sizeDelta; }
};

}  // namespace engine
