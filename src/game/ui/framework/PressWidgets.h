#pragma once
// Small helpers around presses that views carry: a click sound for a button, an invisible area that takes
// presses, and an info panel that closes when the finger lifts. Each is owned by its object and set up in the
// view's template.
#include "engine/assets/Resources.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

#include <string>

// Plays a click sound, by default when its button is clicked.
class UISoundPlay : public engine::Component {
    TILVARO_TYPE(UISoundPlay, engine::Component)

public:
    void PlaySound();
    void PlaySound(const std::string& name);
    void Awake() override;

private:
    void PlayNamed(std::string name) { PlaySound(name); }

    engine::SoundName soundName{"clickUI"};
    bool findButton = false;  // with no button given, use the button on this object
    engine::Ref<engine::Button> button;
};

// Draws nothing and, while enabled, takes the presses that land inside its rectangle (a graphic's own hit test),
// so an invisible area can be clicked.
class UIRaycastTarget : public engine::Graphic {
    TILVARO_TYPE(UIRaycastTarget, engine::Graphic)
};

// Hides its panel on the frame the primary pointer is released, wherever that happens.
class InfoPanel : public engine::Component {
    TILVARO_TYPE(InfoPanel, engine::Component)

public:
    void Update() override;

private:
    engine::Ref<engine::Entity> m_infoPanel;
};
