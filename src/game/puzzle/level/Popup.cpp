/*
 * Shows and hides popups against one shared fader held by the popup manager. The static Show finds
 * or copies a template's popup and hands it to the member Show, which darkens the fader, stores
 * the callback and starts the animation. Hide passes that callback to the manager's fade-out and
 * sets a timer that destroys the object. ShowMenu and OpenScene chain a next step by wrapping
 * OnHide before they call Hide, so that step depends on the fade-out running.
 */
#include "game/puzzle/level/Popup.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/PopupManager.h"

TILVARO_DEFINE_TYPE(Popup)
void Popup::Describe(engine::TypeBuilder<Popup>& t) {
    t.Field("animator", &Popup::animator)
        .Field("fadeTo", &Popup::fadeTo)
        .Field("noFade", &Popup::noFade)
        .Field("backButton", &Popup::backButton);
    // The operation named "Show" is bound to ShowMenu, so a button using it hides this popup first
    // and then opens the named one.
    t.Operation("Hide", &Popup::Hide)
        .Operation("Show", &Popup::ShowMenu)
        .Operation("BackButton", &Popup::BackButton)
        .Operation("OpenScene", &Popup::OpenScene)
        .Operation("RestartLevel", &Popup::RestartLevel)
        .Operation("QuitLevel", &Popup::QuitLevel)
        .Operation("SpendLife", &Popup::SpendLife)
        .Operation("OnHideEvent", &Popup::OnHideEvent);
}

namespace {
// A missing animator counts as having no parameter, so a popup without one still shows and hides,
// just without the triggers.
bool HasParameter(const engine::Animator* animator, const char* name) {
    return animator && animator->HasParameter(name);
}
}  // namespace

void Popup::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

Popup* Popup::Show(bool createNewAnyway, std::function<void()> onHide) {
    PopupManager* manager = PopupManager::Instance;
    if (noFade) {
        if (manager) manager->FadeOut("", nullptr);
    } else if (manager && !manager->noFade && manager->fader) {
        manager->fader->GetEntity().SetActive(true);
        engine::Tween::Fade(manager->fader.Get(), fadeTo, kFadeSeconds);
    }
    // Shown again while it was hiding: it stays.
    if (hiding_) {
        // The timer still holds the order to destroy this object; left running, it would remove
        // the popup within 1.4 s of its being shown again.
        destroyTimer_.Kill();
        hiding_ = false;
    }
    if (!GetEntity().ActiveSelf()) GetEntity().SetActive(true);
    OnHide = std::move(onHide);
    ShowBeforeAnimation();
    if (HasParameter(animator.Get(), "show")) {
        animator->SetTrigger("show");
        engine::Tween::DelayedCall(
            kAfterShowDelay, [this] { AfterShowAnimation(); }, this);
    }
    OnShowPopup.Raise(GetEntity().Name());
    return this;
}

Popup* Popup::Show(const engine::Template* popupTemplate, bool createNewAnyway, std::function<void()> onHide) {
    if (!popupTemplate) return nullptr;
    Popup* instance = GetPopup(*popupTemplate, createNewAnyway);
    return instance ? instance->Show(createNewAnyway, std::move(onHide)) : nullptr;
}

// The old callback is called first inside the new one, so what Show was given still runs. The
// wrapper has to be in place before Hide, which copies OnHide into the fade-out.
void Popup::ShowMenu(const std::string& menuName) {
    std::function<void()> previous = std::move(OnHide);
    OnHide = [previous, menuName] {
        if (previous) previous();
        if (PopupManager* manager = PopupManager::Instance) manager->Show(menuName);
    };
    Hide();
}

void Popup::Hide() {
    if (hiding_) return;
    // Set before the event is raised, so a listener that calls Hide again returns at once.
    hiding_ = true;
    PopupManager* manager = PopupManager::Instance;
    if (manager && manager->unmask) manager->unmask->GetEntity().SetActive(false);
    OnHidePopup.Raise(GetEntity().Name());
    if (HasParameter(animator.Get(), "hide")) animator->SetTrigger("hide");
    // Only the last showing popup clears the fader. If A hides while B still shows, the fader
    // stays dark for B and A's OnHide is not passed on; when B hides next, B's own callback goes
    // with the fade.
    if (!noFade && manager && OtherShowingPopups() == 0) manager->FadeOut(GetEntity().Name(), OnHide);
    engine::Entity* self = &GetEntity();
    // Destruction has its own timer, apart from the fade, which leaves the "hide" animation 1.4 s
    // to play. The handle is kept so that Show can cancel it.
    destroyTimer_ = engine::Tween::DelayedCall(
        kDestroyDelay, [self] { engine::Runtime::Current().Destroy(self); }, this);
}

// Searches the whole runtime and not just the manager's children, so tutorial windows count too.
int Popup::OtherShowingPopups() const {
    int count = 0;
    for (Popup* popup : engine::Runtime::Current().FindObjectsOfType<Popup>()) {
        if (popup != this && !popup->hiding_ && !popup->IsDestroying()) ++count;
    }
    return count;
}

// Reuse goes by name: a child named like the template serves if it is neither hiding nor being
// destroyed, otherwise the template is copied. A copy without a Popup component is destroyed at
// once, so no stray object stays under the parent, and the result is null.
Popup* Popup::FindOrCopy(engine::Entity* parent, const engine::Template& popupTemplate, bool createNewAnyway) {
    if (!parent) {
        engine::Log::Error("Popup: no popup manager to show \"{}\" under", popupTemplate.Name());
        return nullptr;
    }
    if (!createNewAnyway) {
        for (engine::Entity* child : parent->Children()) {
            if (child->Name() != popupTemplate.Name() || child->IsDestroying()) continue;
            if (auto* popup = child->GetComponent<Popup>(); popup && !popup->hiding_) return popup;
        }
    }
    engine::Entity* copy = engine::Runtime::Current().Instantiate(popupTemplate, parent, true);
    auto* popup = copy->GetComponent<Popup>();
    if (!popup) {
        engine::Log::Error("Popup: the template \"{}\" is no popup", popupTemplate.Path());
        engine::Runtime::Current().DestroyImmediate(copy);
    }
    return popup;
}

Popup* Popup::GetPopup(const engine::Template& popupTemplate, bool createNewAnyway) {
    PopupManager* manager = PopupManager::Instance;
    return FindOrCopy(manager ? &manager->GetEntity() : nullptr, popupTemplate, createNewAnyway);
}

// Without a manager or a tutorial parent the parent is null, and FindOrCopy logs an error and
// returns null.
Popup* Popup::GetPopupTutorial(const engine::Template& popupTemplate, bool createNewAnyway) {
    PopupManager* manager = PopupManager::Instance;
    engine::Entity* parent = manager && manager->tutorialParent ? &manager->tutorialParent->GetEntity() : nullptr;
    return FindOrCopy(parent, popupTemplate, createNewAnyway);
}

bool Popup::IsActive(const engine::Template& popupTemplate) { return GetObject(popupTemplate) != nullptr; }

// Takes the first child of that name without asking whether it is hiding, so IsActive stays true
// for a leaving popup until it is destroyed. Only direct children of the manager are searched.
Popup* Popup::GetObject(const engine::Template& popupTemplate) {
    PopupManager* manager = PopupManager::Instance;
    if (!manager) return nullptr;
    for (engine::Entity* child : manager->GetEntity().Children()) {
        if (child->Name() == popupTemplate.Name()) return child->GetComponent<Popup>();
    }
    return nullptr;
}

void Popup::BackButton() {
    if (backButton) backButton->Press();
}

void Popup::OpenScene(const std::string& sceneName) {
    std::function<void()> previous = std::move(OnHide);
    OnHide = [previous, sceneName] {
        if (previous) previous();
        // Only the scene named "game" asks for a life. When that check fails, the earlier callback
        // has already run and no scene opens.
        if (sceneName == "game") {
            GameManager* gameManager = GameManager::Instance;
            if (!gameManager || !gameManager->CheckLife()) return;
        }
        OpenSceneByName(sceneName);
    };
    Hide();
}

void Popup::RestartLevel() {
    if (LevelManager* level = LevelManager::Instance) level->RestartLevel();
}

void Popup::QuitLevel() {
    if (GameManager* gameManager = GameManager::Instance) gameManager->GameEnd();
}

void Popup::SpendLife(int cost) {
    if (GameManager* gameManager = GameManager::Instance) gameManager->SpendLife(cost, true);
}

void OpenSceneByName(const std::string& sceneName) {
    std::string path = "scenes/" + sceneName;
    // Existence is tested before loading because the loaded template is dereferenced below without
    // a check.
    if (!engine::Resources::Exists<engine::Template>(path)) {
        engine::Log::Error("No scene \"{}\" to open", sceneName);
        return;
    }
    engine::Runtime::Current().Instantiate(*engine::Resources::Load<engine::Template>(path), nullptr, true);
}
