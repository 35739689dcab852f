/*
 * Runs the lobby: counters, buttons, van icons, camera mode and the first-run story. The view
 * turns presses into events, and the mediator, subscribed in HandleLoadedAsset, opens popups or
 * changes the record. Profile updates come back through OnUpdateProfile, which redraws counters
 * and the play button. Icon refreshes pass from ShowVanButtons to RedrawButtons to
 * DelayedIconRefresh, which waits for the camera to stop blending. SpawnVan hands a van to the van
 * service, whose VanChanged event leads to OnVanChanged. Several buttons share the
 * CameraFocus::CanInteract gate, which one press closes.
 */
#include "game/ui/screens/GameScreen.h"

#include "engine/anim/Timeline.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyCart.h"
#include "engine/rig/FreeLookCamera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Dropdown.h"
#include "game/cutscenes/CutsceneEvents.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/IDailyBonusService.h"
#include "game/economy/ILivesTimer.h"
#include "game/economy/PiggyBank.h"
#include "game/economy/VIPController.h"
#include "game/economy/events/EventController.h"
#include "game/economy/events/EventMedallion.h"
#include "game/framework/IDataService.h"
#include "game/framework/IInternetController.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/PurchasesEnum.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/framework/IUIService.h"
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/ui/popups/FirstTimePurchasePopup.h"
#include "game/ui/popups/PiggyBankPopup.h"
#include "game/ui/screens/ClientsListPopup.h"
#include "game/ui/screens/CustomizationScreen.h"
#include "game/ui/screens/CutsceneView.h"
#include "game/ui/screens/DesignComplete.h"
#include "game/ui/screens/InformationScreen.h"
#include "game/ui/screens/LevelWindow.h"
#include "game/ui/screens/PregamePopup.h"
#include "game/ui/screens/PurchasePopups.h"
#include "game/ui/screens/RateUsPopup.h"
#include "game/ui/screens/SettingsPopup.h"
#include "game/ui/screens/ShopScreen.h"
#include "game/ui/screens/StatusScreens.h"
#include "game/ui/screens/TaskIcons.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/vans/VansConfig.h"
#include "game/world/CameraFocus.h"
#include "game/world/WorldControls.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

TILVARO_DEFINE_TYPE(GameScreenView)
void GameScreenView::Describe(engine::TypeBuilder<GameScreenView>& t) {
    t.Field("clientsButton", &GameScreenView::clientsButton)
        .Field("ftpButton", &GameScreenView::ftpButton)
        .Field("settingsButton", &GameScreenView::settingsButton)
        .Field("livesButton", &GameScreenView::livesButton)
        .Field("playButton", &GameScreenView::playButton)
        .Field("testDailyButton", &GameScreenView::testDailyButton)
        .Field("firstTimePurchaseButton", &GameScreenView::firstTimePurchaseButton)
        .Field("iaps", &GameScreenView::iaps)
        .Field("firstTimePurchaseButtonImage", &GameScreenView::firstTimePurchaseButtonImage)
        .Field("piggyBankButton", &GameScreenView::piggyBankButton)
        .Field("dailyFreeIAPNotification", &GameScreenView::dailyFreeIAPNotification)
        .Field("playButtonText", &GameScreenView::playButtonText)
        .Field("playButtonCaption", &GameScreenView::playButtonCaption)
        .Field("playButtonStackedText", &GameScreenView::playButtonStackedText)
        .Field("viewAnimator", &GameScreenView::viewAnimator)
        .Field("cameraButton", &GameScreenView::cameraButton)
        .Field("heartContainerView", &GameScreenView::heartContainerView)
        .Field("coinsContainerView", &GameScreenView::coinsContainerView)
        .Field("crystalsContainerView", &GameScreenView::crystalsContainerView)
        .Field("mainCameraIntroPosition", &GameScreenView::mainCameraIntroPosition)
        .Field("mainCameraIntrRotation", &GameScreenView::mainCameraIntrRotation)
        .Field("leftMedallionsTranform", &GameScreenView::leftMedallionsTranform)
        .Field("levelsDropdown", &GameScreenView::levelsDropdown)
        .Field("dailyTestButton", &GameScreenView::dailyTestButton);
    DescribeVan(t);
    t.Operation("OnHideUI", &GameScreenView::OnHideUI)
        .Operation("OnForceHideUI", &GameScreenView::OnForceHideUI)
        .Operation("OnUIShow", &GameScreenView::OnUIShow)
        .Operation("OnDailyClicked", &GameScreenView::OnDailyClicked)
        .Operation("TestVanComplete", &GameScreenView::TestVanComplete);
}

namespace {

// "hh:mm:ss" of a time span: the hours component (whole days are not shown), minutes and seconds, two digits each.
std::string FormatSpan(float seconds) {
    // Fractions are cut off, and zero or a negative time gives 00:00:00. For example 93784.9
    // seconds become 93784: 26 hours, shown as 02 after the remainder by 24, then 03 minutes and
    // 04 seconds, so "02:03:04".
    const int64_t total = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    return fmt::format("{:02}:{:02}:{:02}", total / 3600 % 24, total / 60 % 60, total % 60);
}

}  // namespace

engine::Dropdown* GameScreenView::LevelsDropdown() const { return levelsDropdown.Get(); }
VanController* GameScreenView::CurrentVan() const { return vanController.Get(); }

// Null until InitView has given the view its user service, and while that service has no current
// user; the callers here check for it.
UserData* GameScreenView::Record() const { return userService ? userService->CurrentUser() : nullptr; }

namespace {
// The screen of mediator class T shows, or is on its way.
template <typename T>
bool InFront(IUIService* ui) {
    T* mediator = ui ? ui->TryToGetWindow<T>() : nullptr;
    if (!mediator) return false;
    // Status and target are both read. A screen that has been asked to open counts before it
    // starts showing, and one that is showing still counts after it has been asked to close, until
    // its status changes.
    const MediatorStatusType status = mediator->Status(), target = mediator->TargetStatus();
    return status == MediatorStatusType::Showed || status == MediatorStatusType::Showing ||
           target == MediatorStatusType::Showing || target == MediatorStatusType::Showed;
}
}  // namespace

bool GameScreenView::LevelInFront() const { return InFront<Match2GamePopupMediator>(uiService); }

// Tells the icon refresh that the camera is at a delivery or at one of the fishing stages. Without
// a view state the camera counts as being at the lobby.
bool GameScreenView::AtAnEvent() {
    using State = CameraViewState::State;
    const CameraViewState* view = CameraFocus::viewState.Get();
    if (!view) return false;
    return view->state == State::Delivery || view->state == State::Fishing || view->state == State::FishingLoot ||
           view->state == State::FishingClaim;
}

// Looks at the level, the pregame and the cutscene overlay. Other popups, such as the shop, do not
// count, so the level-gated popups in ShowVanButtons can still open while one of those shows.
bool GameScreenView::LobbyInFront() const {
    return !LevelInFront() && !InFront<PregamePopupMediator>(uiService) && !CutsceneInFront();
}

// The cutscene overlay stays shown for the UI service once its cutscene has ended (it hides only its view), so it
// stands in front while it is on its way and while its view shows, not for the rest of the run.
bool GameScreenView::CutsceneInFront() const {
    if (!InFront<CutsceneViewMediator>(uiService)) return false;
    const CutsceneView* overlay = uiService->TryToGetWindow<CutsceneViewMediator>()->ViewInstance();
    // An overlay whose view has not been made yet counts as being in front, because it is on its
    // way.
    return !overlay || overlay->GetEntity().ActiveSelf();
}

// Lets one press through and closes the gate, so a second button pressed in the same moment opens
// nothing. The gate stays closed until something sets CanInteract again, as OnUIShow and
// CompleteTutorial do. The coins, daily, first-purchase and piggy buttons and the camera toggle
// raise their events without passing here.
template <typename... A>
void GameScreenView::Gated(engine::Event<A...>& event, A... args) {
    if (!CameraFocus::CanInteract) return;
    CameraFocus::CanInteract = false;
    event.Raise(args...);
}

void GameScreenView::OnSettingsClicked(bool fromLevel) { Gated(SettingsClicked, fromLevel); }
void GameScreenView::OnCrystalClicked() { Gated(CrystalClicked); }
void GameScreenView::OnClientsClicked() { Gated(ClientsClicked); }
void GameScreenView::OnFTPClicked() { Gated(FTPClicked); }
void GameScreenView::OnLivesClicked() { Gated(LivesClicked); }
void GameScreenView::OnPlayClicked() { Gated(PlayClicked); }
void GameScreenView::OnDailyClicked() { DailyClicked.Raise(); }

void GameScreenView::Awake() {
    // Set here as well as in Update, so that the button does not show wrongly before the first
    // update.
    if (firstTimePurchaseButton) firstTimePurchaseButton->GetEntity().SetActive(showFirstTimePurchaseMedallion);
    instance = this;
    medallions.clear();
    engine::Runtime& runtime = engine::Runtime::Current();
    rigDollyCart = runtime.FindObjectOfType<engine::DollyCart>(true);
    playableDirector = runtime.FindObjectOfType<engine::TimelinePlayer>(true);
    rigBrain = runtime.FindObjectOfType<engine::CameraBrain>(true);
    lifeTimer = runtime.FindObjectOfType<LifeTimer>(true);

    if (settingsButton) settingsButton->onClick.Add(this, [this] { OnSettingsClicked(false); });
    if (crystalsContainerView) crystalsContainerView->Click.Add(this, [this] { OnCrystalClicked(); });
    if (coinsContainerView) coinsContainerView->Click.Add(this, [this] { CoinsClicked.Raise(); });
    if (clientsButton) clientsButton->onClick.Add(this, [this] { OnClientsClicked(); });
    if (ftpButton) ftpButton->onClick.Add(this, [this] { OnFTPClicked(); });
    if (livesButton) livesButton->onClick.Add(this, [this] { OnLivesClicked(); });
    if (playButton) playButton->onClick.Add(this, [this] { OnPlayClicked(); });
    if (cameraButton) cameraButton->onValueChanged.Add(this, [this](bool on) { OnCameraClicked(on); });
    if (firstTimePurchaseButton)
        firstTimePurchaseButton->onClick.Add(this, [this] { FirstTimePurchaseClicked.Raise(); });
    if (piggyBankButton) piggyBankButton->onClick.Add(this, [this] { PiggyBankClicked.Raise(); });
}

void GameScreenView::Start() {
    // A fallback for a view that InitView gave no hub; an injected hub is kept.
    if (!cutsceneEventsService) cutsceneEventsService = engine::Runtime::Current().FindObjectOfType<CutsceneEvents>();
    if (ICutsceneEvents* hub = cutsceneEventsService) {
        // These requests come from the cutscenes, which reach the lobby's controls through the hub
        // instead of holding the view.
        hub->OnChangeNameClicked().Add(this, [this] {
            if (uiService) uiService->ShowPopup<ChangeNamePopupMediator>();
        });
        hub->OnProgressUpdate().Add(this, [this] { UpdateProgress(false); });
        hub->OnBuildVanUi().Add(this, [this] { OnVanUIBuild({}); });
        hub->OnHideVanUi().Add(this, [this] { HideVanButtons(); });
        hub->OnShowUi().Add(this, [this](bool resetButtons) { OnShowUI(resetButtons); });
        hub->OnHideUi().Add(this, [this] { OnHideUI(); });
        hub->OnForceHideUi().Add(this, [this] { OnForceHideUI(); });
    }
    BaseView::Start();
    cameraMain = engine::Camera::Main();
    UserData* record = Record();
    PiggyBankController* piggys = PiggyBankController::instance.Get();
    // The piggy button goes away when the record's piggy level has no data, and also when the
    // record or the controller is missing at this point.
    if (piggyBankButton && (!record || !piggys || !piggys->GetPiggyDataForLevel(record->CurrentPiggyBankLevel)))
        piggyBankButton->GetEntity().SetActive(false);
}

PiggyBankMedallion* GameScreenView::Medallion() const {
    return piggyBankButton ? piggyBankButton->GetEntity().GetComponent<PiggyBankMedallion>() : nullptr;
}

void GameScreenView::OnDisable() {
    // Goes on only if SetCameraPositionTutorial took the camera from the rig and the view's own
    // object is still active. What follows gives the camera back to the rig and clears the flag,
    // so it happens once for one takeover.
    if (!GetEntity().ActiveSelf() || !spawnVanOnDisable) return;
    if (rigBrain) rigBrain->SetEnabled(true);
    if (rigDollyCart) rigDollyCart->SetEnabled(true);
    if (playableDirector) playableDirector->Play();
    spawnVanOnDisable = false;
}

void GameScreenView::OnDestroy() {
    // A newer view may have put itself here in its Awake; the older one must not clear that entry
    // when it goes.
    if (instance.Get() == this) instance = nullptr;
}

// Called at the end of the mediator's HandleLoadedAsset. Awake may have run before it, which is
// why the view's methods check these pointers before using them.
void GameScreenView::InitView(IUIService* ui, IUserService* users, ICutsceneEvents* hub, IVanUIButtonsController* icons,
                              IVanService* vans, GameScreenMediator* owner, IDataService* data) {
    uiService = ui;
    userService = users;
    cutsceneEventsService = hub;
    vanUIButtonsController = icons;
    vanService = vans;
    mediator = owner;
    dataService = data;
}

void GameScreenView::Update() {
    if (firstTimePurchaseButton) firstTimePurchaseButton->GetEntity().SetActive(showFirstTimePurchaseMedallion);
    UserData* record = Record();
    if (!record) return;
    // With infinite lives the container shows the remaining time set by SetInfinityLivesTime;
    // writing the life count here would replace it on the next frame.
    if (!record->InfinityHealth && heartContainerView) {
        GameManager* gm = GameManager::Instance.Get();
        const int lives = gm && gm->lives ? gm->lives->GetValue() : 0;
        heartContainerView->SetHeartSettings(lives, lifeTimer ? lifeTimer->value : std::string(), false);
    }
    // The picture is looked up when the count changes, not on every frame. The count is also the
    // index into iaps, hence the range check: with four entries, counts 0 to 3 choose a picture
    // and 4 keeps the last one.
    if (record->FirstTimePurchaseCount != lastKnownFirstPurchase && record->FirstTimePurchaseCount >= 0 &&
        record->FirstTimePurchaseCount < static_cast<int>(iaps.size())) {
        lastKnownFirstPurchase = record->FirstTimePurchaseCount;
        const StaticData* data = dataService ? dataService->StaticData() : nullptr;
        if (const ShopProductsConfig* products = data ? data->ShopProductsConfig() : nullptr;
            products && firstTimePurchaseButtonImage) {
            const ShopProductsConfig::Product product =
                products->GetProductByType(PurchasesNamesExtension::GetId(iaps[lastKnownFirstPurchase]));
            if (product.firstTimePurchaseImage) firstTimePurchaseButtonImage->sprite = product.firstTimePurchaseImage;
        }
    }
    // Must stay below the first line of Update, which sets the button from the flag on every
    // frame. After a fourth purchase this later write wins and the button stays hidden.
    if (firstTimePurchaseButton && record->FirstTimePurchaseCount > 3)
        firstTimePurchaseButton->GetEntity().SetActive(false);
    if (dailyFreeIAPNotification) {
        // The free offer renews at midnight UTC, not 24 hours after the claim. One claimed at
        // 23:50 UTC is marked as available again ten minutes later; one claimed at 00:00 today is
        // not.
        const engine::DateTime today = engine::DateTime::UtcNow().Date();
        dailyFreeIAPNotification->GetEntity().SetActive(record->LastFreeIapClaimed.ToUniversal().Ticks() <
                                                        today.Ticks());
    }
}

// The counters.

void GameScreenView::SetUserData(const UserData& record) {
    // Skips the redraw when nothing in the record changed. The comparison needs the copy kept
    // below, as the record itself is changed in place. The flag lets the first record through even
    // if it equals an empty one.
    if (hasCachedData && record.Equals(cachedData)) return;
    cachedData = record;
    hasCachedData = true;
    engine::Log::Info("Set User Data");
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
    if (PiggyBankMedallion* piggy = Medallion())
        piggy->UpdatePiggyBankMedallionImage(record.CurrentPiggyBankMatch2LevelsCompleted,
                                             record.CurrentPiggyBankLevel);
}

void GameScreenView::SetPlayButtonText(const std::string& text) {
    // "12" goes to the plain text with its caption. "Stage\n3" goes to the stacked text, with the
    // plain text and the caption hidden. If the view has no stacked text, the plain one shows both
    // lines, still without the caption.
    const bool stacked = text.find('\n') != std::string::npos && playButtonStackedText;
    if (playButtonText) {
        playButtonText->SetText(text);
        playButtonText->GetEntity().SetActive(!stacked);
    }
    if (playButtonCaption) playButtonCaption->GetEntity().SetActive(text.find('\n') == std::string::npos);
    if (playButtonStackedText) {
        playButtonStackedText->SetText(text);
        playButtonStackedText->GetEntity().SetActive(stacked);
    }
}

void GameScreenView::SetInfinityLivesTime(float seconds) {
    // The 0 stands in for a life count, which has no meaning while lives are infinite; the last
    // argument marks that case.
    if (heartContainerView) heartContainerView->SetHeartSettings(0, FormatSpan(seconds), true);
}

// Showing and hiding the controls.

void GameScreenView::OnHideUI() {
    if (viewAnimator) {
        // The opposite trigger is cleared first, so that an opening still pending cannot play
        // after this closing. OnShowUI does the same the other way round.
        viewAnimator->ResetTrigger(open);
        viewAnimator->SetTrigger(close);
    }
    HideVanButtons();
}

void GameScreenView::OnShowUI(bool resetButtons) {
    // Nothing of the lobby comes back over a level: a camera arrival or a popup closed under it would otherwise
    // bring the controls and icons up over the board.
    if (LevelInFront()) return;
    if (viewAnimator) {
        viewAnimator->ResetTrigger(close);
        viewAnimator->SetTrigger(open);
    }
    // The present belongs to an unfinished van and is hidden once the van is complete. With no van
    // selected it stays as it is.
    if (VanController* van = vanService ? vanService->VanController() : nullptr; van && presentController)
        presentController->SetActive(!van->IsComplete());
    // Rebuilt on each return of the controls, so the medallions follow the events that are active
    // now.
    RebuildMedallions();
    // The piggy button comes back with the controls: a piggy that filled meanwhile opens by itself.
    if (PiggyBankMedallion* piggy = Medallion(); piggy && piggy->GetEntity().ActiveInHierarchy())
        piggy->CheckForcedOpening();
    // The refresh started by ShowVanButtons ends by calling OnShowUI(false). The false is what
    // stops the two from starting each other again without end.
    if (resetButtons) ShowVanButtons();
}

void GameScreenView::OnForceHideUI() {
    if (viewAnimator) {
        viewAnimator->ResetTrigger(open);
        viewAnimator->ResetTrigger(close);
        viewAnimator->SetTrigger(forceClose);
    }
    HideVanButtons();
}

// Opens the gate that Gated closed, so the lobby's buttons take presses again.
void GameScreenView::OnUIShow() { CameraFocus::CanInteract = true; }

void GameScreenView::HideEventMedallions() {
    for (auto& medallion : medallions)
        if (medallion) engine::Runtime::Current().Destroy(medallion.Get());
    medallions.clear();
}

// The event medallions stand under leftMedallionsTranform, before the lobby's own, the last active event first.
void GameScreenView::RebuildMedallions() {
    // Cleared before the checks below, so medallions of ended events go even when there is nothing
    // to put in their place.
    HideEventMedallions();
    EventController* events = EventController::Manager.Get();
    if (!events || !leftMedallionsTranform) return;
    for (EventData* event : events->GetActiveEvents()) {
        // An event without a medallion template has no entry in the lobby and is passed over.
        if (!event->Medallion) continue;
        engine::Entity* made = engine::Runtime::Current().Instantiate(*event->Medallion, leftMedallionsTranform.Get());
        if (!made) continue;
        made->SetName(WithoutCloneSuffix(made->Name()));
        if (EventMedallion* medallion = made->GetComponent<EventMedallion>())
            medallion->Setup(event, uiService, mediator);
        made->SetAsFirstSibling();
        medallions.push_back(made);
    }
}

// Static, so that code without a reference to the lobby can call it; it does nothing while no view
// exists. The first event has the mediator store that the popup was shown, and a later call then
// stops at the PiggyBankShown check.
void GameScreenView::ForceOpenPiggyBank() {
    GameScreenView* view = instance.Get();
    if (!view) return;
    UserData* record = view->Record();
    if (record && record->PiggyBankShown) return;
    view->OnForceShownPiggy.Raise(true);
    view->PiggyBankClicked.Raise();
    piggyForceOpened = true;
}

// Camera mode and the camera toggle.

void GameScreenView::OnCameraClicked(bool on) {
    if (!canCameraToggleClick) return;
    // The toggle is locked before the event is raised, since the listeners start the camera move.
    // The routine unlocks it when that move is over.
    CameraToggleInteractableState(false);
    StartRoutine(CameraToggleDebounce());
    CameraClicked.Raise(on);
}

engine::Routine GameScreenView::CameraToggleDebounce() {
    canCameraToggleClick = false;
    // The frame's end comes first because the routine starts before CameraClicked is raised: the
    // blend has not begun yet, and a check made now would unlock the toggle at once.
    co_await engine::EndOfFrame();
    co_await engine::Until([this] { return !rigBrain || !rigBrain->IsBlending(); });
    canCameraToggleClick = true;
    CameraToggleInteractableState(true);
}

void GameScreenView::ActivateOrbitCamera(bool on) {
    // Looked up on the first use and kept, the inactive object included.
    if (!freeLookInput) freeLookInput = engine::Runtime::Current().FindObjectOfType<FreeLookInput>(true);
    if (!freeLookInput) return;
    freeLookInput->GetEntity().SetActive(on);
    if (on) {
        freeLookInput->DoReset();
    } else if (engine::FreeLookCamera* camera = freeLookInput->FreeLookCamera()) {
        // Lowest priority, so that the rig's other cameras take over from the orbit camera.
        camera->SetPriority(0);
    }
}

void GameScreenView::CameraModeAnimationActivate(bool on) {
    if (!viewAnimator) return;
    // Clears the other three triggers so that a single one remains set. A lobby opening or closing
    // left pending would otherwise play over the camera mode's animation. These two triggers leave
    // the camera toggle in place, as the player needs it to get back.
    viewAnimator->ResetTrigger(open);
    viewAnimator->ResetTrigger(close);
    if (on) {
        viewAnimator->ResetTrigger(openWithoutCamera);
        viewAnimator->SetTrigger(closeWithoutCamera);
    } else {
        viewAnimator->ResetTrigger(closeWithoutCamera);
        viewAnimator->SetTrigger(openWithoutCamera);
    }
}

void GameScreenView::CameraToggleActivate(bool shown) {
    if (cameraButton) cameraButton->GetEntity().SetActive(shown);
}

void GameScreenView::CameraToggleInteractableState(bool interactable) {
    if (cameraButton) cameraButton->SetInteractable(interactable);
}

// The camera between the lobby and the cutscenes.

void GameScreenView::SetCameraPositionTutorial() {
    // The cart, the timeline and the brain all move the camera. One left running would pull it
    // away from the fixed position set below.
    if (rigDollyCart) rigDollyCart->SetEnabled(false);
    if (playableDirector) playableDirector->Stop();
    engine::Camera* camera = cameraMain ? cameraMain.Get() : engine::Camera::Main();
    if (camera) {
        if (auto* brain = camera->GetEntity().GetComponent<engine::CameraBrain>()) brain->SetEnabled(false);
        camera->GetEntity().SetPosition(mainCameraIntroPosition);
        camera->GetEntity().SetLocalEulerAngles(mainCameraIntrRotation);
    }
    // Tells OnDisable that the rig is switched off and has to be started again.
    spawnVanOnDisable = true;
}

// Undoes SetCameraPositionTutorial. No position is restored, because the brain takes over the
// camera's placement as soon as it is enabled.
void GameScreenView::SetCameraPositionToRig() {
    engine::Camera* camera = cameraMain ? cameraMain.Get() : engine::Camera::Main();
    if (camera)
        if (auto* brain = camera->GetEntity().GetComponent<engine::CameraBrain>()) brain->SetEnabled(true);
    if (rigDollyCart) rigDollyCart->SetEnabled(true);
    if (playableDirector) playableDirector->Play();
}

// Called after a van has been set up: the rig runs and the van's sound plays through the mediator.
void GameScreenView::AfterShow() {
    if (rigDollyCart) rigDollyCart->SetEnabled(true);
    if (playableDirector) playableDirector->Play();
    SoundPlay.Raise("cutscene_van");
}

// The level-gated popups and the icon refresh.

void GameScreenView::ShowVanButtons(bool) {
    // Without a selected van, or before its icons have been built, there is nothing to refresh,
    // and the popups below wait too.
    if (!vanService || !vanService->VanController() || (iconButtons.empty() && iconCompleteButtons.empty())) return;
    // The popups that come at given levels, each on its own, without waiting for the others. They wait for the
    // lobby itself: over the pregame or a cutscene they would cover what the player (or a tutorial's pointer) is
    // working with, and the lobby runs this again when those close.
    if (UserData* record = Record(); record && uiService && LobbyInFront()) {
        // The stored level can put the question off but not bring it forward: 0 still asks from
        // level 9, and 20 waits for level 20. The purchase offer below works the same way from
        // level 15, and ends after the fourth purchase.
        if (record->LastMatch2Level >= std::max(9, record->ShowRateUsAtLevel))
            uiService->ShowPopup<RateUsPopupMediator>();
        if (record->LastMatch2Level >= std::max(15, record->ShowFirstTimePurchaseAtLevel) &&
            record->FirstTimePurchaseCount <= 3)
            uiService->ShowPopup<FirstTimePurchasePopupMediator>();
        platform::Platform* p = platform::Platform::Current();
        // With no open platform the answer counts as not given, so the consent popup comes once
        // the player is past level 2.
        const int accepted = p && p->IsOpen() ? p->Prefs().GetInt(GDPRPopupMediator::kAcceptedKey, 0) : 0;
        if (accepted != 1 && record->LastMatch2Level > 2) uiService->ShowPopup<GDPRPopupMediator>();
    }
    // Outside the condition: the icons are refreshed behind a pregame or cutscene too, and
    // DelayedIconRefresh makes its own check for levels and events.
    RedrawButtons();
}

void GameScreenView::RedrawButtons(bool) {
    // A new request replaces a waiting one, so several calls during one camera blend end in a
    // single refresh.
    iconRefresh_.Stop();
    iconRefresh_ = StartRoutine(DelayedIconRefresh());
}

engine::Routine GameScreenView::DelayedIconRefresh() {
    // Waits a frame before asking about the blend, so that a camera move started in the same frame
    // as the request is noticed.
    co_await engine::EndOfFrame();
    co_await engine::Until([this] { return !rigBrain || !rigBrain->IsBlending(); });
    // A level, or an event the camera flew to meanwhile (its medallion pressed while a blend back to the lobby still
    // ran), keeps the lobby's controls hidden: they would stand over the event's screen.
    if (LevelInFront() || AtAnEvent()) co_return;
    OnShowUI(false);
    UpdateCompleteVanUIButtons(GetCompletedInteriors());
    // The icons are all reset and hidden before UpdateVanUIButtons runs, so one whose part has
    // been bought in the meantime does not stay on screen.
    for (const engine::Ref<TaskIconButton>& icon : iconButtons) {
        if (!icon) continue;
        icon->Reset();
        icon->SetActive(false);
    }
    UpdateVanUIButtons(nullptr);
    co_await engine::NextFrame();
}

// The mediator.

void GameScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(livesTimer);
    in(firestoreService);
    in(userNetHandler);
    in(gameManager);
    in(vanService);
    in(cutscenesHolder);
    in(cutscenesEventService);
    in(internetController);
    in(cutsceneEventsService);
    in(vanUIButtonsController);
    in(dailyBonusService);
}

void GameScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    GameScreenView* view = viewInstance;
    // Kept hidden while the handlers are attached; showing it is left to the opening that follows.
    view->SetActive(false);
    if (engine::Dropdown* levels = view->LevelsDropdown())
        levels->onValueChanged.Add(this, [this](int index) { DebugLevelChange(index); });
    view->SettingsClicked.Add(this, [this](bool fromLevel) {
        if (uiService) uiService->ShowPopup<SettingsPopupMediator>(fromLevel);
    });
    view->CoinsClicked.Add(this, [this] { OnCoinsClicked(); });
    view->CrystalClicked.Add(this, [this] { OnCrystalClicked(); });
    view->FTPClicked.Add(this, [this] {
        if (uiService) uiService->ShowPopup<FirstTimePurchasePopupMediator>();
    });
    view->FirstTimePurchaseClicked.Add(this, [this] { OnFirstTimePurchaseClicked(); });
    view->ClientsClicked.Add(this, [this] {
        if (uiService) uiService->ShowPopup<ClientsListPopupMediator>(false);
    });
    view->PlayClicked.Add(this, [this] { OnPlayClicked(); });
    view->VanComplete.Add(this, [this] { OnVanCompleted(); });
    view->CameraClicked.Add(this, [this](bool on) { OnCameraClicked(on); });
    view->DailyClicked.Add(this, [this] {
        if (uiService) uiService->ShowPopup<DailyBonusPopupMediator>();
    });
    view->PiggyBankClicked.Add(this, [this] {
        if (uiService) uiService->ShowPopup<PiggyBankPopupMediator>();
    });
    view->OnForceShownPiggy.Add(this, [this](bool shown) {
        if (userNetHandler) userNetHandler->SetShownPiggyBankPopup(shown);
    });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* record) { OnUpdateProfile(record); });
    // Each arrival of the camera at the overview reopens the lobby and refreshes its icons,
    // whichever screen sent the camera back.
    if (CameraViewState* main = CameraViewState::Find(CameraViewState::State::Main))
        main->OnReachedViewTarget.Add(this, [this] { ShowCustomizationButtons(); });
    fishingScene = engine::Runtime::Current().Find("Fishing Scene");
    // The fishing scene is off until the camera enters the Fishing state, whose handler below
    // switches it on.
    if (fishingScene) fishingScene->SetActive(false);
    if (CameraViewState* fishing = CameraViewState::Find(CameraViewState::State::Fishing)) {
        fishing->Enter.Add(this, [this] {
            if (fishingScene) fishingScene->SetActive(true);
        });
    }
    if (livesTimer) {
        livesTimer->InfinityLivesRemain().Add(this, [this](float seconds) {
            if (viewInstance) viewInstance->SetInfinityLivesTime(seconds);
        });
        livesTimer->InfinityLivesEnded().Add(this, [this] {
            UserData* record = userService ? userService->CurrentUser() : nullptr;
            if (record && viewInstance) viewInstance->SetUserData(*record);
        });
    }
    if (vanService) {
        vanService->ShowVanButtons().Add(this, [this] {
            if (viewInstance) viewInstance->ShowVanButtons();
        });
        vanService->VanChanged().Add(this, [this](VanController* van) { OnVanChanged(van); });
    }
    if (gameManager) {
        gameManager->onShowGame.Add(this, [this] { ShowGame(); });
        gameManager->onShowBuyBoosters.Add(this, [this](BoosterParameter* asked) {
            if (uiService && asked) uiService->ShowPopup<BuyBoostersMediator>(*asked);
        });
        // Called for popups that may stand over a level. IsOpen is asked first, so a popup that is
        // not open is left alone.
        gameManager->onCloseGamePopups.Add(this, [this] {
            if (uiService && uiService->IsOpen<BuyBoostersMediator>()) uiService->TryClosePopup<BuyBoostersMediator>();
            if (uiService && uiService->IsOpen<ShopScreenMediator>()) uiService->TryClosePopup<ShopScreenMediator>();
        });
    }
    view->LivesClicked.Add(this, [this] {
        if (uiService) uiService->ShowPopup<MoreLivesPopupMediator>();
    });
    if (ICutsceneEvents* hub = cutscenesEventService) {
        hub->OnCameraFlyToTarget().Add(this, [this] {
            if (viewInstance) viewInstance->SetCameraPositionTutorial();
        });
        hub->OnCameraFlyToRig().Add(this, [this] {
            if (viewInstance) viewInstance->SetCameraPositionToRig();
        });
        // This is how the story's intro selects a van: stage 0 in TryRunIntroCutscene does not
        // call SpawnVan itself.
        hub->OnVanSelected().Add(this, [this] { SpawnVan(); });
    }
    view->SoundPlay.Add(this, [this](const std::string& name) { SoundPlayed(name); });
    view->InitView(uiService, userService, cutsceneEventsService, vanUIButtonsController, vanService, this,
                   dataService);
}

void GameScreenMediator::ShowReady() {
    // The counters and the lives time are filled before the story gets its turn, because
    // TryRunIntroCutscene may hide the controls and open a cutscene over the lobby. This runs on
    // every showing; the story guards itself against a second start.
    UIMediatorBase::ShowReady();
    OnUpdateProfile(userService ? userService->CurrentUser() : nullptr);
    ShowLastLivesTime();
    PlayMainMusic();
    TryRunIntroCutscene();
}

void GameScreenMediator::PlayMainMusic() {
    if (soundBase) soundBase->PlayMainSceneMusic();
}

void GameScreenMediator::SoundPlayed(const std::string& name) {
    if (soundBase) soundBase->PlayOneShot(name);
}

void GameScreenMediator::OnUpdateProfile(UserData*) {
    // Read again from the service, so the argument is ignored and ShowReady may pass null.
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || !viewInstance) return;
    if (VIPController::HasProgressChanged(record->VIPProgress)) VIPController::SetProgress(record->VIPProgress);
    viewInstance->SetUserData(*record);
    viewInstance->VIPUpdateRequested.Raise();
    // The level files are listed once and the number kept; while it is 0 they are listed again.
    if (levelCount == 0) levelCount = static_cast<int>(engine::Resources::List<Level>("Levels/").size());
    engine::Dropdown* levels = viewInstance->LevelsDropdown();
    // Below the number of levels the button shows the next level, from there on the stage. With
    // 100 levels, a record at 40 gives "40" and dropdown entry 39; a record at 100 already gives
    // "Stage" with the stage count under it.
    if (record->LastMatch2Level < levelCount) {
        // A record with stages behind it that is below the level count again, as after levels were
        // added, goes back to numbered levels. Its stage progress starts over for the next time it
        // reaches the end.
        if (record->EocMatch2LevelsCompleted > 1) {
            record->EocMatch2LevelsCompleted = 0;
            record->LastEocMatch2Level = 1;
        }
        // Without notifying, because a normal change would call DebugLevelChange and write the
        // level back into the record from inside its own update.
        if (levels) levels->SetValueWithoutNotify(record->LastMatch2Level - 1);
        viewInstance->SetPlayButtonText(fmt::format("{0}", record->LastMatch2Level));
    } else {
        if (levels) levels->SetValueWithoutNotify(record->LastEocMatch2Level - 1);
        viewInstance->SetPlayButtonText(fmt::format("Stage\n{0}", record->EocMatch2LevelsCompleted));
    }
    ShowLastLivesTime();
}

void GameScreenMediator::DebugLevelChange(int index) {
    // The dropdown counts from 0 and levels from 1, so entry 0 means level 1.
    if (userNetHandler) userNetHandler->SetLastMatch2Level(index + 1);
}

void GameScreenMediator::OnCoinsClicked() {
    if (!uiService || !viewInstance) return;
    GameScreenView* view = viewInstance;
    InfoPopupArgs args;
    // The icons hidden below come back when the information popup closes.
    args.OnClose = [view] { view->ShowVanButtons(); };
    uiService->ShowPopup<InformationScreenMediator>(std::move(args));
    view->HideVanButtons();
}

void GameScreenMediator::OnCrystalClicked() {
    if (!uiService) return;
    // Without a controller the shop opens as if the game were online.
    if (internetController && !internetController->IsOnline()) {
        uiService->ShowPopup<LostConnectionMediator>();
        return;
    }
    uiService->ShowPopup<ShopScreenMediator>(ShopOpenFrom::Lobby);
}

void GameScreenMediator::OnFirstTimePurchaseClicked() {
    if (!uiService) return;
    if (internetController && !internetController->IsOnline())
        uiService->ShowPopup<LostConnectionMediator>();
    else
        uiService->ShowPopup<FirstTimePurchasePopupMediator>();
}

void GameScreenMediator::OnPlayClicked() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // A missing game manager counts as no lives, which leads to the popup for more lives unless
    // lives are infinite.
    const int lives = gameManager && gameManager->lives ? gameManager->lives->GetValue() : 0;
    if (uiService) {
        if (lives > 0 || (record && record->InfinityHealth))
            uiService->ShowPopup<PregamePopupMediator>();
        else
            uiService->ShowPopup<MoreLivesPopupMediator>();
    }
    // A new level may use the out-of-moves advertisement again.
    GameManager::isAdRewardClaimed = false;
    if (soundBase) soundBase->PlayOneShot("play_button");
}

void GameScreenMediator::OnCameraClicked(bool on) {
    if (!viewInstance) return;
    if (soundBase) soundBase->PlayOneShot("clickUI");
    if (on) {
        viewInstance->ChangeVanScreenState(GameScreenView::VanScreenState::Camera);
        viewInstance->HideVanButtons();
    } else {
        viewInstance->ChangeVanScreenState(GameScreenView::VanScreenState::Main);
        viewInstance->ShowVanButtons();
    }
    viewInstance->ActivateOrbitCamera(on);
    viewInstance->CameraModeAnimationActivate(on);
    // Kept in the shared data because UpdateProgress reads it later to tell whether the player is
    // in camera mode.
    if (dataService && dataService->DynamicData()) dataService->DynamicData()->IsCameraMode = on;
}

// The table is passed as the popup's argument and not granted here: DesignCompleteMediator adds
// the 50 crystals when it shows.
void GameScreenMediator::OnVanCompleted() {
    engine::Log::Info("Van complete");
    if (uiService)
        uiService->ShowPopup<DesignCompleteMediator>(
            DesignCompleteMediator::Rewards{{LevelHandle::RewardType::Crystals, 50}});
}

void GameScreenMediator::ShowGame() {
    if (!uiService) return;
    // With the level window already open the game is rebuilt inside it, the old one destroyed
    // before the new one is made, and the lobby hides. Otherwise opening the window is enough.
    if (uiService->IsOpen<Match2GamePopupMediator>()) {
        if (gameManager) {
            if (gameManager->IsGameCreate()) gameManager->DestroyGame();
            gameManager->CreateGame();
        }
        Hide({});
        return;
    }
    uiService->ShowPopup<Match2GamePopupMediator>();
}

void GameScreenMediator::ShowLastLivesTime() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (record && record->InfinityHealth && livesTimer && viewInstance)
        viewInstance->SetInfinityLivesTime(livesTimer->InfinityLivesTimeLeft());
}

// Lobby operations other screens call.

void GameScreenMediator::ShowCustomizationButtons() {
    if (uiService) uiService->ShowPopup<GameScreenMediator>();
    ShowVanButtons();
}

void GameScreenMediator::OnShowUI(bool resetButtons) {
    if (viewInstance) viewInstance->OnShowUI(resetButtons);
}

// For a popup that takes over the lobby, as the design-complete popup does: the controls go and
// the main music plays.
void GameScreenMediator::OnViewShowed() {
    if (viewInstance) viewInstance->OnHideUI();
    PlayMainMusic();
}

void GameScreenMediator::UpdateProgress() {
    const bool cameraMode = dataService && dataService->DynamicData() && dataService->DynamicData()->IsCameraMode;
    if (viewInstance) viewInstance->UpdateProgress(cameraMode);
}

void GameScreenMediator::ShowVanButtons() {
    if (viewInstance) viewInstance->ShowVanButtons();
}

void GameScreenMediator::ChangeVanScreenState(GameScreenView::VanScreenState state) {
    if (viewInstance) viewInstance->ChangeVanScreenState(state);
}

// The first-run chain. A run of the game starts it once, at the stage the record has reached; each stage's cutscene
// ends in the next stage's carry-on, which writes the stage first, so a run left at any point resumes at the
// stand-alone cutscene of the stage it was in.

void GameScreenMediator::TryRunIntroCutscene() {
    // ShowReady comes here on every showing, so the flag keeps the story from starting again when
    // the lobby returns.
    if (attemptedIntroCutscene) return;
    attemptedIntroCutscene = true;
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record) return;
    // A finished story leaves just the van to select. Stage 4, written by CompleteTutorial, is the
    // first value above 3, and the separate flag is enough by itself.
    if (record->TutorialComplete || record->TutorialStagesCompleted > 3) {
        SpawnVan();
        return;
    }
    if (gameManager) {
        if (gameManager->TutorialAppearedInSesseion) return;
        gameManager->TutorialAppearedInSesseion = true;
    }
    const ICutscenesHolder* library = cutscenesHolder;
    // Stages 1 to 3 are resumed runs, so they select the van first. A record left at 1 gets the
    // van, 210 coins and the walls cutscene; after that PlayStage3Tutorial writes 2,
    // PlayStage4Tutorial writes 3 and CompleteTutorial writes 4.
    switch (record->TutorialStagesCompleted) {
        case 0:
            // The intro selects the van itself, after the story.
            ResetProgress();
            CustomizationScreenMediator::disableCloseButton = true;
            PlayTutorialCutscene(library ? library->IntroCutsceneInfo() : nullptr,
                                 &GameScreenMediator::PlayStage2Tutorial);
            break;
        case 1:
            SpawnVan();
            GrantTutorialCoins(210);
            CustomizationScreenMediator::disableCloseButton = true;
            PlayTutorialCutscene(library ? library->InteriorWallsCutsceneInfo() : nullptr,
                                 &GameScreenMediator::PlayStage3Tutorial);
            break;
        case 2:
            SpawnVan();
            CustomizationScreenMediator::disableCloseButton = true;
            PlayTutorialCutscene(library ? library->PlayLevelCutsceneInfo() : nullptr,
                                 &GameScreenMediator::PlayStage4Tutorial);
            break;
        case 3:
            SpawnVan();
            GrantTutorialCoins(400);
            // The kitchen's window waits for its purchase: a customization closed under it would leave the story
            // waiting for a button no longer there. So the close button stays off here as at the stages before.
            CustomizationScreenMediator::disableCloseButton = true;
            PlayTutorialCutscene(library ? library->YourCoinsCutsceneInfo() : nullptr,
                                 &GameScreenMediator::CompleteTutorial);
            break;
        default: break;  // a negative stage starts nothing
    }
}

// Unlike the resumed stages above, this and the next two steps neither select a van nor set coins:
// they go on with what the run already has.
void GameScreenMediator::PlayStage2Tutorial() {
    if (userNetHandler) userNetHandler->SetTutorialStage(1);
    PlayTutorialCutscene(cutscenesHolder ? cutscenesHolder->InteriorWallCarryOnCutsceneInfo() : nullptr,
                         &GameScreenMediator::PlayStage3Tutorial);
}

void GameScreenMediator::PlayStage3Tutorial() {
    if (userNetHandler) userNetHandler->SetTutorialStage(2);
    PlayTutorialCutscene(cutscenesHolder ? cutscenesHolder->PlayLevelCarryOnCutsceneInfo() : nullptr,
                         &GameScreenMediator::PlayStage4Tutorial);
}

void GameScreenMediator::PlayStage4Tutorial() {
    if (userNetHandler) userNetHandler->SetTutorialStage(3);
    PlayTutorialCutscene(cutscenesHolder ? cutscenesHolder->YourCoinsCarryOnCutsceneInfo() : nullptr,
                         &GameScreenMediator::CompleteTutorial);
}

// Takes the next step as a member pointer and calls it when the cutscene has ended. With no
// cutscene or no UI service it is called at once, so a library without any story cutscenes runs
// from stage 0 through 1, 2 and 3 to CompleteTutorial in one go.
void GameScreenMediator::PlayTutorialCutscene(const CutsceneInfo* info, void (GameScreenMediator::*next)()) {
    if (!info || !uiService) {
        (this->*next)();
        return;
    }
    // The lobby's controls would otherwise stay visible and pressable around the cutscene.
    if (viewInstance) viewInstance->OnHideUI();
    PlayMainMusic();
    uiService->ShowPopup<CutsceneViewMediator>(CutsceneViewMediator::Args{*info, [this, next] { (this->*next)(); }});
}

// Sets the balance to the given amount instead of adding to it, so resuming a stage repeatedly
// does not pile up coins. For 210, a balance of 50 is sent as +160 and one of 300 as -90.
void GameScreenMediator::GrantTutorialCoins(int coins) {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record) return;
    if (userNetHandler)
        userNetHandler->AddCoins(coins - record->Coins);
    else
        record->Coins = coins;
}

void GameScreenMediator::CompleteTutorial() {
    // The customization popup may be closed again, since no story window waits for a purchase any
    // longer.
    CustomizationScreenMediator::disableCloseButton = false;
    // Written to the record directly as well as through the handler, so that the calls below
    // already see a finished story.
    if (UserData* record = userService ? userService->CurrentUser() : nullptr) record->TutorialStagesCompleted = 4;
    if (userNetHandler) userNetHandler->SetTutorialStage(4);
    // With the story's cutscenes off nothing selected a van on the way.
    if (vanService && !vanService->VanController()) SpawnVan();
    // After the van has been chosen, because ShowVanButtons does nothing without one.
    ShowCustomizationButtons();
    // A press taken during the story may have left the gate closed, and the lobby's buttons would
    // then stay dead.
    CameraFocus::CanInteract = true;
}

// Runs at stage 0, before the intro, so the story begins without coins, crystals, vans or level
// progress from an earlier start.
void GameScreenMediator::ResetProgress() {
    if (userNetHandler) {
        userNetHandler->RemoveAllCoins();
        userNetHandler->RemoveAllCrystals();
        userNetHandler->SetLastMatch2Level(1);
        userNetHandler->SetPiggyBankLevelCompleted(0);
        userNetHandler->SetEndOfContentMatch2Level(55);
        userNetHandler->SetEndOfContentProgress(0);
    }
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (gameManager && gameManager->lives && record) gameManager->lives->SetValue(record->MaxHealth);
    if (firestoreService) firestoreService->ResetVans();
    platform::Platform* p = platform::Platform::Current();
    // Clears all stored preferences, the accepted consent included, so the consent popup asks
    // again after level 2.
    if (p && p->IsOpen()) p->Prefs().DeleteAll();
}

// The van choice.

void GameScreenMediator::SpawnVan() {
    VansConfig* vans = dataService && dataService->StaticData() ? dataService->StaticData()->VansConfig() : nullptr;
    if (!vans || vans->VansContainers().empty() || !vanService) return;
    // By reference, because chosen points into this vector and SetVan receives the config's own
    // container.
    std::vector<VanContainer>& containers = vans->VansContainers();
    // Starts at the last van, which is kept when all are complete. Otherwise the first unfinished
    // one in config order wins: with the first of three complete, the second is chosen.
    VanContainer* chosen = &containers.back();
    for (VanContainer& container : containers) {
        if (!container.IsComplete()) {
            chosen = &container;
            break;
        }
    }
    vanService->SetVan(*chosen);
}

void GameScreenMediator::OnVanChanged(VanController* van) {
    if (!viewInstance) return;
    // The daily bonus check is handed over as a callback, so InitVan decides when it runs. The
    // service is asked at that moment, not now.
    viewInstance->InitVan(van, [this] {
        if (dailyBonusService && dailyBonusService->IsRewardAvailable() && uiService)
            uiService->ShowPopup<DailyBonusPopupMediator>();
    });
    // A new van starts outside camera mode: the orbit camera lets go and the toggle is hidden
    // before the rig takes the camera.
    viewInstance->ActivateOrbitCamera(false);
    viewInstance->CameraToggleActivate(false);
    viewInstance->AfterShow();
}
