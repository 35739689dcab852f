#pragma once
// The information window: a message over the lobby that hides the lobby's controls while it shows and runs the
// caller's callback once its close animation has ended. Opened from the lobby only, which is there to hide and
// show; its mediator is kept for the run and reused.
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <functional>

// The information window's argument: what to run after the window has finished closing.
struct InfoPopupArgs {
    std::function<void()> OnClose;
};

class InformationScreenView : public BaseView {
    TILVARO_TYPE(InformationScreenView, BaseView)
};

class InformationScreenMediator : public UIMediatorBase<InformationScreenView> {
protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::Info);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    // A show without an InfoPopupArgs keeps the previous one.
    void HandleArgs(std::any args) override;
    void ShowReady() override;
    void HideReady() override;
    void CloseAnimationFinished() override;

private:
    InfoPopupArgs infoPopupArgs;
};
