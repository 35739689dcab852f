/*
 * Shows the season pass and pays out its levels. The mediator loads the view, connects its events
 * and calls Initialise, which builds one holder per level with a free and a paid row. The opening
 * animation then calls back to fill the bar and scroll to the level of interest, and the closing
 * animation calls back to take the rows down. Presses on rows travel as events to the mediator,
 * which checks the shared progress record, marks the level claimed and starts a routine that hands
 * out the rewards and saves. Level-ups and a purchase redraw the existing rows.
 */
#include "game/ui/popups/VIPPopup.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/RewardsProvider.h"
#include "game/economy/VIPController.h"
#include "game/economy/VIPLevel.h"
#include "game/economy/events/EventController.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IIAPService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/Purchases.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/popups/VIPPurchasePopup.h"
#include "game/ui/screens/GameScreen.h"
#include "game/world/CameraFocus.h"
#include "platform/preferences/Preferences.h"
#include "platform/store/Purchasing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Without a SoundBase instance the sound is skipped silently.
void PlaySound(const char* name) {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}

GameScreenView* Lobby() { return GameScreenView::instance.Get(); }

}  // namespace

// The view.

TILVARO_DEFINE_TYPE(VIPPopupView)
void VIPPopupView::Describe(engine::TypeBuilder<VIPPopupView>& t) {
    // The strings are what content refers to, not the C++ names. The season content rules look for
    // OnOpenAnimationFinished and OnCloseAnimationFinished by exactly these names, so renaming an
    // operation means changing the animations and the rules with it.
    t.Field("transitionAnimator", &VIPPopupView::transitionAnimator)
        .Field("chainPrefab", &VIPPopupView::chainPrefab)
        .Field("levelPrefab", &VIPPopupView::levelPrefab)
        .Field("levelScrollRect", &VIPPopupView::levelScrollRect)
        .Field("scrollView", &VIPPopupView::scrollView)
        .Field("freePrefab", &VIPPopupView::freePrefab)
        .Field("vipPrefab", &VIPPopupView::vipPrefab)
        .Field("container", &VIPPopupView::container)
        .Field("countdown", &VIPPopupView::countdown)
        .Field("levelNumber", &VIPPopupView::levelNumber)
        .Field("progressText", &VIPPopupView::progressText)
        .Field("progressBar", &VIPPopupView::progressBar)
        .Field("vipButtons", &VIPPopupView::vipButtons)
        .Field("vipButtonVisual", &VIPPopupView::vipButtonVisual)
        .Field("passOwnedVisual", &VIPPopupView::passOwnedVisual)
        .Field("windowBase", &VIPPopupView::windowBase)
        .Field("crystalsContainerView", &VIPPopupView::crystalsContainerView)
        .Field("coinsContainerView", &VIPPopupView::coinsContainerView)
        .Field("infoButton", &VIPPopupView::infoButton)
        .Operation("OnOpenAnimationFinished", &VIPPopupView::OnOpenAnimationFinished)
        .Operation("OnCloseAnimationFinished", &VIPPopupView::OnCloseAnimationFinished)
        .Operation("OnCloseClicked", &VIPPopupView::OnCloseClicked)
        .Operation("DoorMoveSound", &VIPPopupView::DoorMoveSound)
        .Operation("DoorBumpSound", &VIPPopupView::DoorBumpSound)
        .Operation("DoorCloseSound", &VIPPopupView::DoorCloseSound)
        .Operation("EnableElements", &VIPPopupView::EnableElements)
        .Operation("DisableElements", &VIPPopupView::DisableElements)
        .Operation("MaximiseWindow", &VIPPopupView::MaximiseWindow)
        .Operation("OnVIPClicked", &VIPPopupView::OnVIPClicked);
}

engine::Entity* VIPPopupView::WindowBase() {
    VIPPopupView* view = instance.Get();
    return view ? view->windowBase.Get() : nullptr;
}

// Shows the two largest useful units and drops the rest. 7500 seconds give 7500 / 3600 = 2 hours
// and 125 % 60 = 5 minutes, "2h 5m"; 200000 seconds give "2d". Exactly 3600 already counts as
// hours, "1h 0m".
std::string VIPPopupView::CountdownText(engine::TimeSpan left) {
    const int64_t total = std::llabs(static_cast<int64_t>(left.TotalSeconds()));
    if (total < 3600) return fmt::format("{}m {}s", total / 60, total % 60);
    if (total < 86400) return fmt::format("{}h {}m", total / 3600, total / 60 % 60);
    return fmt::format("{}d", total / 86400);
}

void VIPPopupView::Awake() {
    instance = this;
    // The scale from before any maximising is kept here; MaximiseWindow multiplies it and the end
    // of the closing restores it.
    if (container) containerScale_ = container->LocalScale();
    VIPController::OnLevelUp.Add(this, [this] { Refresh(); });
    levelUpConnected_ = true;
}

void VIPPopupView::OnDestroy() {
    // The pointer is cleared only if it still names this view, so that a newer view that has taken
    // it over in its own Awake is not lost.
    if (instance.Get() == this) instance = nullptr;
    VIPController::OnLevelUp.Remove(this);
}

void VIPPopupView::SetSeason(ScriptableVIPSeason* value, std::shared_ptr<VIPProgressData> progress) {
    season = value;
    progressData = std::move(progress);
}

void VIPPopupView::Update() {
    if (!countdown || !season) return;
    // The remaining time is worked out from the clock on each update rather than counted down, so
    // pauses and slow frames do not make it drift.
    countdown->SetText(CountdownText(season->GetEndDateFull() - engine::DateTime::UtcNow()));
}

// Builds the popup's content from the current season and progress. The old rows go first, so
// calling it again does not double them, and without a season or progress record the list simply
// stays empty. The number of holders follows the free track; a paid row is added where the paid
// track has a level at the same index.
void VIPPopupView::Initialise(const RewardSpritesDatabase* sprites) {
    // A popup closed without its closing animation (by the UI service) still has its rows.
    ClearRows();
    rewardSpritesDatabase = sprites;
    VIPController* controller = VIPController::instance.Get();
    season = controller ? controller->season : nullptr;
    progressData = VIPController::Progress();
    if (!season || !progressData) return;
    // A view made again (a later opening) shows the bar from empty, until the opening ends.
    if (!levelUpConnected_) {
        VIPController::OnLevelUp.Add(this, [this] { Refresh(); });
        levelUpConnected_ = true;
    }
    if (progressData->vip) DisablePurchaseButtons();
    if (passOwnedVisual) passOwnedVisual->SetActive(progressData->vip);
    if (levelNumber) levelNumber->SetText(std::to_string(progressData->currentLevel + 1));
    // These buttons belong to the view and outlast the rows, so they are connected once; a second
    // handler would raise the event twice for one press. The claim buttons below are new with each
    // build and need no such flag.
    if (!buyButtonsConnected_) {
        for (const engine::Ref<engine::Button>& button : vipButtons)
            if (button) button->onClick.Add(this, [this] { OnVIPStoreButtonPressed.Raise(); });
        buyButtonsConnected_ = true;
    }
    engine::Runtime& runtime = engine::Runtime::Current();
    for (size_t i = 0; i < season->freeLevels.size(); ++i) {
        if (!levelPrefab || !freePrefab || !vipPrefab || !scrollView) break;
        ScriptableVIPLevel* freeLevel = season->freeLevels[i];
        // Named for the level and the track, so that each row can be told apart.
        engine::Entity* holder = runtime.Instantiate(*levelPrefab, scrollView.Get());
        holder->SetName("Level " + std::to_string(i + 1));
        // The number is set before the rows are created under the holder, so the search cannot
        // pick up a text that belongs to a row.
        if (auto* number = holder->GetComponentInChildren<engine::Text>(true)) number->SetText(std::to_string(i + 1));

        engine::Entity* freeObject = runtime.Instantiate(*freePrefab, holder);
        freeObject->SetName("Free");
        VIPLevel* freeRow = freeObject->GetComponent<VIPLevel>();
        if (!freeRow) continue;
        if (!freeLevel->vip || progressData->vip) {
            for (const engine::Ref<engine::Button>& button : freeRow->ClaimButtons()) {
                if (!button) continue;
                button->onClick.Add(this, [this, freeLevel, freeRow] {
                    OnLevelClaimed.Raise(freeLevel->vip, freeLevel->levelNumber, freeRow);
                });
            }
        } else {
            OnVIPStoreButtonPressed.Raise();
        }
        freeRow->Initialize(freeLevel, vippass::StateOf(*progressData, false, freeLevel->levelNumber - 1),
                            rewardSpritesDatabase);
        freeLevelInstances.push_back(freeRow);

        if (i >= season->vipLevels.size()) continue;
        ScriptableVIPLevel* paidLevel = season->vipLevels[i];
        engine::Entity* paidObject = runtime.Instantiate(*vipPrefab, holder);
        // The paid row is created after the free one but has to stand before it in the holder.
        paidObject->SetAsFirstSibling();
        paidObject->SetName("Pass");
        VIPLevel* paidRow = paidObject->GetComponent<VIPLevel>();
        if (!paidRow) continue;
        vipLevelInstances.push_back(paidRow);
        for (const engine::Ref<engine::Button>& button : paidRow->ClaimButtons()) {
            if (!button) continue;
            button->onClick.Add(this, [this, paidLevel, paidRow] {
                OnLevelClaimed.Raise(paidLevel->vip, paidLevel->levelNumber, paidRow);
            });
        }
        InitialiseRow(paidRow, paidLevel, true);
        if (engine::Entity* panel = paidRow->InfoTextContainer(); panel && container) {
            // Above the rows and their mask; its size follows the container, which the opening maximises, and
            // the row places it by its info button whenever it shows.
            panel->SetParent(container.Get());
            panel->SetAsLastSibling();
        }
    }
    // The chain is placed last because its position is counted among the holders, which must all
    // exist by then.
    UpdateChainPosition(progressData->currentLevel);
}

void VIPPopupView::ClearRows() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (scrollView) {
        // A copy of the child list is walked, since destroying a child changes the original.
        // Counting starts at 1: the first child of the scroll view is kept, and the chain goes
        // together with the holders.
        const std::vector<engine::Entity*> children = scrollView->Children();
        for (size_t i = 1; i < children.size(); ++i) runtime.DestroyImmediate(children[i]);
    }
    // The paid rows' notes, moved out of their rows.
    if (container) {
        // All children of the container are destroyed, so nothing permanent may be placed in it.
        const std::vector<engine::Entity*> notes = container->Children();
        for (engine::Entity* note : notes) runtime.DestroyImmediate(note);
    }
    // The entities these pointers led to are gone. A null chainInstance makes UpdateChainPosition
    // create a new chain, and the empty lists keep Refresh from touching destroyed rows.
    chainInstance = nullptr;
    vipLevelInstances.clear();
    freeLevelInstances.clear();
}

// Draws one row from the progress record, for the first build of the paid rows as well as for each
// refresh of both tracks. Levels are numbered from 1 and states from 0, so level 7 reads state 6.
void VIPPopupView::InitialiseRow(VIPLevel* row, ScriptableVIPLevel* level, bool paidTrack) {
    const vippass::State state = vippass::StateOf(*progressData, paidTrack, level->levelNumber - 1);
    if (paidTrack && state == vippass::State::Unlocked && !progressData->vip) {
        // Reached but not bought: it shows locked, and its buttons take the press that offers the pass.
        row->Initialize(level, vippass::State::Locked, rewardSpritesDatabase);
        for (const engine::Ref<engine::Button>& button : row->ClaimButtons()) {
            if (!button) continue;
            // Switched on after Initialize, so that what it sets up for a locked row does not have
            // the last word. A press then reaches ClaimPressed, which finds the pass unowned and
            // opens the shop.
            button->SetEnabled(true);
            button->SetInteractable(true);
        }
        return;
    }
    row->Initialize(level, state, rewardSpritesDatabase);
}

// Redraws the rows that exist instead of building new ones, so the handlers on their buttons stay
// connected. The progress bar is left alone; ShowBar fills it when the opening ends.
void VIPPopupView::Refresh() {
    if (!season || !progressData) return;
    for (size_t i = 0; i < vipLevelInstances.size() && i < season->vipLevels.size(); ++i)
        InitialiseRow(vipLevelInstances[i], season->vipLevels[i], true);
    for (size_t i = 0; i < freeLevelInstances.size() && i < season->freeLevels.size(); ++i)
        InitialiseRow(freeLevelInstances[i], season->freeLevels[i], false);
    if (levelNumber) levelNumber->SetText(std::to_string(progressData->currentLevel + 1));
    UpdateChainPosition(progressData->currentLevel);
}

void VIPPopupView::DisablePurchaseButtons() {
    for (const engine::Ref<engine::Button>& button : vipButtons)
        if (button) button->SetInteractable(false);
    if (vipButtonVisual) vipButtonVisual->SetActive(false);
    if (passOwnedVisual) passOwnedVisual->SetActive(true);
}

void VIPPopupView::UpdateChainPosition(int highestLevelUnlocked) {
    if (!scrollView) return;
    if (!chainInstance && chainPrefab)
        chainInstance = engine::Runtime::Current().Instantiate(*chainPrefab, scrollView.Get());
    // The offset of 1 leaves the scroll view's first child in place, the one ClearRows keeps. At
    // level 3 the chain goes to index 4, behind that child and the first three holders.
    if (chainInstance) chainInstance->SetSiblingIndex(highestLevelUnlocked + 1);
}

// The first reward alone picks the target: coins fly to the coins counter, anything else to the
// crystals counter. The flight is only for show; the amounts are paid by ClaimRewardsAndSave.
void VIPPopupView::RewardsFlyAway(const std::vector<EventReward>& rewards, VIPLevel* row) {
    if (!row || rewards.empty()) return;
    engine::Component* counter = nullptr;
    if (rewards.front().rewardType == RewardType::Coins)
        counter = coinsContainerView.Get();
    else
        counter = crystalsContainerView.Get();
    if (!counter) return;
    engine::Entity* icon = counter->GetEntity().Find("Icon");
    // A counter without a child named "Icon" serves as the target itself.
    row->FlyAway(icon ? icon : &counter->GetEntity());
}

void VIPPopupView::ShowBar() {
    if (!season || !progressData) return;
    const vippass::Bar bar = vippass::BarOf(*progressData, season->xpForLevel);
    if (progressText) progressText->SetText(fmt::format("{0}/{1}", bar.xp, bar.needed));
    AnimateProgressBar(bar.fraction);
}

void VIPPopupView::AnimateProgressBar(float value) {
    // The earlier run is stopped first, otherwise two routines would write different values to the
    // same bar.
    barRoutine_.Stop();
    barRoutine_ = StartRoutine(AnimateBar(value));
}

engine::Routine VIPPopupView::AnimateBar(float target) {
    // t runs from 0 towards 1 in fixed steps, so the fill takes about a second of fixed time
    // whatever the target: for 0.6 the bar stands near 0.3 halfway.
    for (float t = 0; t < 1; t += engine::Time::kFixedDeltaTime) {
        if (progressBar) progressBar->SetValueWithoutNotify(target * t);
        co_await engine::FixedStep();
    }
    // The loop ends before a step at the full value, so the exact target is set here.
    if (progressBar) progressBar->SetValueWithoutNotify(target);
}

// Gives the place to scroll to as a share of the track. Pass owners go to the first paid level
// waiting to be claimed, others to the first free level not yet claimed, even if it is still
// locked. With 30 states and a match at index 6 the result is 6 / 30 = 0.2; without a match the
// list stays at its start.
float VIPPopupView::ScrollTarget() const {
    if (!progressData) return 0;
    const bool pass = progressData->vip;
    const std::vector<int>& states = pass ? progressData->vipStates : progressData->freeStates;
    if (states.empty()) return 0;
    for (size_t i = 0; i < states.size(); ++i) {
        const auto state = static_cast<vippass::State>(states[i]);
        if (pass ? state == vippass::State::Unlocked : state != vippass::State::Claimed)
            return static_cast<float>(i) / static_cast<float>(states.size());
    }
    return 0;
}

void VIPPopupView::AnimateScroll() {
    scrollRoutine_.Stop();
    scrollRoutine_ = StartRoutine(AnimateScrollTo(ScrollTarget()));
}

engine::Routine VIPPopupView::AnimateScrollTo(float target) {
    for (float t = 0; t < 1; t += engine::Time::kFixedDeltaTime) {
        // Only the horizontal position is driven; the vertical one is read back at each step and
        // kept.
        if (levelScrollRect)
            levelScrollRect->SetNormalizedPosition({target * t, levelScrollRect->NormalizedPosition().y});
        co_await engine::FixedStep();
    }
    if (levelScrollRect) levelScrollRect->SetNormalizedPosition({target, levelScrollRect->NormalizedPosition().y});
}

void VIPPopupView::UpdateCoins(int coins) {
    if (coinsContainerView) coinsContainerView->SetCoinData(coins);
}

void VIPPopupView::UpdateCrystals(int crystals) {
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(crystals);
}

// Called by the opening animation. A player still at level 0 is given one XP first, so that
// ShowBar and the scroll work from the progress after that step.
void VIPPopupView::OnOpenAnimationFinished() {
    if (!progressData) return;
    if (progressData->currentLevel == 0) {
        if (VIPController* controller = VIPController::instance.Get()) controller->AddXP(1);
    }
    ShowBar();
    AnimateScroll();
}

void VIPPopupView::DoorMoveSound() { PlaySound("door_move"); }
void VIPPopupView::DoorBumpSound() { PlaySound("door_bump"); }
void VIPPopupView::DoorCloseSound() { PlaySound("door_close"); }

void VIPPopupView::EnableElements() {
    if (windowBase) windowBase->SetActive(true);
}

void VIPPopupView::DisableElements() {
    if (windowBase) windowBase->SetActive(false);
}

void VIPPopupView::MaximiseWindow() {
    // Each opening calls it: it sets the maximised size rather than growing it again.
    if (container) container->SetLocalScale(containerScale_ * kMaximisedScale);
}

void VIPPopupView::OnVIPClicked() { OnVIPStoreButtonPressed.Raise(); }

void VIPPopupView::OnCloseClicked() {
    // Only starts the closing animation. The actual closing waits until that animation calls
    // OnCloseAnimationFinished, so the animator has to lead there.
    if (transitionAnimator) transitionAnimator->SetTrigger("Close");
}

void VIPPopupView::OnCloseAnimationFinished() {
    if (progressBar) progressBar->SetValueWithoutNotify(0);
    // Both routines are stopped so that they cannot move the bar or the list once these are reset.
    barRoutine_.Stop();
    scrollRoutine_.Stop();
    // Disconnected while closed, since a level-up would otherwise run Refresh and put a chain into
    // the emptied list. The cleared flag tells the next Initialise to connect again.
    VIPController::OnLevelUp.Remove(this);
    levelUpConnected_ = false;
    if (container) container->SetLocalScale(containerScale_);
    ClearRows();
    BaseView::OnCloseClicked();
    BaseView::OnCloseAnimationFinished();
}

// The mediator.

void VIPPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(rewardsProvider);
    in(userService);
    in(iapService);
}

// Asked for anew on each use, so the mediator does not work with a record kept from an earlier
// moment.
std::shared_ptr<VIPProgressData> VIPPopupMediator::progressData() const { return VIPController::Progress(); }

ScriptableVIPSeason* VIPPopupMediator::season() const {
    VIPController* controller = VIPController::instance.Get();
    return controller ? controller->season : nullptr;
}

void VIPPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    // The season and progress are handed over before the view is activated, so its countdown has
    // an end date from the start.
    viewInstance->SetSeason(season(), progressData());
    viewInstance->SetActive(true);
    if (iapService) {
        iapService->OnPurchaseComplete().Add(
            this, [this](const platform::StoreProduct& product) { DisablePurchaseButtonsAndRefresh(product); });
    }
}

// The base class does the loading and showing. Without a running season ShowReady has left the
// view unfilled, so a popup that did get shown is hidden again and interaction with the world is
// given back.
engine::Task<> VIPPopupMediator::Show(std::any args) {
    co_await UIMediatorBase::Show(std::move(args));
    if (SeasonRunning()) co_return;
    if (status == MediatorStatusType::Showed) co_await Hide({});
    CameraFocus::CanInteract = true;
}

bool VIPPopupMediator::SeasonRunning() {
    VIPController* controller = VIPController::instance.Get();
    return controller && controller->SeasonRunning();
}

void VIPPopupMediator::ShowReady() {
    // Without a running season there is nothing to show; Show closes it again.
    if (!SeasonRunning()) return;
    // The handlers are connected once for the mediator; later openings skip this block, so a press
    // is not handled twice.
    if (!connected_) {
        viewInstance->CloseClicked.Add(this, [this] { ClosePressed(); });
        viewInstance->OnLevelClaimed.Add(this,
                                         [this](bool vip, int level, VIPLevel* row) { ClaimPressed(vip, level, row); });
        viewInstance->OnVIPStoreButtonPressed.Add(this, [this] { VIPPressed(); });
        viewInstance->OnInfoButtonPressed.Add(this, [this] { InfoPressed(); });
        if (CrystalsContainerView* crystals = viewInstance->CrystalsCounter())
            crystals->Click.Add(this, [this] { OpenShop(); });
        connected_ = true;
    }
    UIMediatorBase::ShowReady();
    if (GameScreenView* lobby = Lobby()) lobby->OnHideUI();
    if (UserData* record = userService ? userService->CurrentUser() : nullptr) {
        viewInstance->UpdateCoins(record->Coins);
        viewInstance->UpdateCrystals(record->Crystals);
    }
    StaticData* statics = dataService ? dataService->StaticData() : nullptr;
    viewInstance->Initialise(statics ? statics->RewardSpritesDatabase() : nullptr);
    if (EventController* events = EventController::Manager.Get()) events->SaveEventProgress();
}

void VIPPopupMediator::HideReady() { viewInstance->SetActive(false); }

void VIPPopupMediator::ClosePressed() {
    // Gives back what the opening took: interaction with the world, and the lobby's interface that
    // ShowReady hid.
    CameraFocus::CanInteract = true;
    Hide({});
    if (GameScreenView* lobby = Lobby()) lobby->OnShowUI(true);
}

void VIPPopupMediator::VIPPressed() {
    std::shared_ptr<VIPProgressData> progress = progressData();
    if (progress && !progress->vip) OpenShop();
}

// Shared by the pass buttons, the crystals counter and presses on paid rows. It does nothing for a
// player who already owns the pass.
void VIPPopupMediator::OpenShop() {
    std::shared_ptr<VIPProgressData> progress = progressData();
    if (!progress || progress->vip || !uiService) return;
    uiService->ShowPopup<VIPPurchasePopupMediator>();
}

void VIPPopupMediator::DisablePurchaseButtonsAndRefresh(const platform::StoreProduct& product) {
    // The store reports other purchases here too, and only the season pass may unlock the paid
    // track.
    if (product.id != PurchasesNamesExtension::GetId(Purchases::VIPSeasonPass)) return;
    // The purchase is recorded before the view is touched, because Refresh reads the pass flag to
    // decide how paid rows look. It is recorded even when there is no view.
    if (VIPController* controller = VIPController::instance.Get()) controller->VIPPurchased();
    if (!viewInstance) return;
    viewInstance->DisablePurchaseButtons();
    viewInstance->Refresh();
}

// Decides from the progress record, not from how the row looks, whether a press pays. level counts
// from 1 and index from 0, so level 5 uses entry 4 of the states and of the track.
void VIPPopupMediator::ClaimPressed(bool vip, int level, VIPLevel* row) {
    std::shared_ptr<VIPProgressData> progress = progressData();
    ScriptableVIPSeason* running = season();
    if (!progress || !running || !row) return;
    const int index = level - 1;
    std::vector<EventReward> rewards;
    if (vip) {
        if (progress->vip && vippass::StateOf(*progress, true, index) == vippass::State::Unlocked) {
            if (index >= 0 && static_cast<size_t>(index) < running->vipLevels.size())
                rewards = running->vipLevels[static_cast<size_t>(index)]->rewards;
            row->ClaimReward();
            vippass::Claim(*progress, true, index);
        }
        if (!progress->vip) {
            OpenShop();
            return;
        }
    } else if (vippass::StateOf(*progress, false, index) == vippass::State::Unlocked) {
        if (index >= 0 && static_cast<size_t>(index) < running->freeLevels.size())
            rewards = running->freeLevels[static_cast<size_t>(index)]->rewards;
        row->ClaimReward();
        vippass::Claim(*progress, false, index);
    }
    // An empty list means that nothing was claimed, for instance when the level was not in the
    // Unlocked state, so there is neither a flight nor a payment.
    if (rewards.empty()) return;
    viewInstance->RewardsFlyAway(rewards, row);
    // The routine runs on the GameManager rather than on the popup and takes its rewards by value,
    // as the local list here is gone before the routine resumes.
    if (GameManager* host = GameManager::Instance.Get())
        host->StartRoutine(ClaimRewardsAndSave(rewards, vip, index, rewardsProvider, userService));
}

engine::Routine VIPPopupMediator::ClaimRewardsAndSave(std::vector<EventReward> rewards, bool vip, int level,
                                                      RewardsProvider* rewardsProvider, IUserService* userService) {
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // Running totals for the counters, read once before the first payment. Starting from 500
    // coins, rewards of 100 and 50 show 600 and then 650.
    int coins = record ? record->Coins : 0;
    int crystals = record ? record->Crystals : 0;
    for (const EventReward& reward : rewards) {
        if (rewardsProvider) rewardsProvider->ReceiveReward(reward.rewardType, reward.rewardCount);
        // The view is looked up again for each reward, and the payment does not depend on it:
        // without a view only the counter update is skipped.
        VIPPopupView* view = VIPPopupView::instance.Get();
        if (reward.rewardType == RewardType::Coins) {
            coins += reward.rewardCount;
            if (view) view->UpdateCoins(coins);
        } else if (reward.rewardType == RewardType::Crystals) {
            crystals += reward.rewardCount;
            if (view) view->UpdateCrystals(crystals);
        }
    }
    // Runs once, after all rewards are handed out. level is the zero-based index here, as
    // ClaimPressed passes it.
    VIPController::ClaimLevelReward(vip, level);
}
