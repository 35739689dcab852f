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

#include <functional>
#include <string>
#include <vector>

class IDataService;
class IUIService;
class IUserService;
class IVanService;
class IVanUIButtonsController;
class InteriorPart;
class PresentController;
class TaskIconButton;
class UserData;
class VanController;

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

    // The van's task icons and progress bar (GameScreenVan.cpp). Without a live van nothing is built or placed.
    enum class VanScreenState { Main, Agreed, Camera };
    // A part was just bought (Agreed: the next icon refresh plays "new_quest"), or camera mode is on.
    void ChangeVanScreenState(VanScreenState state) { vanScreenState = state; }
    VanScreenState CurrentVanScreenState() const { return vanScreenState; }
    void SetVanServices(IUIService* ui, IUserService* users, IVanUIButtonsController* icons, IVanService* vans);
    // A new van: its icons are built when its entrance signals, its wheels roll, its price tags reset and hide.
    void InitVan(VanController* van, std::function<void()> callback);
    void OnVanUIBuild(std::function<void()> callback);
    // The unbought parts in order, and every part, each with its pool grown to fit.
    std::vector<InteriorPart*> FindBillableInteriors();
    std::vector<InteriorPart*> GetCompletedInteriors();
    // Places the price tags of the first unbought parts (`parts`, or the unbought parts when null).
    void UpdateVanUIButtons(const std::vector<InteriorPart*>* parts);
    // Places a complete icon over every bought part.
    void UpdateCompleteVanUIButtons(const std::vector<InteriorPart*>& parts);
    void HideVanButtons();
    void OnDescriptionClicked();
    void OnNotEnoughCoinsTriggered();
    // The progress bar; the last part bought outside camera mode completes the van (VanComplete).
    void UpdateProgress(bool isCameraMode);
    // The van was found complete.
    engine::Event<> VanComplete;
    // A lobby sound by name.
    engine::Event<std::string> SoundPlay;
    engine::Template* iconButton = nullptr;
    engine::Template* iconCompleteButton = nullptr;
    engine::Ref<PresentController> presentController;
    std::vector<engine::Ref<TaskIconButton>> iconButtons;
    std::vector<engine::Ref<TaskIconButton>> iconCompleteButtons;
    engine::Ref<VanController> vanController;
    VanScreenState vanScreenState = VanScreenState::Main;
    IUIService* vanUiService = nullptr;
    IUserService* vanUserService = nullptr;
    IVanUIButtonsController* vanUIButtonsController = nullptr;
    IVanService* vanService = nullptr;
    static void DescribeVan(engine::TypeBuilder<GameScreenView>& t);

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
    // Once per run, when the lobby shows.
    void ShowFirstVan();
    IUserService* userService = nullptr;
    IVanService* vanService = nullptr;
    IVanUIButtonsController* vanUIButtons = nullptr;
    IDataService* dataService = nullptr;
};
