/*
 * Shows a control's state as a tint on its graphic and a squash of its object. The pointer
 * handlers and OnDisable set the flags, and ShowState turns them into colour and scale, at once
 * for a press and eased from Update after it. The resting scale is taken at the press and given
 * back at the end.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(Selectable)
void Selectable::Describe(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("tintColors", &Selectable::tintColors)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedScale", &Selectable::pressedScale)
        .Operation("SetInteractable", &Selectable::SetInteractable);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetEntity());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    ShowState(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    hovered_ = false;
    ShowState(true);
}

void Selectable::OnPointerDown(PointerData&) {
    if (!IsInteractable()) return;
    // A second press while the scale still eases back must not take the half-squashed scale as the
    // resting one, or quick taps would shrink the control.
    if (!squashing_) restScale_ = GetEntity().LocalScale();
    squashing_ = true;
    pressed_ = true;
    ShowState(true);
}

void Selectable::OnPointerUp(PointerData&) {
    // Not tied to IsInteractable, so a control switched off while held is still released.
    pressed_ = false;
    ShowState(false);
}

// Runs each frame because interactability can change without a pointer event.
void Selectable::Update() { ShowState(false); }

void Selectable::ShowState(bool snap) {
    bool live = IsInteractable();
    if (Graphic* g = targetGraphic.Get(); g && tintColors) {
        g->tint = !live ? disabledColor : pressed_ ? pressedColor : hovered_ ? highlightedColor : normalColor;
    }
    // The scale is driven only from a press until it has settled back, so tweens of it stay free otherwise.
    if (pressedScale == 1 || !squashing_) return;
    // A held control that stops being interactable goes back to its resting scale.
    glm::vec3 target = pressed_ && live ? restScale_ * pressedScale : restScale_;
    glm::vec3 current = GetEntity().LocalScale();
    if (snap || current == target) {
        GetEntity().SetLocalScale(target);
        squashing_ = pressed_;
        return;
    }
    // At 60 frames a second this covers 0.3 of the remaining way; the cap keeps a long frame from
    // overshooting.
    float k = std::min(1.f, Time::UnscaledDeltaTime() * 18.f);
    glm::vec3 next = current + (target - current) * k;
    if (glm::length(next - target) < 1e-3f) {
        next = target;
        squashing_ = pressed_;
    }
    GetEntity().SetLocalScale(next);
}

}  // namespace engine
