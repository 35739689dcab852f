#pragma once
// The root component of every window and popup view of the meta game. Its mediator creates it once, hidden, and
// afterwards only shows and hides it. It wires the close button (and, only with a close button, the close
// background), draws a shown view above its siblings, plays the click sound and reopens the world interaction gate
// when the player closes it, and reports that press to the mediator through CloseClicked.
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "game/ui/framework/ClickableObject.h"

class BaseView : public engine::Component {
    TILVARO_TYPE(BaseView, engine::Component)

public:
    bool IsPlaySounds() const { return isPlaySounds; }
    engine::Animator* MainAnimator() const { return mainAnimator.Get(); }
    // Raised when the player closes the view.
    engine::Event<> CloseClicked;

    // Shown views move to the last place among their siblings, drawing above them.
    virtual void SetActive(bool isOn);
    virtual void OnCloseAnimationFinished();
    void Start() override;

protected:
    virtual void OnCloseClicked();

    engine::Ref<ClickableObject> closeBackground;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Animator> mainAnimator;
    bool isPlaySounds = true;
};
