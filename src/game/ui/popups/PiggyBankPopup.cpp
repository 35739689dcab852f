/*
 * Runs the piggy bank popup from filling it in to paying it out and moving to the next level. The
 * mediator picks the level's data from the user record and hands it to the view; a purchase press
 * goes back to the mediator, which pays everything at once and starts the emptying animation. The
 * animation's events then swap in the next level's data, launch the reward icons and reset the
 * progress display, while FixedUpdate moves the icons. A screen lock, set by the press and
 * released when the last icon lands or the purchase is refused, keeps the popup open meanwhile.
 * Null piggy data stands for "no level left" throughout.
 */
#include "game/ui/popups/PiggyBankPopup.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "platform/preferences/Preferences.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/EconomyEnums.h"
#include "game/economy/PiggyBank.h"
#include "game/economy/RewardsProvider.h"
#include "game/framework/IDataService.h"
#include "game/framework/IInternetController.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/StatusScreens.h"
#include "game/world/CameraFocus.h"

#include <algorithm>
#include <cmath>

namespace {

void Show(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (entity) entity->SetActive(shown);
}

// Null for a slot without an icon as well as for an icon without a RectTransform, so callers need
// one check.
engine::RectTransform* RectOf(const engine::Ref<engine::Image>& icon) {
    return icon ? icon->GetEntity().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// The animation's events.

TILVARO_DEFINE_TYPE(PiggyBankAnimationForwarder)
void PiggyBankAnimationForwarder::Describe(engine::TypeBuilder<PiggyBankAnimationForwarder>& t) {
    t.Field("m_PopupView", &PiggyBankAnimationForwarder::m_PopupView)
        .Operation("UpdateLevelText", &PiggyBankAnimationForwarder::UpdateLevelText)
        .Operation("StartFlyingItems", &PiggyBankAnimationForwarder::StartFlyingItems)
        .Operation("UpdatePiggyStateScreen", &PiggyBankAnimationForwarder::UpdatePiggyStateScreen);
}

// This hook has to run before the other two: it leads to GetNewPiggyData, and both the state
// screen and the icons' arrival read the data that event brings in.
void PiggyBankAnimationForwarder::UpdateLevelText() {
    if (m_PopupView) m_PopupView->UpdatePiggyLevelAnimation();
}
void PiggyBankAnimationForwarder::StartFlyingItems() {
    if (m_PopupView) m_PopupView->PlayFlyingAnimationForRewards();
}
void PiggyBankAnimationForwarder::UpdatePiggyStateScreen() {
    if (m_PopupView) m_PopupView->UpdatePiggyStateScreen();
}

// The view.

TILVARO_DEFINE_RECORD(PiggyBankPopupView::RewardIconAndValues)
void PiggyBankPopupView::RewardIconAndValues::Describe(engine::TypeBuilder<RewardIconAndValues>& t) {
    // CachedPosition, IsFlying and GetRewardType are not registered, as Setup and
    // SetupRewardsForPiggy fill them at run time.
    t.Field("Value", &RewardIconAndValues::Value)
        .Field("Icon", &RewardIconAndValues::Icon)
        .Field("RewardObject", &RewardIconAndValues::RewardObject);
}

TILVARO_DEFINE_TYPE(PiggyBankPopupView)
void PiggyBankPopupView::Describe(engine::TypeBuilder<PiggyBankPopupView>& t) {
    t.Field("m_piggyLevel", &PiggyBankPopupView::m_piggyLevel)
        .Field("m_piggyProgress", &PiggyBankPopupView::m_piggyProgress)
        .Field("m_purchaseButton", &PiggyBankPopupView::m_purchaseButton)
        .Field("m_lockObject", &PiggyBankPopupView::m_lockObject)
        .Field("m_progressSlider", &PiggyBankPopupView::m_progressSlider)
        .Field("m_progressPiggy", &PiggyBankPopupView::m_progressPiggy)
        .Field("m_fullPiggy", &PiggyBankPopupView::m_fullPiggy)
        .Field("m_gemsCost", &PiggyBankPopupView::m_gemsCost)
        .Field("m_popupAnimation", &PiggyBankPopupView::m_popupAnimation)
        .Field("m_RewardIcons", &PiggyBankPopupView::m_RewardIcons)
        .Field("m_targetTransformForFlyingItems", &PiggyBankPopupView::m_targetTransformForFlyingItems)
        .Field("m_infoPopup", &PiggyBankPopupView::m_infoPopup)
        .Operation("CloseButtonPressed", &PiggyBankPopupView::CloseButtonPressed)
        .Operation("PurchaseButtonPressed", &PiggyBankPopupView::PurchaseButtonPressed)
        .Operation("OnInfoButtonPressed", &PiggyBankPopupView::OnInfoButtonPressed);
}

std::string PiggyBankPopupView::RewardLabel(const EventReward& reward) {
    // The division drops the remainder: a count of 3600 gives "60m" and 90 gives "1m".
    if (reward.rewardType == RewardType::InfinityLive) return std::to_string(reward.rewardCount / 60) + "m";
    return "x" + std::to_string(reward.rewardCount);
}

// Prepares the popup for one showing and clears what the last one left: flights, the info popup,
// the lock and the purchase mark. The icon places are read first, because SetupRewardsForPiggy
// writes them back to the icons.
void PiggyBankPopupView::Setup(PiggyBankData* data, int progress, const RewardSpritesDatabase* sprites) {
    for (RewardIconAndValues& slot : m_RewardIcons) {
        slot.IsFlying = false;
        if (engine::RectTransform* rect = RectOf(slot.Icon)) {
            const glm::vec2 at = rect->AnchoredPosition();
            slot.CachedPosition = {at.x, at.y, 0};
        }
    }
    Show(m_infoPopup, false);
    m_purchasedThisTime = false;
    piggyBankData = data;
    m_screenLock = false;
    m_rewardSpritesDatabase = sprites;
    m_currentProgress = progress;
    // Without data there is no level or price to write; the slots are hidden and the bar is shown
    // as completed.
    if (!data) {
        SetupRewardsForPiggy();
        SetState(State::Completed, progress);
        return;
    }
    // Levels count from 0 in the data and from 1 on screen.
    if (m_piggyLevel) m_piggyLevel->SetText(std::to_string(data->PiggyLevel + 1));
    if (m_gemsCost) m_gemsCost->SetText(std::to_string(data->GemCostToComplete));
    SetupRewardsForPiggy();
    // Reaching the needed number is already full: with 10 needed, 9 is Progress and 10 is Full.
    SetState(progress < data->LevelsNeededToComplete ? State::Progress : State::Full, progress);
}

void PiggyBankPopupView::SetupRewardsForPiggy() {
    // Every slot is hidden first, so those beyond the number of rewards stay hidden when the next
    // level has fewer.
    for (RewardIconAndValues& slot : m_RewardIcons) Show(slot.RewardObject, false);
    if (!piggyBankData) return;
    const std::vector<EventReward>& rewards = piggyBankData->Rewards;
    // Bounded by both lists. A reward without a slot is not shown, but StartGivingRewards still
    // pays it, since that walks the whole list.
    for (size_t i = 0; i < rewards.size() && i < m_RewardIcons.size(); ++i) {
        RewardIconAndValues& slot = m_RewardIcons[i];
        if (slot.Value) slot.Value->SetText(RewardLabel(rewards[i]));
        if (slot.Icon) {
            slot.Icon->SetSprite(
                m_rewardSpritesDatabase ? m_rewardSpritesDatabase->GetSpriteByType(rewards[i].rewardType) : nullptr);
            // Puts the icon back in its slot after a flight, which moved it to a counter.
            if (engine::RectTransform* rect = RectOf(slot.Icon))
                rect->SetAnchoredPosition({slot.CachedPosition.x, slot.CachedPosition.y});
        }
        Show(slot.RewardObject, true);
        // Kept for the flight, where FlightTarget picks the counter by it.
        slot.GetRewardType = rewards[i].rewardType;
    }
}

void PiggyBankPopupView::SetState(State state, int progress) {
    // At least 1, so the division below cannot be by zero. With 3 wins of 12 the bar fills to
    // 0.25; both sides are cast because an integer division would give 0.
    const int need = piggyBankData ? std::max(1, piggyBankData->LevelsNeededToComplete) : 1;
    switch (state) {
        case State::Progress:
            Show(m_lockObject, true);
            Show(m_fullPiggy, false);
            Show(m_progressPiggy, true);
            if (m_piggyProgress) m_piggyProgress->SetText(std::to_string(progress) + " / " + std::to_string(need));
            if (m_progressSlider)
                m_progressSlider->fillAmount = static_cast<float>(progress) / static_cast<float>(need);
            break;
        case State::Full:
            Show(m_lockObject, false);
            Show(m_fullPiggy, true);
            Show(m_progressPiggy, false);
            if (m_piggyProgress) m_piggyProgress->SetText("Full");
            if (m_progressSlider) m_progressSlider->fillAmount = 1;
            break;
        // Like Full in its text and bar, but with the lock on and the progress piggy showing, as
        // there is nothing left to buy.
        case State::Completed:
            Show(m_lockObject, true);
            Show(m_fullPiggy, false);
            Show(m_progressPiggy, true);
            if (m_piggyProgress) m_piggyProgress->SetText("Full");
            if (m_progressSlider) m_progressSlider->fillAmount = 1;
            break;
    }
}

void PiggyBankPopupView::CloseButtonPressed() {
    // Locked from the purchase press until the icons have arrived, so the popup cannot be left in
    // the middle of the emptying.
    if (m_screenLock) return;
    // The dismissal is recorded only for a popup that was forced open; PurchasedPiggy clears the
    // record again.
    if (GameScreenView::piggyForceOpened) GameScreenView::piggyDismissedFromPopup = true;
    forceOpened = false;
    OnClosePressed.Raise();
}

void PiggyBankPopupView::PurchaseButtonPressed() {
    if (!piggyBankData) return;
    // A piggy that is not full explains itself through the info popup. This also catches presses
    // after a purchase, when the progress is back at 0.
    if (m_currentProgress < piggyBankData->LevelsNeededToComplete) {
        OnInfoButtonPressed();
        return;
    }
    // The lock stops a second press during the emptying, and m_purchasedThisTime allows one
    // purchase per Setup.
    if (m_screenLock || m_purchasedThisTime) return;
    // The lock goes on before the event, because the mediator takes it off again when it refuses
    // the purchase.
    m_screenLock = true;
    OnPiggyBought.Raise();
}

void PiggyBankPopupView::OnInfoButtonPressed() {
    if (m_infoPopup && !m_infoPopup->ActiveSelf()) m_infoPopup->SetActive(true);
}

void PiggyBankPopupView::StartGivingRewards(const std::vector<EventReward>& rewards, IUserNetHandler* userNetHandler,
                                            RewardsProvider* rewardsProvider, int costToComplete) {
    for (const EventReward& reward : rewards) {
        if (reward.rewardType != RewardType::Crystals) {
            if (rewardsProvider) rewardsProvider->ReceiveReward(reward.rewardType, reward.rewardCount);
            continue;
        }
        // The price is taken through the crystals paid out: what is left of them is added, or what they fall
        // short of the price is removed.
        const int net = reward.rewardCount - costToComplete;
        // With 500 crystals in the reward and a price of 300, net is 200 and is added; with 100 in
        // the reward, net is -200 and 200 are removed. An exact match goes through the second
        // branch as a reward of 0.
        if (net < 0) {
            if (userNetHandler) userNetHandler->RemoveCrystals(-net);
        } else if (rewardsProvider) {
            rewardsProvider->ReceiveReward(RewardType::Crystals, net);
        }
    }
}

// Called after the payout. It only starts the show and resets the view's own marks; the level
// text, flights and state screen follow from the animation's events.
void PiggyBankPopupView::PurchasedPiggy() {
    if (m_popupAnimation) m_popupAnimation->Play(kEmptyingState);
    m_currentProgress = 0;
    m_purchasedThisTime = true;
    GameScreenView::piggyDismissedFromPopup = false;
}

void PiggyBankPopupView::UpdatePiggyLevelAnimation() {
    // piggyBankData is still the emptied level here, so the next level's displayed number is its
    // index plus 2: emptying index 0, shown as "1", gives "2". The text must be set before
    // GetNewPiggyData, which replaces the data this counts from.
    if (m_piggyLevel && piggyBankData) m_piggyLevel->SetText(std::to_string(piggyBankData->PiggyLevel + 2));
    GetNewPiggyData.Raise();
}

void PiggyBankPopupView::PlayFlyingAnimationForRewards() {
    for (RewardIconAndValues& slot : m_RewardIcons) {
        // Only slots with a visible reward take part; the others must not count as flying, or
        // AnyFlying would wait for them.
        if (!slot.RewardObject || !slot.RewardObject->ActiveSelf()) continue;
        if (slot.Value) slot.Value->SetText("");
        slot.IsFlying = true;
    }
    // Nothing to fly: the next level shows at once.
    if (!AnyFlying()) OnIconsArrived();
}

void PiggyBankPopupView::UpdatePiggyStateScreen() {
    if (!piggyBankData) {
        SetState(State::Completed, 0);
        return;
    }
    // Relies on UpdatePiggyLevelAnimation having brought in the next level, whose needed wins are
    // shown against a progress of 0.
    SetState(State::Progress, 0);
}

bool PiggyBankPopupView::AnyFlying() const {
    return std::any_of(m_RewardIcons.begin(), m_RewardIcons.end(), [](const auto& slot) { return slot.IsFlying; });
}

// Gives a world position, trying in turn the counter for the reward's type, the coin counter, the
// target set on the view, and the view itself. Other types than infinite lives and crystals go
// straight to the coins, and a missing heart or crystal counter falls back to them too.
glm::vec3 PiggyBankPopupView::FlightTarget(RewardType type) const {
    engine::Component* counter = nullptr;
    if (type == RewardType::InfinityLive) counter = HeartContainerView::Instance.Get();
    if (type == RewardType::Crystals) counter = CrystalsContainerView::Instance.Get();
    if (!counter) counter = CoinsContainerView::Instance.Get();
    if (counter) {
        // Onto the counter's own picture, where it has one.
        engine::Entity* icon = counter->GetEntity().Find("Icon");
        return (icon ? *icon : counter->GetEntity()).Position();
    }
    if (m_targetTransformForFlyingItems) return m_targetTransformForFlyingItems->Position();
    return GetEntity().Position();
}

void PiggyBankPopupView::FixedUpdate() {
    // Set only when a flight ends in this very step. Without it OnIconsArrived would run on every
    // fixed step while nothing flies.
    bool landed = false;
    for (RewardIconAndValues& slot : m_RewardIcons) {
        if (!slot.IsFlying) continue;
        engine::RectTransform* rect = RectOf(slot.Icon);
        engine::Entity* parent = rect ? rect->GetEntity().Parent() : nullptr;
        // An icon that cannot be moved counts as landed, so it does not hold up the others or keep
        // the popup locked.
        if (!rect || !parent) {
            slot.IsFlying = false;
            landed = true;
            continue;
        }
        // In the icon's parent's space, where the layout places it by its anchored position. Each step covers a
        // share of the way that is left, but never less than kMinStep units, so that the flight ends.
        const glm::vec3 target = parent->InverseTransformPoint(FlightTarget(slot.GetRewardType));
        const glm::vec3 current = rect->GetEntity().LocalPosition();
        const glm::vec2 left{target.x - current.x, target.y - current.y};
        const float distance = std::hypot(left.x, left.y);
        // At a fixed step of 0.02 s the share is 0.06: 1000 units away the icon moves 60, and
        // closer than 400 the minimum of 24 takes over. The clamp keeps a long step from
        // overshooting.
        const float share = std::clamp(engine::Time::FixedDeltaTime() * 3.f, 0.f, 1.f);
        const float step = std::max(distance * share, kMinStep);
        // Also handles a distance of 0, which would otherwise divide by zero in the move below.
        if (distance <= step) {
            slot.IsFlying = false;
            Show(slot.RewardObject, false);
            landed = true;
            continue;
        }
        // Scales the remaining way to the length of the step. Being a difference, it can be added
        // to the anchored position although the two positions are measured from different origins.
        rect->SetAnchoredPosition(rect->AnchoredPosition() + left * (step / distance));
    }
    // Icons may land on different steps; the popup moves on once, with the last of them.
    if (landed && !AnyFlying()) OnIconsArrived();
}

// Ends the emptying. The data is by now the next level's, or null after the last one, because the
// animation's level hook ran earlier.
void PiggyBankPopupView::OnIconsArrived() {
    if (piggyBankData) {
        // Returns the icons to their slots and shows the new rewards. The price is refreshed here
        // too, so the old one stays on screen during the flight.
        SetupRewardsForPiggy();
        if (m_gemsCost) m_gemsCost->SetText(std::to_string(piggyBankData->GemCostToComplete));
        m_screenLock = false;
        return;
    }
    // The last level is emptied: no piggy any more.
    if (PiggyBankMedallion* medallion = PiggyBankMedallion::Instance.Get()) medallion->GetEntity().SetActive(false);
    m_screenLock = false;
    // Raised directly and not through CloseButtonPressed, so closing by itself is not recorded as
    // a dismissal by the player.
    OnClosePressed.Raise();
}

// The mediator.

void PiggyBankPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(rewardsProvider);
    in(internetController);
}

void PiggyBankPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
}

void PiggyBankPopupMediator::ShowReady() {
    // The view is kept between showings, so this mediator's handlers are removed before they are
    // added. Otherwise a second showing would handle each press twice.
    viewInstance->OnClosePressed.Remove(this);
    viewInstance->OnPiggyBought.Remove(this);
    viewInstance->GetNewPiggyData.Remove(this);
    viewInstance->OnClosePressed.Add(this, [this] { ClosePressed(); });
    viewInstance->OnPiggyBought.Add(this, [this] { PurchasePressed(); });
    viewInstance->GetNewPiggyData.Add(this, [this] { SetNewPiggyData(); });
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    PiggyBankController* controller = PiggyBankController::instance.Get();
    // Looked up on each showing, as the level may have changed since the last one. A missing user
    // or controller gives null, which Setup shows as completed.
    data = record && controller ? controller->GetPiggyDataForLevel(record->CurrentPiggyBankLevel) : nullptr;
    StaticData* statics = dataService ? dataService->StaticData() : nullptr;
    viewInstance->Setup(data, record ? record->CurrentPiggyBankMatch2LevelsCompleted : 0,
                        statics ? statics->RewardSpritesDatabase() : nullptr);
    // Activated only after Setup, so the previous showing's contents do not appear.
    viewInstance->SetActive(true);
}

void PiggyBankPopupMediator::HideReady() { viewInstance->SetActive(false); }

void PiggyBankPopupMediator::ClosePressed() {
    // Both ways of closing pass here, the button and the automatic close after the last level, so
    // interaction is given back in either case.
    CameraFocus::CanInteract = true;
    Hide({});
}

void PiggyBankPopupMediator::SetNewPiggyData() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    PiggyBankController* controller = PiggyBankController::instance.Get();
    // The purchase has already moved the record on, so this finds the next level. The mediator's
    // own copy is renewed along with the view's, since PurchasePressed takes price and rewards
    // from it.
    data = record && controller ? controller->GetPiggyDataForLevel(record->CurrentPiggyBankLevel) : nullptr;
    if (viewInstance) viewInstance->SetPiggyData(data);
}

void PiggyBankPopupMediator::PurchasePressed() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!data || !record) {
        // Nothing can be bought, so the lock set by the press must come off or the close button
        // would stay dead.
        viewInstance->SetScreenLock(false);
        return;
    }
    const int cost = data->GemCostToComplete;
    // The full price must be at hand, even when the reward's crystals would cover it: at a price
    // of 300, a player with 299 is refused although the reward holds 500.
    if (record->Crystals >= cost) {
        // Paid from the current level's data before the purchase is counted and the level moves
        // on.
        viewInstance->StartGivingRewards(data->Rewards, userNetHandler, rewardsProvider, cost);
        if (userNetHandler) {
            userNetHandler->IncreasePiggyBankPurchase();
            userNetHandler->SetShownPiggyBankPopup(false);
        }
        // The lock stays on after a successful purchase; OnIconsArrived releases it.
        viewInstance->PurchasedPiggy();
        return;
    }
    // Short of crystals, the popup only unlocks; when offline, the lost-connection popup opens as
    // well.
    viewInstance->SetScreenLock(false);
    if (internetController && !internetController->IsOnline() && uiService)
        uiService->ShowPopup<LostConnectionMediator>();
}
