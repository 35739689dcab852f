#pragma once
// The small screens that frame the meta game: the company splash, the waiting overlay shown while a purchase runs,
// and the lost-connection popup. The loading window has its own file.
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

// The studio's splash. It stands in the scene from the start; nothing shows it through its mediator.
class CompanyScreenView : public BaseView {
    TILVARO_TYPE(CompanyScreenView, BaseView)
};

class CompanyScreenMediator : public UIMediatorBase<CompanyScreenView> {
protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::Company);
    }
    void HandleLoadedAsset(engine::Template* pref) override {
        CreateViewAsset(pref, false);
        viewInstance->SetActive(false);
    }
    // No animation: showing activates the view, hiding deactivates it.
    void ShowReady() override { viewInstance->SetActive(true); }
    void HideReady() override { viewInstance->SetActive(false); }
};

// Shown while a store purchase runs; only the start-up context closes it.
class WaitingScreenView : public BaseView {
    TILVARO_TYPE(WaitingScreenView, BaseView)
};

class WaitingScreenMediator : public UIMediatorBase<WaitingScreenView> {
protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::Waiting);
    }
    void HandleLoadedAsset(engine::Template* pref) override {
        CreateViewAsset(pref, true);
        viewInstance->SetActive(false);
    }
};

// Told when the device goes offline. It lifts itself above other popups with a canvas of its own.
class LostConnectionView : public BaseView {
    TILVARO_TYPE(LostConnectionView, BaseView)

public:
    void Start() override;
};

class LostConnectionMediator : public UIMediatorBase<LostConnectionView> {
protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return PopupRef(config, PopupType::LostConnection);
    }
    void HandleLoadedAsset(engine::Template* pref) override {
        CreateViewAsset(pref, true);
        viewInstance->SetActive(false);
        viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    }
};
