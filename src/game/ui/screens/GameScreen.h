#pragma once
// The lobby: the controls laid over the van world. So far it shows the player's coins and crystals and the level
// the play button leads to, refreshed whenever the record changes; the van world, its buttons and medallions join
// it as the meta game is built.
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

class IUserService;
class UserData;

class GameScreenView : public BaseView {
    TILVARO_TYPE(GameScreenView, BaseView)

public:
    static inline engine::Static<GameScreenView*> instance;

    // The play button was pressed.
    engine::Event<> PlayClicked;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;
    // Popups over the lobby hide its controls when they show and bring them back when they close.
    void OnHideUI();
    void OnShowUI(bool withCamera);
    // The record's values on the counters and the play button.
    void ShowRecord(const UserData& user);

private:
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Text> playButtonText;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    engine::Ref<engine::Animator> viewAnimator;
};

class GameScreenMediator : public UIMediatorBase<GameScreenView> {
public:
    void Inject(Injection& in);

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::Game);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;

private:
    void Refresh();
    void OnPlay();
    IUserService* userService = nullptr;
};
