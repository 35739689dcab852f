/*
 * Drives the three popups that end a level. Each view turns its buttons into events, and its
 * mediator, subscribed once when the asset loads, acts on them. A mediator fills the purses from
 * the current user's record at every show and again whenever the profile updates. Press handlers
 * ask CanPress first and then hide the popup or open another one over it. The quit popup is the
 * exception in timing: its buttons only record a PlayPressState, and the route itself runs once
 * the closing animation has ended. The level's data must be read before the level window closes,
 * because closing it destroys the game.
 */
#include "game/ui/screens/LevelResults.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/economy/VIPController.h"
#include "game/framework/InternetController.h"
#include "game/player/AdsManager.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/LevelWindow.h"
#include "game/ui/screens/PregamePopup.h"
#include "game/ui/screens/PurchasePopups.h"
#include "game/ui/screens/ShopScreen.h"
#include "game/world/Fauna.h"

namespace {

void ClickSound() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
}

// Null both without a service and without a current user, so callers need only one check.
UserData* Record(IUserService* users) { return users ? users->CurrentUser() : nullptr; }

// The level window closes with false: the puzzle goes and the lobby stays hidden for the screen that follows.
void CloseLevelWindow(IUIService* ui) {
    // The false arrives in the level window's HandleArgsOnHide, which makes its HideReady skip the
    // lobby's OnShowUI while still destroying the game.
    if (ui) ui->TryClosePopup<Match2GamePopupMediator>(false);
}

// A window still playing its opening animation counts as shown, so it gets closed too. The
// mediator outlives its window, so finding one is not enough and its status has to be checked.
bool LevelWindowShown(IUIService* ui) {
    auto* level = ui ? ui->TryToGetWindow<Match2GamePopupMediator>() : nullptr;
    return level && (level->Status() == MediatorStatusType::Showed || level->Status() == MediatorStatusType::Showing);
}

}  // namespace

// Shared routes.

void LevelRoutes::ShowFauna() {
    if (Fauna* fauna = engine::Runtime::Current().FindObjectOfType<Fauna>(true)) fauna->GetEntity().SetActive(true);
}

void LevelRoutes::ShowEnvironment() {
    if (engine::Entity* environment = GameManager::Environment()) environment->SetActive(true);
}

// Either condition is enough: 0 lives with InfinityHealth set still gives true. Without a
// GameManager the lives count as none, and without a record the infinite lives count as off.
bool LevelRoutes::CanPlay(IUserService* users) {
    GameManager* gm = GameManager::Instance.Get();
    UserData* record = Record(users);
    return (gm && gm->GetLife() > 0) || (record && record->InfinityHealth);
}

// Opens exactly one popup: the more-lives popup when CanPlay refuses, else the pregame popup. No
// life is spent here, and the level window is not closed here either; callers do that first.
void LevelRoutes::PlayAgain(IUIService* ui, IUserService* users) {
    if (!ui) return;
    if (!CanPlay(users)) {
        ui->ShowPopup<MoreLivesPopupMediator>();
        return;
    }
    ui->ShowPopup<PregamePopupMediator>();
}

// Returns a copy, so the numbers outlast the LevelManager. Without one both are 0.
LevelRoutes::LevelEnd LevelRoutes::ReadLevel() {
    LevelManager* lm = LevelManager::Instance.Get();
    return lm ? LevelEnd{lm->levelNum, lm->moveCounter} : LevelEnd{};
}

// The level-complete popup.

TILVARO_DEFINE_TYPE(LevelCompleteView)
void LevelCompleteView::Describe(engine::TypeBuilder<LevelCompleteView>& t) {
    t.Field("coinsContainerView", &LevelCompleteView::coinsContainerView)
        .Field("crystalsContainerView", &LevelCompleteView::crystalsContainerView)
        .Field("rewardContainer", &LevelCompleteView::rewardContainer);
}

void LevelCompleteView::Start() {
    BaseView::Start();
    // The mediator has its own listener on the same event; this one only brings the fauna back.
    CloseClicked.Add(this, [] { LevelRoutes::ShowFauna(); });
}

// Rows last for one showing: they go as soon as the view is disabled, and the next ShowReady
// builds new ones.
void LevelCompleteView::OnDisable() { DeleteRewards(); }

// Appends to rewardList without clearing it, so DeleteRewards has to run first; otherwise the rows
// of an earlier win would stand beside the new ones.
void LevelCompleteView::CreateRewards(const std::vector<std::pair<const engine::Template*, int>>& rewards) {
    for (const auto& [row, count] : rewards) {
        engine::Entity* made = engine::Runtime::Current().Instantiate(*row, rewardContainer.Get());
        LevelRewardItem* item = made ? made->GetComponent<LevelRewardItem>() : nullptr;
        if (!item) continue;
        item->SetCount(count);
        rewardList.push_back(item);
    }
}

// Each row is deactivated before it is destroyed, so it is out of sight even if the destruction
// takes effect later. A row that is already gone is skipped. The list ends empty, so a second
// call, as when OnDisable and the next ShowReady both clear, does nothing.
void LevelCompleteView::DeleteRewards() {
    for (const engine::Ref<LevelRewardItem>& row : rewardList) {
        if (!row) continue;
        row->GetEntity().SetActive(false);
        engine::Runtime::Current().Destroy(&row->GetEntity());
    }
    rewardList.clear();
}

void LevelCompleteView::SetUserData(const UserData& record) {
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

void LevelCompleteMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
}

void LevelCompleteMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    // The subscription is made once and stays while the popup is hidden, so a profile change
    // between two shows also reaches the purses.
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { OnUpdateProfile(); });
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
}

// Without a record the purses keep the numbers they had.
void LevelCompleteMediator::OnUpdateProfile() {
    if (UserData* record = Record(userService); record && viewInstance) viewInstance->SetUserData(*record);
}

// Reads the level that is still loaded, so it must run before the game ends. With rewards of 2, 0
// and 1 where the third kind has no prefab, the result is a single row with count 2. The templates
// are borrowed pointers, not owned by the rows. An empty list means no game, no level or nothing
// to give.
std::vector<std::pair<const engine::Template*, int>> LevelCompleteMediator::PrepareRewards() const {
    std::vector<std::pair<const engine::Template*, int>> rows;
    GameManager* gm = GameManager::Instance.Get();
    LevelManager* lm = LevelManager::Instance.Get();
    if (!gm || !lm || !lm->level) return rows;
    for (const auto& [kind, count] : lm->level->GetRewards()) {
        if (count <= 0) continue;
        if (const engine::Template* row = gm->GetRewardPrefab(kind)) rows.emplace_back(row, count);
    }
    return rows;
}

// The game is only hidden at this point, not ended, because PrepareRewards below still needs the
// level. The base call comes last, so the purses and the reward rows are filled in before it
// carries on with the show.
void LevelCompleteMediator::ShowReady() {
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) lobby->OnViewShowed();
    if (GameManager* gm = GameManager::Instance.Get()) gm->HideMatch2Game();
    OnUpdateProfile();
    if (soundBase) {
        soundBase->StopMatch2Music();
        soundBase->PlayOneShot("jingle_win");
    }
    // A won level counts towards the season pass once the player has reached the season's level.
    if (VIPController* pass = VIPController::instance.Get(); pass && pass->season) {
        // The minimum is inclusive: with MinimumLevel 10, a record at 9 earns nothing and one at
        // 10 earns 1 XP. The record is read at show time, after the level window has handed the
        // new progress to the net handler. Without a record no XP is added.
        const UserData* record = Record(userService);
        if (record && record->LastMatch2Level >= pass->season->MinimumLevel) pass->AddXP(1);
    }
    viewInstance->DeleteRewards();
    viewInstance->CreateRewards(PrepareRewards());
    UIMediatorBase::ShowReady();
}

// The game ends here rather than at the win, since the rewards were read from the level while the
// popup opened. The popup itself is hidden first.
void LevelCompleteMediator::HideReady() {
    UIMediatorBase::HideReady();
    if (GameManager* gm = GameManager::Instance.Get()) gm->GameEnd();
}

// The out-of-moves popup.

TILVARO_DEFINE_TYPE(OutOfMovesView)
void OutOfMovesView::Describe(engine::TypeBuilder<OutOfMovesView>& t) {
    t.Field("close", &OutOfMovesView::close)
        .Field("coinsContainerView", &OutOfMovesView::coinsContainerView)
        .Field("crystalsContainerView", &OutOfMovesView::crystalsContainerView)
        .Field("playPayContinue", &OutOfMovesView::playPayContinue)
        .Field("advertisingButtonObject", &OutOfMovesView::advertisingButtonObject)
        .Field("crystalPriceText", &OutOfMovesView::crystalPriceText);
}

void OutOfMovesView::Start() {
    BaseView::Start();
    // Either close control gives up, and the world's birds come back.
    CloseClicked.Add(this, [] { LevelRoutes::ShowFauna(); });
    if (close) close->onClick.Add(this, [this] { OnCloseClicked(); });
    if (playPayContinue) playPayContinue->onClick.Add(this, &OutOfMovesView::OnPlayPayContinueClick);
}

// Undoes what OfferAd hooked up; the next show calls OfferAd again and restores the listener when
// the advertisement is offered.
void OutOfMovesView::OnDisable() {
    if (showReward) showReward->onClick.Remove(this, &OutOfMovesView::OnShowReward);
}

void OutOfMovesView::OnPlayPayContinueClick() {
    ClickSound();
    PlayPayContinueClick.Raise();
}

void OutOfMovesView::OnShowReward() {
    ClickSound();
    ShowRewardClick.Raise();
}

// The old listener is removed before the button is looked up again. Without that, repeated shows
// would stack listeners and one press would raise ShowRewardClick several times. The button is
// found on the advertising object, so showReward stays null when that object or its button is
// absent.
void OutOfMovesView::OfferAd(bool offered) {
    if (showReward) showReward->onClick.Remove(this, &OutOfMovesView::OnShowReward);
    showReward = advertisingButtonObject ? advertisingButtonObject->GetComponent<engine::Button>() : nullptr;
    if (advertisingButtonObject) advertisingButtonObject->SetActive(offered);
    if (offered && showReward) showReward->onClick.Add(this, &OutOfMovesView::OnShowReward);
}

// Works on the button OfferAd found, so it has no effect before the first OfferAd.
void OutOfMovesView::SetAdInteractable(bool interactable) {
    if (showReward) showReward->SetInteractable(interactable);
}

void OutOfMovesView::SetCrystalsCost(int cost) {
    if (crystalPriceText) crystalPriceText->SetText(std::to_string(cost));
}

void OutOfMovesView::SetUserData(const UserData& record) {
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

void OutOfMovesMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(adsManager);
    in(analyticsService);
    in(internetController);
}

void OutOfMovesMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClick(); });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { OnUpdateProfile(); });
    viewInstance->PlayPayContinueClick.Add(this, [this] { OnPlayCrystalClick(); });
    viewInstance->ShowRewardClick.Add(this, [this] { ShowRewardClick(); });
    if (internetController) internetController->ChangeStatus().Add(this, [this] { OnChangeInternetStatus(); });
}

// Both the price label and the purchase take the cost from here. It is 0 while there is no data
// service or no dynamic data.
int OutOfMovesMediator::Cost() const {
    return dataService && dataService->DynamicData() ? dataService->DynamicData()->SettingsData.OutOfMovesCrystalsCost
                                                     : 0;
}

void OutOfMovesMediator::OnUpdateProfile() {
    UserData* record = Record(userService);
    if (!record || !viewInstance) return;
    viewInstance->SetUserData(*record);
}

// Going offline greys the advertisement button out but does not hide it. Without a controller the
// player counts as online.
void OutOfMovesMediator::OnChangeInternetStatus() {
    if (viewInstance) viewInstance->SetAdInteractable(!internetController || internetController->IsOnline());
}

void OutOfMovesMediator::ShowReady() {
    OnUpdateProfile();
    // The injected manager comes first, with the singleton as the fallback; ShowRewardClick picks
    // the same way.
    AdsManager* ads = adsManager ? adsManager : AdsManager::Instance.Get();
    // Offered once per level loaded, and only when an advertisement can show now.
    const bool offered = !GameManager::isAdRewardClaimed && ads && ads->CheckRewardedAd(GamePlaceAds::OutMovesFree);
    // OfferAd has to come before OnChangeInternetStatus, because it finds the button whose
    // interactable state the second call sets.
    viewInstance->OfferAd(offered);
    OnChangeInternetStatus();
    UIMediatorBase::ShowReady();
    viewInstance->SetCrystalsCost(Cost());
}

void OutOfMovesMediator::OnPlayCrystalClick() {
    if (!CanPress()) return;
    GameManager* gm = GameManager::Instance.Get();
    // Purchasing is both the test and the payment, so the moves are added only after it returns
    // true. A false result falls through to the shop.
    if (gm && gm->Purchasing(Cost())) {
        if (analyticsService) analyticsService->HandlePurchaseWithGems("moves");
        gm->AddMovesContinue();
        Hide({});
        return;
    }
    // Too few crystals: nothing is spent; the shop opens over the popup, which stays.
    ClickSound();
    if (uiService) uiService->ShowPopup<ShopScreenMediator>(ShopOpenFrom::BuyBooster);
}

void OutOfMovesMediator::ShowRewardClick() {
    if (!CanPress() || GameManager::isAdRewardClaimed) return;
    // Set before the advertisement starts, so another press finds the reward already claimed, and
    // a later ShowReady for the same level no longer offers it.
    GameManager::isAdRewardClaimed = true;
    AdsManager* ads = adsManager ? adsManager : AdsManager::Instance.Get();
    if (ads) ads->ShowRewardedAd(GamePlaceAds::OutMovesFree);
    // The extra moves are the press's, whatever the advertisement does.
    if (GameManager* gm = GameManager::Instance.Get()) gm->AddMovesContinue();
    Hide({});
}

void OutOfMovesMediator::OnCloseClick() {
    if (!CanPress()) return;
    // Read first, because closing the level window below destroys the game that holds these
    // numbers. A level 12 given up after 20 moves is then reported at the end as 12, not won, 20
    // moves.
    const LevelRoutes::LevelEnd end = LevelRoutes::ReadLevel();
    Hide({});
    CloseLevelWindow(uiService);
    LevelRoutes::PlayAgain(uiService, userService);
    LevelRoutes::ShowEnvironment();
    if (analyticsService) analyticsService->HandleLevelEnd(end.level, false, end.moves);
}

// The quit popup.

TILVARO_DEFINE_TYPE(QuitMatch2View)
void QuitMatch2View::Describe(engine::TypeBuilder<QuitMatch2View>& t) {
    t.Field("close", &QuitMatch2View::close)
        .Field("coinsContainerView", &QuitMatch2View::coinsContainerView)
        .Field("crystalsContainerView", &QuitMatch2View::crystalsContainerView)
        .Field("playButton", &QuitMatch2View::playButton)
        .Field("leaveButton", &QuitMatch2View::leaveButton)
        .Field("title", &QuitMatch2View::title)
        .Field("lostTitle", &QuitMatch2View::lostTitle)
        .Field("leaveTitle", &QuitMatch2View::leaveTitle)
        .Field("heart", &QuitMatch2View::heart)
        .Field("mechanic", &QuitMatch2View::mechanic)
        .Field("message", &QuitMatch2View::message)
        .Field("lifeMessage", &QuitMatch2View::lifeMessage)
        .Field("freeMessage", &QuitMatch2View::freeMessage);
}

void QuitMatch2View::SetLost(bool lost) {
    if (title) title->SetText(lost ? lostTitle : leaveTitle);
}

// Can be called with either value in any order, as the popup is reused for the whole run. Only the
// mechanic's x changes; its y is kept.
void QuitMatch2View::SetLifeSpent(bool spent) {
    if (heart) heart->SetActive(spent);
    if (mechanic) {
        // The authored x is taken on the first call only, since a later call may find the 0 this
        // method set. With an authored x of 120, the calls true, false, true give 120, 0, 120;
        // reading it every time would leave the last one at 0.
        if (!mechanicPlaced_) mechanicBesideHeartX = mechanic->AnchoredPosition().x;
        mechanicPlaced_ = true;
        mechanic->SetAnchoredPosition({spent ? mechanicBesideHeartX : 0.f, mechanic->AnchoredPosition().y});
    }
    if (message) message->SetText(spent ? lifeMessage : freeMessage);
}

void QuitMatch2View::Start() {
    BaseView::Start();
    if (close) close->onClick.Add(this, [this] { OnCloseClicked(); });
    if (playButton) playButton->onClick.Add(this, &QuitMatch2View::OnPlayClick);
    if (leaveButton) leaveButton->onClick.Add(this, &QuitMatch2View::OnLeaveClick);
}

void QuitMatch2View::OnPlayClick() {
    ClickSound();
    PlayButtonClick.Raise();
}

void QuitMatch2View::OnLeaveClick() {
    ClickSound();
    LeaveButtonClick.Raise();
}

void QuitMatch2View::SetUserData(const UserData& record) {
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

void QuitMatch2Mediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
}

void QuitMatch2Mediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClick(); });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData*) { OnUpdateProfile(); });
    viewInstance->PlayButtonClick.Add(this, [this] { OnPlayButtonClick(); });
    viewInstance->LeaveButtonClick.Add(this, [this] { OnLeaveButtonClick(); });
}

void QuitMatch2Mediator::HandleArgs(std::any args) {
    // The pointer form of any_cast yields null for a missing or different argument instead of
    // throwing, and playPressState then keeps its last value. The level window passes None after a
    // lost level.
    if (auto* state = std::any_cast<PlayPressState>(&args)) playPressState = *state;
}

void QuitMatch2Mediator::OnUpdateProfile() {
    if (UserData* record = Record(userService); record && viewInstance) viewInstance->SetUserData(*record);
}

void QuitMatch2Mediator::ShowReady() {
    OnUpdateProfile();
    // Only Play, the in-level exit, gets the leaving title; the other two states read as a lost
    // level.
    viewInstance->SetLost(playPressState != PlayPressState::Play);
    GameManager* gm = GameManager::Instance.Get();
    const UserData* record = Record(userService);
    // True only after a first move and without infinite lives. A level left before any move, or
    // played with InfinityHealth, shows the free message and no heart.
    viewInstance->SetLifeSpent(gm && gm->WasFirstMove && !(record && record->InfinityHealth));
    // An out-of-moves popup may still be up when the level is lost, so it is closed before this
    // one goes on.
    if (uiService && uiService->TryToGetWindow<OutOfMovesMediator>()) uiService->TryClosePopup<OutOfMovesMediator>();
    UIMediatorBase::ShowReady();
    if (soundBase) {
        soundBase->StopMatch2Music();
        soundBase->PlayOneShot("jingle_lose");
    }
}

// Only starts the closing. What follows is chosen in CloseAnimationFinished from playPressState,
// so callers set that state before they call this.
void QuitMatch2Mediator::QuitTheGame() {
    LevelRoutes::ShowFauna();
    Hide({});
}

void QuitMatch2Mediator::Leave() {
    if (GameManager* gm = GameManager::Instance.Get()) gm->GameEnd();
    LevelRoutes::ShowEnvironment();
    // Must precede QuitTheGame. If the popup was opened with Play and the state stayed so,
    // CloseAnimationFinished would start the level's music for a game that has just ended.
    playPressState = PlayPressState::None;
    QuitTheGame();
}

void QuitMatch2Mediator::OnCloseClick() {
    if (!CanPress()) return;
    // After a lost level there is no level to go back to: closing leaves it.
    if (playPressState == PlayPressState::None) {
        Leave();
        return;
    }
    QuitTheGame();
}

void QuitMatch2Mediator::OnLeaveButtonClick() {
    if (!CanPress()) return;
    Leave();
}

void QuitMatch2Mediator::OnPlayButtonClick() {
    if (!CanPress()) return;
    LevelRoutes::ShowEnvironment();
    LevelManager* lm = LevelManager::Instance.Get();
    const bool playing = lm && lm->GetGameState() == GameState::Playing;
    // A level still being played passes without a look at the lives, but PlayAgain checks them
    // once the level window has closed. With 0 lives and no infinite lives at that moment, the
    // player gets the more-lives popup there.
    if (playing || LevelRoutes::CanPlay(userService)) {
        playPressState = PlayPressState::Reload;
        QuitTheGame();
        return;
    }
    // The press is refused without a change of state, so this popup stays open below and the
    // button can be tried again once a life is there.
    if (uiService) uiService->ShowPopup<MoreLivesPopupMediator>();
}

// The level window is closed only now, after this popup's animation, so the level stays behind the
// popup until it is gone.
void QuitMatch2Mediator::CloseAnimationFinished() {
    ++countPageOpen;
    switch (playPressState) {
        case PlayPressState::Play:
            // Back in the running level, with its music.
            if (soundBase) soundBase->PlayMatch2Music();
            break;
        case PlayPressState::Reload:
            CloseLevelWindow(uiService);
            LevelRoutes::PlayAgain(uiService, userService);
            break;
        case PlayPressState::None:
            // The game has already ended by the time this case runs, and the window may have
            // closed along with it, so it is closed only if it is still showing.
            if (LevelWindowShown(uiService)) CloseLevelWindow(uiService);
            break;
    }
}
