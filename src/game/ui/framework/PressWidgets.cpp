/*
 * Registers three press helpers with the type system and carries a click from the button through
 * the stored sound name to the sound player, while the panel closer polls the pointer on each
 * update.
 */
#include "game/ui/framework/PressWidgets.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/SoundBase.h"

TILVARO_DEFINE_TYPE(UISoundPlay)
void UISoundPlay::Describe(engine::TypeBuilder<UISoundPlay>& t) {
    t.Field("soundName", &UISoundPlay::soundName)
        .Field("findButton", &UISoundPlay::findButton)
        .Field("button", &UISoundPlay::button);
    // PlaySound has two overloads, so the cast is needed to pick the one without arguments.
    t.Operation("PlaySound", static_cast<void (UISoundPlay::*)()>(&UISoundPlay::PlaySound))
        .Operation("PlaySoundNamed", &UISoundPlay::PlayNamed);
}

void UISoundPlay::Awake() {
    // A button set in the template wins; the lookup runs only when that field is empty and
    // findButton is set.
    if (findButton && !button) button = GetEntity().GetComponent<engine::Button>();
    if (button) button->onClick.Add(this, [this] { PlaySound(); });
}

void UISoundPlay::PlaySound() { PlaySound(soundName.name); }

void UISoundPlay::PlaySound(const std::string& name) {
    // Without a sound player the request is dropped silently.
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}

TILVARO_DEFINE_TYPE(UIRaycastTarget)
void UIRaycastTarget::Describe(engine::TypeBuilder<UIRaycastTarget>&) {}

TILVARO_DEFINE_TYPE(InfoPanel)
void InfoPanel::Describe(engine::TypeBuilder<InfoPanel>& t) { t.Field("m_infoPanel", &InfoPanel::m_infoPanel); }

void InfoPanel::Update() {
    if (m_infoPanel && engine::Input::PointerReleasedThisFrame()) m_infoPanel->SetActive(false);
}
