#pragma once
// The base of the controls a player presses: whether it is interactable, and how it answers a press: its target
// graphic tinted by state and its object squashed while held, both from the frame of the press. A control inside a
// non-interactable canvas group, or inactive, takes no press. Owned by its object.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

#include <glm/vec3.hpp>

namespace engine {

class Graphic;

class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerEnterHandler {
    TILVARO_TYPE(Selectable, Component)

public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    bool tintColors = true;
    Color normalColor = Color::White();
    Color highlightedColor = Color::Hex(0xF5F5F5);
    Color pressedColor = Color::Hex(0xC8C8C8);
    Color disabledColor = Color::Hex(0xC8C8C8, 0.5f);
    // The scale the object takes while held (1: no squash).
    float pressedScale = 0.93f;

    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    bool IsPressed() const { return pressed_; }

    void OnPointerDown(PointerData& data) override;
    void OnPointerUp(PointerData& data) override;
    void OnPointerEnter(PointerData& data) override { hovered_ = true; }
    void OnPointerExit(PointerData& data) override { hovered_ = false; }

    void Awake() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Applies tint and scale for the current state; `snap` skips the easing.
    void ShowState(bool snap);

private:
    bool pressed_ = false;
    bool hovered_ = false;
    bool squashing_ = false;
    glm::vec3 restScale_{1};
};

}  // namespace engine
