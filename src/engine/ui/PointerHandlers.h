#pragma once
// What a component implements to hear the pointer through the UI dispatcher. A press goes to the nearest object,
// from the graphic hit upwards, that handles it; so does each later event of that press.
#include "engine/core/Handle.h"

#include <glm/vec2.hpp>

namespace engine {

class Entity;
class Component;

struct PointerData {
    int pointerId = 0;
    glm::vec2 position{0};  // view pixels, origin top left
    glm::vec2 pressPosition{0};
    glm::vec2 delta{0};   // since the last event of this pointer
    float scroll = 0;     // wheel steps, positive away from the user
    Ref<Entity> pressed;  // the object first hit by the press
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerData& data) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerData& data) = 0;
};
// A press and release on the same handler, without a drag in between.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerData& data) = 0;
};
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerData& data) = 0;
    virtual void OnPointerExit(PointerData& data) = 0;
};
// Begins once a press has moved past the drag threshold.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerData& data) {}
    virtual void OnDrag(PointerData& data) = 0;
    virtual void OnEndDrag(PointerData& data) {}
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerData& data) = 0;
};
// Keyboard focus, for input fields and drop-downs.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
