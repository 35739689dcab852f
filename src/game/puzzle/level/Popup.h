#pragma once
// The base of the puzzle's own popups: the start-of-level popup, every tutorial window and the template screens.
// They are apart from the meta game's views and live as children of the scene's popup manager (tutorial windows
// under its tutorial parent). The manager keeps them as stored templates in its slots; showing one copies the
// template under the manager (or takes the copy already there), darkens the shared fader and plays the "show"
// trigger. Hiding plays "hide", fades the fader out and runs the hide callback once no other popup still shows, and
// destroys the popup 1.4 s later, so each show of a template gets a fresh copy and the template itself stays.
#include "engine/anim/Tween.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <functional>
#include <string>

namespace engine {
class Animator;
class Button;
class Template;
}  // namespace engine

class Popup : public engine::Component {
    TILVARO_TYPE(Popup, engine::Component)

public:
    using ShowEvent = engine::StaticEvent<const std::string&>;
    // Raised with the popup's name when one shows and when one hides.
    static inline ShowEvent OnShowPopup;
    static inline ShowEvent OnHidePopup;

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kAfterShowDelay = 1.0f;
    static constexpr float kDestroyDelay = 1.4f;

    // Taken from this object on creation when not set.
    engine::Ref<engine::Animator> animator;
    // Fader opacity while this popup shows.
    float fadeTo = 0.9f;
    // This popup leaves the shared fader alone (and fades it out when it shows).
    bool noFade = false;
    engine::Ref<engine::Button> backButton;
    // Runs when the popup has hidden and the fader has faded out; set by each show.
    std::function<void()> OnHide;

    void Awake() override;

    // Shows this popup, an object already under the manager (a tutorial window just created, a scene popup), and
    // returns it. createNewAnyway matters only for templates.
    Popup* Show(bool createNewAnyway, std::function<void()> onHide);
    // Shows a stored popup template: its copy under the popup manager, a new one when there is none showing or
    // createNewAnyway is set. Null when the template is empty or there is no popup manager.
    static Popup* Show(const engine::Template* popupTemplate, bool createNewAnyway, std::function<void()> onHide);
    // Hides this popup and, once it has hidden, shows the manager's popup slot of that name.
    void ShowMenu(const std::string& menuName);
    // A second hide of a popup that is already hiding does nothing, so its callback runs at most once.
    virtual void Hide();
    bool IsHiding() const { return hiding_; }

    // The copy of a template under the manager's object (or under its tutorial parent): the one there that is not
    // hiding, or a new copy when there is none or createNewAnyway is set.
    static Popup* GetPopup(const engine::Template& popupTemplate, bool createNewAnyway);
    static Popup* GetPopupTutorial(const engine::Template& popupTemplate, bool createNewAnyway);
    // Whether the manager's object has a child of the template's name, and that child's popup.
    static bool IsActive(const engine::Template& popupTemplate);
    static Popup* GetObject(const engine::Template& popupTemplate);

    // Runs inside Show, before the show animation.
    virtual void ShowBeforeAnimation() {}
    // Runs 1 s of game time after the "show" trigger; never for a popup without a "show" parameter.
    virtual void AfterShowAnimation() {}
    // Presses the back button.
    virtual void BackButton();

    // Operations a popup's buttons may bind.
    void OpenScene(const std::string& sceneName);
    void RestartLevel();
    void QuitLevel();
    void SpendLife(int cost);
    void OnHideEvent() {}

private:
    static Popup* FindOrCopy(engine::Entity* parent, const engine::Template& popupTemplate, bool createNewAnyway);
    // Popups that show and are not hiding, this one left out.
    int OtherShowingPopups() const;

    bool hiding_ = false;
    engine::Tween destroyTimer_;
};

// Opens a scene by name for the template's menus. The game runs in one scene; a scene template "scenes/<name>" is
// built over it when it exists, and anything else is an error in the log.
void OpenSceneByName(const std::string& sceneName);
