#pragma once
// A scroll view: the player drags its content inside its viewport, the content glides on after a fling and slows
// down, and springs back when pulled past its edges (elastic), stops at them (clamped) or goes anywhere
// (unrestricted). The wheel scrolls it too. Presses on buttons inside still click unless they turn into a drag.
// Owned by its object; the viewport usually carries a RectMask.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component, public DragHandler, public ScrollHandler, public PointerDownHandler {
    TILVARO_TYPE(ScrollRect, Component)

public:
    enum class MovementType : uint8_t { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // its own rectangle when empty
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // the part of the speed left after a second
    float scrollSensitivity = 60;     // canvas units per wheel step
    Event<glm::vec2> onValueChanged;

    glm::vec2 Velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0, 0}; }
    // 0 to 1 on each axis: 0 is the left or bottom end of the content.
    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(glm::vec2 position);
    bool IsDragging() const { return dragging_; }

    void OnPointerDown(PointerData& data) override { velocity_ = {0, 0}; }
    void OnBeginDrag(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void OnEndDrag(PointerData& data) override { dragging_ = false; }
    void OnScroll(PointerData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // The content's rectangle in the viewport's local units (at least the viewport's size along each axis).
    UiRect ContentBounds(glm::vec2 shift) const;
    // How far the content must move to sit inside the viewport again.
    glm::vec2 Offset(glm::vec2 shift) const;
    void SetContentPosition(glm::vec2 position);
    bool PointerInView(const PointerData& data, glm::vec2& local) const;

    glm::vec2 velocity_{0};
    glm::vec2 pointerStart_{0};
    glm::vec2 contentStart_{0};
    glm::vec2 previousPosition_{0};
    bool dragging_ = false;
};

}  // namespace engine
