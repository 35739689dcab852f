/*
 * Wires a view's close controls to one handler and switches its entity on and off. A press runs
 * OnCloseClicked, which announces the close but does not hide the view; hiding goes through
 * SetActive, which OnCloseAnimationFinished calls with false.
 */
#include "game/ui/framework/BaseView.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/framework/BaseMonoService.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/world/CameraFocus.h"

TILVARO_DEFINE_TYPE(ClickableObject)
void ClickableObject::Describe(engine::TypeBuilder<ClickableObject>& t) {
    t.Operation("OnClickAction", &ClickableObject::OnClickAction);
}

TILVARO_DEFINE_TYPE(BaseView)
void BaseView::Describe(engine::TypeBuilder<BaseView>& t) {
    t.Field("closeBackground", &BaseView::closeBackground)
        .Field("closeButton", &BaseView::closeButton)
        .Field("mainAnimator", &BaseView::mainAnimator)
        .Field("isPlaySounds", &BaseView::isPlaySounds);
}

void BaseView::Start() {
    const std::string& name = GetEntity().Name();
    if (name.find("(Clone)") != std::string::npos) GetEntity().SetName(WithoutCloneSuffix(name));
    // The close button is optional, and returning here leaves the view with no close wiring of its
    // own.
    if (!closeButton) return;
    closeButton->onClick.Add(this, [this] { OnCloseClicked(); });
    // Without a close button the background does not close the view either.
    if (closeBackground) closeBackground->ClickAction.Add(this, [this] { OnCloseClicked(); });
}

void BaseView::SetActive(bool isOn) {
    if (isOn) GetEntity().SetAsLastSibling();
    GetEntity().SetActive(isOn);
}

void BaseView::OnCloseAnimationFinished() { SetActive(false); }

// CloseClicked is raised before the sound and the gate. The gate opens on the press itself,
// without waiting for the view to be hidden, and it opens even when no sound can play.
void BaseView::OnCloseClicked() {
    CloseClicked.Raise();
    if (isPlaySounds && SoundBase::Instance.Get()) SoundBase::Instance->PlayOneShot("clickUI");
    CameraFocus::CanInteract = true;
}
