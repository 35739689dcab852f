#pragma once
// The lobby: the buttons, counters and medallions laid over the van world, the lobby's own animator, the camera-mode
// toggle, and the hooks by which the world camera is handed between the lobby and the cutscenes. The view raises one
// event per control for its mediator; the mediator joins them to the services and to the screens the lobby opens,
// chooses the van shown, keeps the play button current and runs the first-run chain once per run.
#include "engine/anim/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/player/Purchases.h"
#include "game/player/UserData.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/UIMediatorBase.h"
#include "game/ui/framework/ViewRefs.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
class CameraBrain;
class DollyCart;
class Dropdown;
class TimelinePlayer;
}  // namespace engine

class CutsceneInfo;
class FreeLookInput;
class GameScreenMediator;
class IDailyBonusService;
class ICutsceneEvents;
class ICutscenesHolder;
class IDataService;
class IInternetController;
class IUIService;
class IUserNetHandler;
class IUserService;
class IFirestoreService;
class ILivesTimer;
class IVanService;
class IVanUIButtonsController;
class InteriorPart;
class LifeTimer;
class PiggyBankMedallion;
class PresentController;
class TaskIconButton;
class VanController;

class GameScreenView : public BaseView {
    TILVARO_TYPE(GameScreenView, BaseView)

public:
    enum class VanScreenState { Main = 0, Agreed = 1, Camera = 2 };

    static inline engine::Static<GameScreenView*> instance;
    static inline engine::Static<bool> showFirstTimePurchaseMedallion{true};
    static inline engine::Static<bool> piggyDismissedFromPopup;
    static inline engine::Static<bool> piggyForceOpened;
    // The lobby animator's triggers.
    static constexpr const char* close = "Close";
    static constexpr const char* forceClose = "ForceClose";
    static constexpr const char* closeWithoutCamera = "CloseWithoutCamera";
    static constexpr const char* open = "Open";
    static constexpr const char* openWithoutCamera = "OpenWithoutCamera";

    // For the mediator.
    engine::Event<bool> SettingsClicked;
    engine::Event<> CrystalClicked;
    engine::Event<> CoinsClicked;
    engine::Event<> ClientsClicked;
    engine::Event<> FTPClicked;
    engine::Event<> LivesClicked;
    engine::Event<> PlayClicked;
    engine::Event<> DailyClicked;
    engine::Event<> VanComplete;
    engine::Event<> FirstTimePurchaseClicked;
    engine::Event<> PiggyBankClicked;
    engine::Event<std::string> SoundPlay;
    engine::Event<bool> CameraClicked;
    engine::Event<bool> OnForceShownPiggy;
    // For the season-pass medallion, and for the piggy bank's parts.
    engine::Event<> VIPUpdateRequested;
    engine::Event<> PiggyBankUpdateRequested;

    // Popups and screens over the lobby hide its controls when they open and bring them back when they close.
    void OnHideUI();
    void OnShowUI(bool resetButtons);
    void OnForceHideUI();
    // The first opening of the gate after the lobby's "Open" animation; its animation calls it.
    void OnUIShow();

    void SetUserData(const UserData& record);
    void SetPlayButtonText(const std::string& text);
    void SetInfinityLivesTime(float seconds);
    void InitView(IUIService* ui, IUserService* users, ICutsceneEvents* hub, IVanUIButtonsController* icons,
                  IVanService* vans, GameScreenMediator* owner, IDataService* data);
    engine::Dropdown* LevelsDropdown() const;

    // The camera between the lobby and the cutscenes, and camera mode.
    void SetCameraPositionTutorial();
    void SetCameraPositionToRig();
    void AfterShow();
    void ActivateOrbitCamera(bool on);
    void CameraModeAnimationActivate(bool on);
    void CameraToggleActivate(bool shown);
    void CameraToggleInteractableState(bool interactable);
    // A part was just bought (Agreed: the next icon refresh plays "new_quest"), or camera mode is on.
    VanScreenState CurrentVanScreenState() const { return vanScreenState; }
    void ChangeVanScreenState(VanScreenState state) { vanScreenState = state; }

    // The level-gated popups and the delayed icon refresh; the argument is not used.
    void ShowVanButtons(bool unused = false);
    // The delayed icon refresh alone; the argument is not used.
    void RedrawButtons(bool unused = false);
    void HideEventMedallions();
    void TestVanComplete() { VanComplete.Raise(); }
    static void ForceOpenPiggyBank();

    // The van's task icons and progress bar (GameScreenVan.cpp). Without a live van nothing is built or placed.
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
    VanController* CurrentVan() const;
    // The icon templates and their pools, which only grow.
    engine::Template* iconButton = nullptr;
    engine::Template* iconCompleteButton = nullptr;
    engine::Ref<PresentController> presentController;
    std::vector<engine::Ref<TaskIconButton>> iconButtons;
    std::vector<engine::Ref<TaskIconButton>> iconCompleteButtons;

    // Raised by the control handlers; public so that a view asset may bind them.
    virtual void OnSettingsClicked(bool fromLevel);
    virtual void OnCrystalClicked();
    virtual void OnClientsClicked();
    virtual void OnFTPClicked();
    virtual void OnLivesClicked();
    virtual void OnPlayClicked();
    virtual void OnDailyClicked();
    virtual void OnCameraClicked(bool on);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // A gated control: nothing while the world interaction gate is shut; otherwise it shuts the gate and raises.
    template <typename... A>
    void Gated(engine::Event<A...>& event, A... args);
    static void DescribeVan(engine::TypeBuilder<GameScreenView>& t);
    // The medallion on the piggy button, whether the button shows or not.
    PiggyBankMedallion* Medallion() const;
    engine::Routine CameraToggleDebounce();
    engine::Routine DelayedIconRefresh();
    void RebuildMedallions();
    UserData* Record() const;
    // A level window is shown or on its way: the lobby stays hidden under it.
    bool LevelInFront() const;
    // Nothing of a flow (a level, the pregame, a cutscene) is over the lobby or on its way.
    bool LobbyInFront() const;
    // A cutscene plays over the lobby, or its overlay is on its way.
    bool CutsceneInFront() const;
    // The world camera is at an event's place (the delivery spot, the lake, its water or its claim spot).
    static bool AtAnEvent();

    engine::Ref<engine::Button> clientsButton;
    engine::Ref<engine::Button> ftpButton;
    engine::Ref<engine::Button> settingsButton;
    engine::Ref<engine::Button> livesButton;
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> testDailyButton;
    engine::Ref<engine::Button> firstTimePurchaseButton;
    engine::Ref<engine::Image> firstTimePurchaseButtonImage;
    // The first-time-purchase packs in offer order: the medallion shows the picture of the one on offer.
    std::vector<Purchases> iaps;
    engine::Ref<engine::Button> piggyBankButton;
    engine::Ref<engine::Image> dailyFreeIAPNotification;
    engine::Ref<engine::Text> playButtonText;
    // The small "Level" caption over the number; a stage text of two lines takes the button alone.
    engine::Ref<engine::Text> playButtonCaption;
    // The two-line text of a stage past the last level, centred on the button in place of the caption and number.
    engine::Ref<engine::Text> playButtonStackedText;
    engine::Ref<engine::Animator> viewAnimator;
    engine::Ref<engine::Toggle> cameraButton;
    engine::Ref<HeartContainerView> heartContainerView;
    engine::Ref<CoinsContainerView> coinsContainerView;
    engine::Ref<CrystalsContainerView> crystalsContainerView;
    glm::vec3 mainCameraIntroPosition{-7.256f, 4, 11.255f};
    glm::vec3 mainCameraIntrRotation{2.417f, 129.393f, 0};
    engine::Ref<engine::Entity> leftMedallionsTranform;
    engine::Ref<engine::Dropdown> levelsDropdown;
    engine::Ref<engine::Entity> dailyTestButton;
    engine::Ref<VanController> vanController;

    engine::Ref<engine::DollyCart> rigDollyCart;
    engine::Ref<engine::TimelinePlayer> playableDirector;
    engine::Ref<engine::CameraBrain> rigBrain;
    engine::Ref<engine::Camera> cameraMain;
    engine::Ref<LifeTimer> lifeTimer;
    engine::Ref<FreeLookInput> freeLookInput;
    VanScreenState vanScreenState = VanScreenState::Main;
    bool spawnVanOnDisable = false;
    bool canCameraToggleClick = true;
    int lastKnownFirstPurchase = 0;
    std::vector<engine::Ref<engine::Entity>> medallions;
    UserData cachedData;
    bool hasCachedData = false;
    engine::RoutineHandle iconRefresh_;

    IUIService* uiService = nullptr;
    IUserService* userService = nullptr;
    ICutsceneEvents* cutsceneEventsService = nullptr;
    IVanUIButtonsController* vanUIButtonsController = nullptr;
    IVanService* vanService = nullptr;
    IDataService* dataService = nullptr;
    GameScreenMediator* mediator = nullptr;
};

class GameScreenMediator : public UIMediatorBase<GameScreenView> {
public:
    void Inject(Injection& in);

    void ShowCustomizationButtons();
    void OnShowUI(bool resetButtons);
    void OnViewShowed();
    void UpdateProgress();
    void ShowVanButtons();
    void ChangeVanScreenState(GameScreenView::VanScreenState state);

    // The number of level assets, counted once at the first profile refresh.
    int LevelCount() const { return levelCount; }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig& config) override {
        return WindowRef(config, WindowType::Game);
    }
    void HandleLoadedAsset(engine::Template* pref) override;
    void ShowReady() override;

private:
    void OnUpdateProfile(UserData* record);
    void ShowLastLivesTime();
    void DebugLevelChange(int index);
    void OnCoinsClicked();
    void OnFirstTimePurchaseClicked();
    void OnCrystalClicked();
    void OnPlayClicked();
    void OnCameraClicked(bool on);
    void OnVanCompleted();
    void ShowGame();
    void SoundPlayed(const std::string& name);
    // The first-run chain: one cutscene a stage, each started by the end of the one before.
    void TryRunIntroCutscene();
    void PlayStage2Tutorial();
    void PlayStage3Tutorial();
    void PlayStage4Tutorial();
    void CompleteTutorial();
    // Opens the overlay with `info`, or runs `next` at once when the library names no such cutscene.
    void PlayTutorialCutscene(const CutsceneInfo* info, void (GameScreenMediator::*next)());
    // A resumed stage starts from the coins it needs, kept in the record and not only in memory.
    void GrantTutorialCoins(int coins);
    void ResetProgress();
    void SpawnVan();
    void OnVanChanged(VanController* van);
    void PlayMainMusic();

    IUserService* userService = nullptr;
    ILivesTimer* livesTimer = nullptr;
    IFirestoreService* firestoreService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
    class GameManager* gameManager = nullptr;
    IVanService* vanService = nullptr;
    ICutscenesHolder* cutscenesHolder = nullptr;
    ICutsceneEvents* cutscenesEventService = nullptr;
    IInternetController* internetController = nullptr;
    ICutsceneEvents* cutsceneEventsService = nullptr;
    IVanUIButtonsController* vanUIButtonsController = nullptr;
    IDailyBonusService* dailyBonusService = nullptr;
    engine::Ref<engine::Entity> fishingScene;
    bool attemptedIntroCutscene = false;
    int levelCount = 0;
};
