#pragma once
// The controller base of every window and popup of the meta game, generic over its view class. The UI service makes
// one per class and keeps it for the run; its first show loads the view asset by reference, creates the view hidden
// under the right parent and keeps it. Two statuses order overlapping shows and hides (where it is, and where the
// latest request wants it); the close animation plays out before the view hides, and presses wait for it.
//
// Concrete mediators override the hooks in this order of use: GetAssetReference, HandleLoadedAsset (create the view
// with CreateViewAsset, hide it, wire its events), HandleArgs, ShowReady, HandleArgsOnHide, HideReady,
// CloseAnimationFinished, OnCloseClicked.
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/DiContainer.h"
#include "game/framework/IAddressableService.h"
#include "game/framework/IApplicationService.h"
#include "game/framework/IDataService.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/framework/IUIMediator.h"
#include "game/ui/framework/IUIService.h"
#include "game/ui/framework/MediatorStatusType.h"
#include "game/ui/framework/ScreenNames.h"
#include "game/ui/framework/ViewsConfig.h"

#include <any>
#include <stdexcept>
#include <string>

template <typename TView>
class UIMediatorBase : public IUIMediator {
public:
    static inline const std::string OpenAnimState = "Open";
    static inline const std::string CloseAnimState = "Close";

    UIMediatorBase() = default;
    ~UIMediatorBase() override = default;

    void Inject(Injection& in) {
        in(dataService);
        in(uiService);
        in(addressableService);
        in(applicationService);
        in(soundBase);
        in.Then([this] { Init(); });
    }

    engine::Task<> Show(std::any args) override {
        targetStatus = MediatorStatusType::Showing;
        co_await WaitLoading();
        if (targetStatus != MediatorStatusType::Showing) co_return;
        // A show during the close animation takes the view back: the close routine must not hide it afterwards.
        TakeBackFromClosing();
        HandleArgs(std::move(args));
        status = MediatorStatusType::Showing;
        ShowReady();
        status = MediatorStatusType::Showed;
    }

    engine::Task<> Hide(std::any args) override {
        if (status == MediatorStatusType::Unloaded) {
            targetStatus = MediatorStatusType::Closed;
            co_return;
        }
        targetStatus = MediatorStatusType::Closing;
        if (viewInstance && viewInstance->IsPlaySounds() && canPress_ && soundBase)
            soundBase->PlayOneShot("close_window");
        co_await WaitLoading();
        if (targetStatus == MediatorStatusType::Closing) {
            HandleArgsOnHide(std::move(args));
            status = MediatorStatusType::Closing;
            HideReady();
            status = MediatorStatusType::Closed;
        }
        targetStatus = MediatorStatusType::Closed;
    }

    bool CanPress() const { return canPress_; }
    void SetCanPress(bool canPress) { canPress_ = canPress; }
    TView* ViewInstance() const { return viewInstance; }
    MediatorStatusType Status() const { return status; }
    MediatorStatusType TargetStatus() const { return targetStatus; }

protected:
    // The post-construct hook: the view's reference from the views configuration, and presses accepted.
    virtual void Init() {
        if (dataService && dataService->StaticData()) {
            ViewsConfig& config = *dataService->StaticData()->ViewsConfig();
            viewAssetReference = GetAssetReference(config);
            ScreenNames::Note(TView::StaticType(), config, viewAssetReference);
        }
        canPress_ = true;
    }
    virtual engine::AssetReference GetAssetReference(ViewsConfig& viewsConfig) = 0;
    virtual void HandleLoadedAsset(engine::Template* pref) = 0;

    virtual void ShowReady() {
        // Shown again during its close animation (a screen that shows itself straight through this), the view
        // stays: the close routine must not hide it afterwards.
        TakeBackFromClosing();
        viewInstance->SetActive(true);
        // A close asked for in the same frame and not yet taken by the animator would run after the opening and
        // put the view away again.
        if (auto* animator = viewInstance->MainAnimator()) {
            animator->ResetTrigger(CloseAnimState);
            animator->SetTrigger(OpenAnimState);
        }
    }
    virtual void HideReady() {
        if (auto* animator = viewInstance->MainAnimator()) {
            animator->ResetTrigger(OpenAnimState);
            animator->SetTrigger(CloseAnimState);
        }
        if (applicationService) closeRoutine_ = applicationService->StartSimpleCoroutine(OnCloseAnimationFinished());
    }
    virtual void HandleArgs(std::any args) {}
    virtual void HandleArgsOnHide(std::any args) {}
    virtual void CloseAnimationFinished() {}
    virtual void OnCloseClicked() {
        if (canPress_) Hide({});
    }

    void CreateViewAsset(engine::Template* pref, bool isPopup) {
        CreateViewAsset(pref, isPopup ? uiService->PopupsParent() : uiService->WindowsParent());
    }
    void CreateViewAsset(engine::Template* pref, engine::Entity* parent) {
        engine::Entity* made = engine::Runtime::Current().Instantiate(*pref, parent);
        viewInstance = made ? made->GetComponent<TView>() : nullptr;
        if (!viewInstance) {
            if (made) engine::Runtime::Current().DestroyImmediate(made);
            throw std::runtime_error(pref->Path() + " has no " + TView::StaticType().Name());
        }
    }

    IDataService* dataService = nullptr;
    IUIService* uiService = nullptr;
    IAddressableService* addressableService = nullptr;
    IApplicationService* applicationService = nullptr;
    SoundBase* soundBase = nullptr;
    MediatorStatusType status = MediatorStatusType::Unloaded;
    MediatorStatusType targetStatus = MediatorStatusType::Closed;
    engine::AssetReference viewAssetReference;
    TView* viewInstance = nullptr;

private:
    void TakeBackFromClosing() {
        if (!closeRoutine_.Running()) return;
        closeRoutine_.Stop();
        canPress_ = true;
        SetViewTakesPresses(true);
    }

    // The first show or hide starts the one load; later ones wait for it, or go on at once once it is done.
    engine::Task<> WaitLoading() {
        if (status == MediatorStatusType::Unloaded) {
            Load();
            return Await(loadingTask_);
        }
        if (status == MediatorStatusType::Loading) return Await(loadingTask_);
        return engine::Task<>::Completed();
    }
    static engine::Task<> Await(engine::LazyTask<> task) { co_await task; }

    void Load() {
        status = MediatorStatusType::Loading;
        loadingTask_ = LoadAndInitView();
    }

    engine::LazyTask<> LoadAndInitView() {
        try {
            if (!addressableService) throw std::runtime_error("no asset service to load the view with");
            engine::Template* pref =
                co_await addressableService->template LoadAsset<engine::Template>(viewAssetReference);
            OnHandlerLoaded(pref);
        } catch (...) {
            // A failed load fails the waiting show or hide; the next one loads again.
            status = MediatorStatusType::Unloaded;
            throw;
        }
    }

    void OnHandlerLoaded(engine::Template* pref) {
        HandleLoadedAsset(pref);
        status = targetStatus;
    }

    // Waits out the close animation (the length of the state the animator is in once the frame has taken the
    // trigger), then hides the view. Presses wait until it is done: the mediator's own checks, and every control
    // of the view, which would otherwise open what it leads to over a screen already on its way out.
    engine::Routine OnCloseAnimationFinished() {
        canPress_ = false;
        engine::Animator* animator = viewInstance ? viewInstance->MainAnimator() : nullptr;
        if (!animator) {
            if (viewInstance) viewInstance->OnCloseAnimationFinished();
            CloseAnimationFinished();
            canPress_ = true;
            co_return;
        }
        SetViewTakesPresses(false);
        co_await engine::EndOfFrame();
        float length = animator->GetCurrentStateInfo(0).length;
        co_await engine::Seconds(length);
        viewInstance->OnCloseAnimationFinished();
        SetViewTakesPresses(true);
        CloseAnimationFinished();
        canPress_ = true;
    }

    // The view's canvas group, made when it has none, lets its controls act or not.
    void SetViewTakesPresses(bool takes) {
        if (!viewInstance) return;
        engine::Entity& root = viewInstance->GetEntity();
        auto* group = root.GetComponent<engine::CanvasGroup>();
        if (!group) {
            if (takes) return;
            group = root.AddComponent<engine::CanvasGroup>();
        }
        group->interactable = takes;
    }

    bool canPress_ = false;
    engine::LazyTask<> loadingTask_;
    engine::RoutineHandle closeRoutine_;
};
