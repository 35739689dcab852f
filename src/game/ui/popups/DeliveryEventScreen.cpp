/*
 * Shows the crates of a delivery event in the world and lets the player open them by a claim or
 * for crystals. Setup takes the event data, turns the camera to the event, builds the crate
 * objects and connects their events to the mediator. A claim and a paid purchase both end in
 * OpenCrate, which records the time and grants the rewards. The store press hides the screen in
 * favour of the shop, whose return callback shows it again. The crates are cleared when the camera
 * leaves its Delivery state, not when the screen hides.
 */
#include "game/ui/popups/DeliveryEventScreen.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/economy/RewardsProvider.h"
#include "game/economy/events/DeliveryCrate.h"
#include "game/economy/events/EventController.h"
#include "game/framework/IInternetController.h"
#include "game/player/AdsManager.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/ShopScreen.h"
#include "game/ui/screens/StatusScreens.h"
#include "game/world/CameraFocus.h"
#include "game/world/Fauna.h"
#include "platform/preferences/Preferences.h"

#include <map>

TILVARO_DEFINE_TYPE(DeliveryEventScreenView)
void DeliveryEventScreenView::Describe(engine::TypeBuilder<DeliveryEventScreenView>& t) {
    t.Field("CrystalContainer", &DeliveryEventScreenView::CrystalContainer)
        .Field("m_closeButton", &DeliveryEventScreenView::m_closeButton)
        .Field("m_storeButton", &DeliveryEventScreenView::m_storeButton)
        .Operation("OnUIShow", &DeliveryEventScreenView::OnUIShow)
        .Operation("OnUIClose", &DeliveryEventScreenView::OnUIClose)
        .Operation("CloseButtonPressed", &DeliveryEventScreenView::CloseButtonPressed)
        .Operation("StoreButtonPressed", &DeliveryEventScreenView::StoreButtonPressed);
}

void DeliveryEventScreenView::SetButtonsInteractable(bool interactable) {
    if (m_closeButton) m_closeButton->interactable = interactable;
    if (m_storeButton) m_storeButton->interactable = interactable;
}

// A missing button counts as interactable, so a view with neither button reports true, while one
// locked button is enough for false.
bool DeliveryEventScreenView::ButtonsInteractable() const {
    return (!m_closeButton || m_closeButton->interactable) && (!m_storeButton || m_storeButton->interactable);
}

// Either press locks both buttons, so they have to be unlocked for the next showing; otherwise a
// screen hidden by a press would come back with dead buttons.
void DeliveryEventScreenView::OnUIShow() { SetButtonsInteractable(true); }
void DeliveryEventScreenView::OnUIClose() { GetEntity().SetActive(false); }
// Locks the store button too, so one press cannot be followed by the other while the screen is
// leaving. Hiding the screen and moving the camera are the mediator's part.
void DeliveryEventScreenView::CloseButtonPressed() { SetButtonsInteractable(false); }
void DeliveryEventScreenView::StoreButtonPressed() { SetButtonsInteractable(false); }

// The mediator.

void DeliveryScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(rewardsProvider);
    in(userService);
    in(userNetHandler);
    in(analyticsService);
    in(internetController);
}

void DeliveryScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    // Ties the crates to the camera: whichever way it leaves the Delivery state, Exit clears them.
    // Hiding the screen for the shop does not move the camera, so the crates stay standing
    // meanwhile.
    if (CameraViewState* delivery = CameraViewState::Find(CameraViewState::State::Delivery))
        delivery->Exit.Add(this, [this] { ClearOldCrates(); });
    if (userService) {
        userService->ProfileUpdated().Add(this, [this](UserData* data) { OnUpdateProfile(data); });
        // The present record is passed in by hand, so the crystal balance is filled at once and
        // not only at the next profile update.
        if (UserData* record = userService->CurrentUser()) OnUpdateProfile(record);
    }
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    if (CrystalsContainerView* crystals = viewInstance->Crystals()) crystals->Click.Add(this, [this] { OpenStore(); });
    // The shop opened from here shows the screen again as it closes, with the same crates.
    IUIService* ui = uiService;
    // The callback holds the UI service rather than this mediator. It shows the screen without
    // calling Setup, which is why the crates are not rebuilt.
    ShopScreenMediator::SetReturn(ShopOpenFrom::Delivery, [ui] {
        if (ui) ui->ShowPopup<DeliveryScreenMediator>();
    });
}

void DeliveryScreenMediator::OnUpdateProfile(UserData* data) {
    if (!data || !viewInstance) return;
    if (CrystalsContainerView* crystals = viewInstance->Crystals()) crystals->SetCrystalsData(data->Crystals);
}

// May run again for another event: the crates of the last run are destroyed before new ones are
// made. Without a Fauna or event data the camera still moves and the old crates still go, but no
// new ones appear.
void DeliveryScreenMediator::Setup(DeliveryEventData* data) {
    eventData = data;
    SetupCamera();
    if (GameScreenMediator* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) {
        if (GameScreenView* view = lobby->ViewInstance()) view->OnHideUI();
    }
    if (soundBase) soundBase->PlayMainSceneMusic();
    MoveCamToEvent();

    for (const engine::Ref<engine::Entity>& old : crateObjects)
        if (old) engine::Runtime::Current().Destroy(old.Get());
    crateObjects.clear();
    Fauna* fauna = Fauna::Instance.Get();
    if (!fauna || !eventData) return;
    // Read once, so all crates of this run get the same answer. A missing controller counts as
    // offline here, whereas OpenStore lets it pass as online.
    const bool online = internetController && internetController->IsOnline();
    const RewardSpritesDatabase* sprites =
        dataService && dataService->StaticData() ? dataService->StaticData()->RewardSpritesDatabase() : nullptr;
    for (size_t i = 0; i < eventData->Crates.size(); ++i) {
        const Crate& crate = eventData->Crates[i];
        // Crates and positions are paired by index, so Fauna must hold a position for each crate
        // of the event.
        engine::Entity* spot = fauna->DeliveryCratePositions.at(i).Get();
        if (!crate.CratePrefab || !spot) continue;
        // The crate becomes a child of its spot, and ClearOldCrates relies on that to find it.
        engine::Entity* object = engine::Runtime::Current().Instantiate(*crate.CratePrefab, spot);
        DeliveryCrate* deliveryCrate = object ? object->GetComponentInChildren<DeliveryCrate>() : nullptr;
        if (!deliveryCrate) continue;
        // Removing this mediator before adding it keeps an event from calling it twice.
        // OnUpdateProgress is connected ahead of the crate's own Setup, so an update raised in
        // there would be saved too.
        deliveryCrate->OnUpdateProgress.Remove(this);
        deliveryCrate->OnUpdateProgress.Add(this, [this] { SaveProgress(); });
        deliveryCrate->Setup(eventData, static_cast<int>(i), online);
        deliveryCrate->UpdatePrizeImage(crate, sprites);
        deliveryCrate->OnClaim.Remove(this);
        deliveryCrate->OnClaim.Add(this, [this](int number, int reward) { OpenCrate(number, reward); });
        deliveryCrate->OnPurchaseWithGems.Remove(this);
        deliveryCrate->OnPurchaseWithGems.Add(
            this, [this](int cost, int number, DeliveryCrate* which) { PurchaseWithGems(cost, number, which); });
        deliveryCrate->OnShowRewardedAd.Add(this, [this](GamePlaceAds place) { ShowRewardedAd(place); });
        crateObjects.push_back(object);
    }
}

// Each object is searched for only while its reference is empty, so once found it costs later
// Setups no further search.
void DeliveryScreenMediator::SetupCamera() {
    engine::Runtime& runtime = engine::Runtime::Current();
    if (!cameraFocus) cameraFocus = runtime.FindObjectOfType<CameraFocus>(true);
    if (!rigBrain) rigBrain = runtime.FindObjectOfType<engine::CameraBrain>(true);
    if (!rigVirtualCamera) rigVirtualCamera = runtime.FindObjectOfType<engine::VirtualCamera>(true);
}

void DeliveryScreenMediator::MoveCamToEvent() {
    if (CameraViewState* main = CameraViewState::Find(CameraViewState::State::Main)) {
        // Drops all handlers of the Main state's event, not just this mediator's, so repeated
        // Setups do not pile them up. The new one runs when the camera next arrives at Main, and
        // it looks the lobby up at that moment instead of holding on to it.
        main->OnReachedViewTarget.Clear();
        IUIService* ui = uiService;
        main->OnReachedViewTarget.Add(this, [ui] {
            if (GameScreenMediator* lobby = ui ? ui->TryToGetWindow<GameScreenMediator>() : nullptr)
                lobby->ShowCustomizationButtons();
        });
    }
    CameraFocus::ChangeState(CameraViewState::State::Delivery, true, nullptr);
}

// The common end of a claim and a crystal purchase. Both numbers must be in range: crateNumber for
// the event's crates and their progress entries, rewardNumber for that crate's PossibleRewards.
void DeliveryScreenMediator::OpenCrate(int crateNumber, int rewardNumber) {
    EventController* controller = EventController::Manager.Get();
    if (!controller || !eventData) return;
    EventProgressState& state = controller->GetEventProgress(*eventData);
    // A copy is stamped and handed back through UpdateProgressForEvent, so the state is not edited
    // in place. The time is UTC, and the progress is saved before any reward is granted.
    EventProgress entry = state.Progresses.at(static_cast<size_t>(crateNumber));
    entry.dateTime = engine::DateTime::UtcNow();
    controller->UpdateProgressForEvent(entry, eventData->Name(), crateNumber);
    SaveProgress();

    // A kind that comes twice in the set is granted once, summed, in the order of its first place.
    const Crate& crate = eventData->Crates.at(static_cast<size_t>(crateNumber));
    // A list of pairs keeps the order of first appearance, which a map sorted by kind would lose.
    // Rewards of 50 of kind A, 5 of B and 20 of A become 70 of A, then 5 of B, with one
    // ReceiveReward call for each.
    std::vector<std::pair<RewardType, int>> totals;
    for (const EventReward& reward : crate.PossibleRewards.at(static_cast<size_t>(rewardNumber)).eventRewards) {
        auto same =
            std::find_if(totals.begin(), totals.end(), [&](const auto& t) { return t.first == reward.rewardType; });
        if (same == totals.end())
            totals.emplace_back(reward.rewardType, reward.rewardCount);
        else
            same->second += reward.rewardCount;
    }
    for (const auto& [type, total] : totals)
        if (rewardsProvider) rewardsProvider->ReceiveReward(type, total);

    if (static_cast<size_t>(crateNumber) < crateObjects.size() && crateObjects[crateNumber]) {
        if (DeliveryCrate* opened = crateObjects[crateNumber]->GetComponentInChildren<DeliveryCrate>()) {
            if (engine::Animator* animator = opened->CrateAnimator()) animator->Play("Opening");
            opened->SetHasClaimed();
        }
    }
}

void DeliveryScreenMediator::PurchaseWithGems(int cost, int crateNumber, DeliveryCrate* crate) {
    if (!crate) return;
    // Disconnected for the length of the purchase, so the same crate cannot start a second one
    // from inside this call and be charged twice. Both branches run on to the line that connects
    // it again.
    crate->OnPurchaseWithGems.Remove(this);
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // The price may use up the balance exactly: 100 crystals pay a cost of 100, 99 do not. A
    // missing record is treated like too few crystals and leads to the shop.
    if (!record || record->Crystals < cost) {
        crate->PlayJiggle();
        OpenStore();
    } else {
        if (userNetHandler) userNetHandler->RemoveCrystals(cost);
        if (analyticsService) analyticsService->HandlePurchaseWithGems("deliverycrate");
        // The prize is the one the crate already holds; nothing is drawn here.
        OpenCrate(crateNumber, crate->RewardNumber());
    }
    crate->OnPurchaseWithGems.Add(
        this, [this](int price, int number, DeliveryCrate* which) { PurchaseWithGems(price, number, which); });
}

// Only starts the advertisement: no reward is granted here, and without an AdsManager the call
// does nothing.
void DeliveryScreenMediator::ShowRewardedAd(GamePlaceAds adType) {
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowRewardedAd(adType);
}

void DeliveryScreenMediator::SaveProgress() {
    if (EventController* controller = EventController::Manager.Get()) controller->SaveEventProgress();
}

void DeliveryScreenMediator::OpenStore() {
    // Only from the screen shown: a crate's button pressed again while the screen is already on its way out to the
    // shop would hide it once more, after the shop has brought it back.
    if (!uiService || !InFront()) return;
    // Only a controller that reports no connection stops the way to the shop; a missing one does
    // not.
    if (internetController && !internetController->IsOnline()) {
        uiService->ShowPopup<LostConnectionMediator>();
        // The screen stays: its buttons, which the store press locks (before or after this, as the press's
        // handlers go), take presses again once the press is over.
        if (applicationService) applicationService->StartSimpleCoroutine(UnlockButtons(viewInstance));
        return;
    }
    // The same ShopOpenFrom value was given to SetReturn, which links the shop's closing to this
    // screen's return.
    uiService->ShowPopup<ShopScreenMediator>(ShopOpenFrom::Delivery);
    Hide({});
}

// The reference is taken by value because the coroutine goes on after its caller has returned. It
// is tested after the wait, as the view may be gone by the end of the frame.
engine::Routine DeliveryScreenMediator::UnlockButtons(engine::Ref<DeliveryEventScreenView> view) {
    co_await engine::EndOfFrame();
    if (view) view->SetButtonsInteractable(true);
}

void DeliveryScreenMediator::OnCloseClicked() {
    UIMediatorBase::OnCloseClicked();
    // One flight back: a close pressed again on the way finds the camera already leaving.
    const CameraViewState* view = CameraFocus::viewState.Get();
    // With no current view state the flight goes ahead; only a known state other than Delivery
    // stops it. The change to Main also sets off the Delivery state's Exit, and with it the
    // clearing of the crates.
    if (view && view->state != CameraViewState::State::Delivery) return;
    CameraFocus::ChangeState(CameraViewState::State::Main, true, nullptr);
}

// Both values are needed: a screen whose status is still Showed but whose target is no longer a
// shown state is on its way out and does not count as in front.
bool DeliveryScreenMediator::InFront() const {
    return (status == MediatorStatusType::Showed || status == MediatorStatusType::Showing) &&
           (targetStatus == MediatorStatusType::Showed || targetStatus == MediatorStatusType::Showing);
}

// Works from the spots and not from crateObjects, and destroys only the first child of each. A
// spot must therefore carry nothing of its own ahead of the crate, or that would be destroyed in
// its place.
void DeliveryScreenMediator::ClearOldCrates() {
    Fauna* fauna = Fauna::Instance.Get();
    if (!fauna) return;
    for (const engine::Ref<engine::Entity>& spot : fauna->DeliveryCratePositions) {
        if (!spot) continue;
        const auto& children = spot->Children();
        if (!children.empty() && children.front()) engine::Runtime::Current().Destroy(children.front());
    }
    // Emptied together with the spots, so the next Setup does not go through the same objects
    // again.
    crateObjects.clear();
}

// Moves only the camera, without the state check of OnCloseClicked and without hiding the screen.
void DeliveryScreenMediator::CloseEvent() { CameraFocus::ChangeState(CameraViewState::State::Main, true, nullptr); }
void DeliveryScreenMediator::MoveCamFromEvent() {
    CameraFocus::ChangeState(CameraViewState::State::Main, true, nullptr);
}
