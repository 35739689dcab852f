#pragma once
// The cutscene overlay: one full-screen view over the lobby in which every cutscene plays. Opening it with a
// cutscene starts that cutscene through the cutscene service; its resources parent is where the service makes the
// cutscene's pictures, characters, stripes and speech; its skip-action button skips the running action, its
// skip-cutscene button (shown only when a cutscene asks) skips at once with a lock. It hides itself when its
// cutscene ends. One mediator and one view for the run; the view is kept, hidden, between cutscenes.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/cutscenes/ICutsceneAction.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <functional>
#include <vector>

class ICutsceneEvents;
class ICutscenesService;

class CutsceneView : public BaseView {
    TILVARO_TYPE(CutsceneView, BaseView)

public:
    engine::Event<> OnSkipActionClick;
    engine::Event<> OnSkipCutsceneClick;
    engine::Event<const std::vector<engine::Entity*>&> OnHideCutscene;
    engine::Event<const std::vector<engine::Entity*>&> OnShowCutscene;
    engine::Event<engine::Entity*> OnHideSkipCutscene;
    engine::Event<engine::Entity*> OnShowSkipCutscene;
    engine::Event<engine::Button*> OnDisableSkipCutscene;
    engine::Event<engine::Button*> OnEnableSkipCutscene;

    engine::Entity* ResourcesParent() const { return resourcesParent.Get(); }
    engine::Button* SkipActionButton() const { return skipActionButton.Get(); }
    engine::Button* SkipCutsceneButton() const { return skipCutsceneButton.Get(); }
    // The skip-action button's object and the resources parent: what a level inside a cutscene hides.
    const std::vector<engine::Entity*>& CutsceneObjects();

    void Start() override;
    // Joins the view to the hub and the service; the mediator does it as soon as it has made the view, so that
    // the first cutscene's requests reach it, and Start does it for a view made otherwise. Once.
    void Wire(ICutsceneEvents* hub, ICutscenesService* service);
    // Raised on every opening: the resources and the skip-action button show again.
    void ShowCutsceneObjects() { OnShowCutscene.Raise(CutsceneObjects()); }
    void ShowSkipCutscene(bool shown);

private:
    ICutsceneEvents* cutsceneEvents = nullptr;
    ICutscenesService* cutscenesService = nullptr;
    engine::Ref<engine::Button> skipActionButton;
    engine::Ref<engine::Button> skipCutsceneButton;
    engine::Ref<engine::Entity> resourcesParent;
    std::vector<engine::Entity*> cutsceneObjects;
    bool wired = false;
};

class CutsceneViewMediator : public UIMediatorBase<CutsceneView> {
public:
    // What opens the overlay: the cutscene to play and what to call once it has ended (may be empty).
    struct Args {
        CutsceneInfo CutsceneInfo;
        std::function<void()> Callback;
    };

    void Inject(Injection& in);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Cutscene);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    // Fails with std::out_of_range for an argument that is not Args.
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    // Hides the view only: no close animation, and the mediator stays shown for the UI service.
    void HideReady() override;

private:
    ICutscenesService* cutscenesService = nullptr;
    CutsceneInfo cutsceneInfos;
    std::function<void()> callback;
};
