/*
 * Keeps a toggle's picture and the owner's event in step with its state, along two paths that
 * share raisedByToggle_: the toggle's own notification, and SetToggleIsOnValue called from code.
 */
#include "game/ui/framework/ToggleController.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Image.h"

TILVARO_DEFINE_TYPE(ToggleController)
void ToggleController::Describe(engine::TypeBuilder<ToggleController>& t) {
    t.Field("toggle", &ToggleController::toggle)
        .Field("onSprite", &ToggleController::onSprite)
        .Field("offSprite", &ToggleController::offSprite);
    t.Operation("OnValueChanged", &ToggleController::OnValueChanged);
}

void ToggleController::Start() {
    // The flag keeps a repeated Start from adding a second listener, which would raise the event
    // twice per flip.
    if (!toggle || listening_) return;
    toggle->onValueChanged.Add(this, [this](bool state) { OnValueChanged(state); });
    listening_ = true;
}

void ToggleController::OnValueChanged(bool state) {
    ShowState(state);
    raisedByToggle_ = true;
    ToggleValueChanged.Raise(state);
}

void ToggleController::SetToggleIsOnValue(bool state, bool isNotify) {
    if (!toggle || toggle->IsOn() == state) return;
    raisedByToggle_ = false;
    if (isNotify)
        toggle->SetIsOn(state);
    else
        toggle->SetIsOnWithoutNotify(state);
    // If the listener ran inside SetIsOn, picture and event are already done. After a silent set,
    // or before Start has added the listener, the flag is still false and the lines below do both.
    if (raisedByToggle_) {
        raisedByToggle_ = false;
        return;
    }
    ShowState(state);
    ToggleValueChanged.Raise(state);
}

void ToggleController::ShowState(bool state) {
    if (!toggle) return;
    auto* image = dynamic_cast<engine::Image*>(toggle->targetGraphic.Get());
    if (!image) image = toggle->GetEntity().GetComponent<engine::Image>();
    if (image) image->SetSprite(state ? onSprite : offSprite);
}
