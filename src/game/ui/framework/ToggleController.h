#pragma once
// Drives a settings switch (sound, music, notifications): shows the on or off picture on the toggle's image and
// tells its owner once per real change through ToggleValueChanged, whether the player flipped it or code set it.
// Owned by its object; the settings popup and the in-level settings panel reach it through their view fields.
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/ui/Toggle.h"

class ToggleController : public engine::Component {
    TILVARO_TYPE(ToggleController, engine::Component)

public:
    engine::Event<bool> ToggleValueChanged;

    // Sets the switch; with `isNotify` the toggle's own listeners run too. Each real change raises
    // ToggleValueChanged once; setting the state it already shows does nothing.
    void SetToggleIsOnValue(bool state, bool isNotify);
    void Start() override;

private:
    void OnValueChanged(bool state);
    void ShowState(bool state);

    engine::Ref<engine::Toggle> toggle;
    const engine::Sprite* onSprite = nullptr;
    const engine::Sprite* offSprite = nullptr;
    bool listening_ = false;
    bool raisedByToggle_ = false;  // set while the toggle's own notification has already raised the event
};
