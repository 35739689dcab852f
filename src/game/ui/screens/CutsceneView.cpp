/*
 * Carries cutscene requests from the hub and the cutscene service to the overlay's own objects,
 * and presses on its buttons back to the service. The view turns requests and presses into its
 * events; the mediator listens to those and does the switching. HandleArgs stores the cutscene and
 * the callback, ShowReady plays them and hides the view when the cutscene ends. The mediator
 * subscribes before it calls Wire, so a request made early in the first cutscene already finds its
 * listeners.
 */
#include "game/ui/screens/CutsceneView.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/cutscenes/CutsceneEvents.h"
#include "game/cutscenes/CutscenesService.h"

#include <stdexcept>

TILVARO_DEFINE_TYPE(CutsceneView)
void CutsceneView::Describe(engine::TypeBuilder<CutsceneView>& t) {
    t.Field("skipActionButton", &CutsceneView::skipActionButton)
        .Field("skipCutsceneButton", &CutsceneView::skipCutsceneButton)
        .Field("resourcesParent", &CutsceneView::resourcesParent);
}

// Filled on the first call and kept as plain pointers to the view's own objects. An unset
// reference is left out, so the list holds two, one or no entries.
const std::vector<engine::Entity*>& CutsceneView::CutsceneObjects() {
    if (cutsceneObjects.empty()) {
        if (skipActionButton) cutsceneObjects.push_back(&skipActionButton->GetEntity());
        if (resourcesParent) cutsceneObjects.push_back(resourcesParent.Get());
    }
    return cutsceneObjects;
}

void CutsceneView::Start() {
    BaseView::Start();
    engine::Runtime& runtime = engine::Runtime::Current();
    Wire(runtime.FindObjectOfType<CutsceneEvents>(true), runtime.FindObjectOfType<CutscenesService>(true));
}

void CutsceneView::Wire(ICutsceneEvents* hub, ICutscenesService* service) {
    // The mediator wires the view right after making it and Start comes later with the same
    // request. Without this flag the hub's events and the buttons would be subscribed twice, and
    // one press would skip two actions.
    if (wired) return;
    wired = true;
    cutsceneEvents = hub;
    cutscenesService = service;
    CutsceneObjects();
    if (cutsceneEvents) {
        cutsceneEvents->OnHideCutscene().Add(this, [this] { OnHideCutscene.Raise(CutsceneObjects()); });
        cutsceneEvents->OnShowCutscene().Add(this, [this] { OnShowCutscene.Raise(CutsceneObjects()); });
        cutsceneEvents->OnHideSkipCutscene().Add(this, [this] { ShowSkipCutscene(false); });
        cutsceneEvents->OnShowSkipCutscene().Add(this, [this] { ShowSkipCutscene(true); });
    }
    if (cutscenesService) {
        cutscenesService->HideSkip().Add(this, [this] { OnDisableSkipCutscene.Raise(skipCutsceneButton.Get()); });
        cutscenesService->ShowSkip().Add(this, [this] { OnEnableSkipCutscene.Raise(skipCutsceneButton.Get()); });
    }
    if (skipActionButton) skipActionButton->onClick.Add(this, [this] { OnSkipActionClick.Raise(); });
    if (skipCutsceneButton) skipCutsceneButton->onClick.Add(this, [this] { OnSkipCutsceneClick.Raise(); });
}

void CutsceneView::ShowSkipCutscene(bool shown) {
    engine::Entity* button = skipCutsceneButton ? &skipCutsceneButton->GetEntity() : nullptr;
    if (shown)
        OnShowSkipCutscene.Raise(button);
    else
        OnHideSkipCutscene.Raise(button);
}

void CutsceneViewMediator::Inject(Injection& in) {
    in(cutscenesService);
    UIMediatorBase::Inject(in);
}

void CutsceneViewMediator::HandleLoadedAsset(engine::Template* pref) {
    // Under the full-screen windows, so that popups a cutscene opens (the change of name) draw above it.
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    if (cutscenesService) cutscenesService->Initialize(viewInstance->ResourcesParent());
    CutsceneView& view = *viewInstance;
    // Captured by copy in the handlers below, since they outlive this function and its locals.
    auto click = [this] {
        if (soundBase) soundBase->PlayOneShot("clickUI");
    };
    view.OnSkipActionClick.Add(this, [this, click] {
        if (cutscenesService) cutscenesService->TrySkipAction();
        click();
    });
    view.OnSkipCutsceneClick.Add(this, [this, click] {
        if (cutscenesService) cutscenesService->TrySkipCutscene();
        click();
    });
    auto setActive = [](const std::vector<engine::Entity*>& objects, bool on) {
        for (engine::Entity* object : objects)
            if (object) object->SetActive(on);
    };
    view.OnShowCutscene.Add(this,
                            [setActive](const std::vector<engine::Entity*>& objects) { setActive(objects, true); });
    view.OnHideCutscene.Add(this,
                            [setActive](const std::vector<engine::Entity*>& objects) { setActive(objects, false); });
    view.OnShowSkipCutscene.Add(this, [](engine::Entity* object) {
        if (object) object->SetActive(true);
    });
    view.OnHideSkipCutscene.Add(this, [](engine::Entity* object) {
        if (object) object->SetActive(false);
    });
    view.OnEnableSkipCutscene.Add(this, [](engine::Button* button) {
        if (button) button->SetInteractable(true);
    });
    view.OnDisableSkipCutscene.Add(this, [](engine::Button* button) {
        if (button) button->SetInteractable(false);
    });
    engine::Runtime& runtime = engine::Runtime::Current();
    // Last, because the handlers above must be in place before the hub can raise anything through
    // the view.
    view.Wire(runtime.FindObjectOfType<CutsceneEvents>(true), cutscenesService);
}

void CutsceneViewMediator::HandleArgs(std::any args) {
    UIMediatorBase::HandleArgs(args);
    // The pointer form of any_cast gives null on a wrong type instead of throwing bad_any_cast, so
    // the mismatch can be reported as out_of_range.
    auto* given = std::any_cast<Args>(&args);
    if (!given) throw std::out_of_range("the cutscene overlay opens with CutsceneViewMediator::Args");
    cutsceneInfos = given->CutsceneInfo;
    callback = given->Callback;
}

void CutsceneViewMediator::ShowReady() {
    viewInstance->SetActive(true);
    // A cutscene that ended with the overlay hidden for a level leaves it hidden no longer.
    viewInstance->ShowCutsceneObjects();
    // A copy of its own: the callback may open the next cutscene through this same mediator, and
    // HandleArgs would then overwrite the member while the old callback is still running.
    auto opener = callback;
    if (cutscenesService) {
        cutscenesService->Run(cutsceneInfos, [this, opener] {
            // Hidden before the callback runs. The other way round, a cutscene opened by the
            // callback would show the view and this line would hide it again.
            HideReady();
            CallEnd(opener);
        });
    } else {
        // With no service the cutscene counts as ended at once, so a chain of cutscenes still
        // moves on.
        HideReady();
        CallEnd(opener);
    }
    // The skip-cutscene button ends hidden, also when an opening instant action asked to show it.
    viewInstance->ShowSkipCutscene(true);
    viewInstance->ShowSkipCutscene(false);
}

void CutsceneViewMediator::HideReady() {
    if (viewInstance) viewInstance->SetActive(false);
}
