/*
 * Shows the daily bonus calendar, lets the player claim the reward that is due and then shows it
 * on a page of its own. On each show the mediator fetches the rewards and hands them to the view,
 * which fills one panel per day and remembers the last reward. A claim press starts the view's
 * animation and raises ClaimClicked, on which the mediator grants the reward, saves the claim and
 * reports it. The reward page comes separately, through the operation HandleRewardClaimedAnim, and
 * relies on what ProceedRewards stored.
 */
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "platform/preferences/Preferences.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/IDailyBonusService.h"
#include "game/economy/RewardsProvider.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/ui/screens/GameScreen.h"

#include <fmt/format.h>

namespace {

void Show(const engine::Ref<engine::Entity>& entity, bool shown) {
    if (entity) entity->SetActive(shown);
}
// Switches the component's whole object, not just the component. An Entity reference still takes
// the plain overload above, because a non-template wins an equal match.
template <typename C>
void Show(const engine::Ref<C>& component, bool shown) {
    if (component) component->GetEntity().SetActive(shown);
}

void PlaySound(const char* name) {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}

}  // namespace

// A day of the calendar.

TILVARO_DEFINE_TYPE(DailyBonusPanel)
void DailyBonusPanel::Describe(engine::TypeBuilder<DailyBonusPanel>& t) {
    t.Field("mainImage", &DailyBonusPanel::mainImage)
        .Field("underTmp", &DailyBonusPanel::underTmp)
        .Field("takenBackground", &DailyBonusPanel::takenBackground)
        .Field("takenImage", &DailyBonusPanel::takenImage)
        .Field("defaultMainSprite", &DailyBonusPanel::defaultMainSprite);
}

// The label stays hidden until SetAvailable(true) shows it; Initialize only sets its text.
void DailyBonusPanel::Awake() { Show(underTmp, false); }

void DailyBonusPanel::Initialize(const engine::Sprite* sprite, int count) {
    Initialize(sprite, "x" + std::to_string(count));
}

void DailyBonusPanel::Initialize(const engine::Sprite* sprite, const std::string& underText) {
    Show(takenImage, true);
    if (mainImage) mainImage->SetSprite(sprite);
    if (underTmp) underTmp->SetText(underText);
}

// Switches a filled panel between the day that can be claimed, with label and takenBackground, and
// a day without a claim, with takenImage. Call it after Initialize, which turns takenImage on
// regardless.
void DailyBonusPanel::SetAvailable(bool state) {
    Show(underTmp, state);
    Show(takenBackground, state);
    Show(takenImage, !state);
}

// The look of a day not reached yet. ProceedRewards applies it to every panel first, so nothing
// remains from an earlier show when the list has become shorter.
void DailyBonusPanel::ResetState() {
    if (mainImage) mainImage->SetSprite(defaultMainSprite);
    Show(underTmp, false);
    Show(takenBackground, false);
    Show(takenImage, false);
}

// The view.

TILVARO_DEFINE_TYPE(DailyBonusPopupView)
void DailyBonusPopupView::Describe(engine::TypeBuilder<DailyBonusPopupView>& t) {
    t.Field("dailyBonusPanel", &DailyBonusPopupView::dailyBonusPanel)
        .Field("animator", &DailyBonusPopupView::animator)
        .Field("claimButton", &DailyBonusPopupView::claimButton)
        .Field("closeButtons", &DailyBonusPopupView::closeButtons)
        .Field("dailyBonusPanels", &DailyBonusPopupView::dailyBonusPanels)
        .Field("rewardPanel", &DailyBonusPopupView::rewardPanel)
        .Field("coinsContainerView", &DailyBonusPopupView::coinsContainerView)
        .Field("crystalsContainerView", &DailyBonusPopupView::crystalsContainerView)
        .Field("rewardImage", &DailyBonusPopupView::rewardImage)
        .Field("rewardTmp", &DailyBonusPopupView::rewardTmp)
        .Operation("HandleRewardClaimedAnim", &DailyBonusPopupView::HandleRewardClaimedAnim);
}

// An InfinityLive count is split by 60 with a two-digit remainder: 90 reads "1:30" and 5 reads
// "0:05". For other types 90 reads "x90".
std::string DailyBonusPopupView::RewardLabel(const RewardContainer& reward) {
    if (reward.rewardType == RewardType::InfinityLive)
        return fmt::format("{0}:{1:02}", reward.count / 60, reward.count % 60);
    return "x" + std::to_string(reward.count);
}

void DailyBonusPopupView::Start() {
    BaseView::Start();
    if (claimButton) claimButton->onClick.Add(this, [this] { OnClaimClicked(); });
    for (const auto& button : closeButtons)
        if (button) button->onClick.Add(this, [this] { OnCloseClicked(); });
}

void DailyBonusPopupView::OnClaimClicked() {
    PlaySound("clickUI");
    // The button goes with the press: the reward page follows once the animation has shown the reward.
    Show(claimButton, false);
    if (animator) animator->SetTrigger(receiveRewardTrigger);
    ClaimClicked.Raise();
}

void DailyBonusPopupView::ProceedRewards(const RewardSpritesDatabase* sprites,
                                         const std::vector<RewardContainer>& rewards, bool isRewardAvailable) {
    spritesDatabase = sprites;
    Show(rewardPanel, false);
    Show(dailyBonusPanel, true);
    for (const auto& panel : dailyBonusPanels)
        if (panel) panel->ResetState();
    // Claim button and close button exclude each other: while a reward is due, the claim button
    // takes the place of closeButton.
    Show(claimButton, isRewardAvailable);
    Show(closeButton, !isRewardAvailable);
    // The last entry is the current day's reward, kept for the reward page. An empty list gives
    // zero coins, so that page would read "x0".
    lastReward = rewards.empty() ? RewardContainer{RewardType::Coins, 0} : rewards.back();
    // Stops at the shorter of the two lists, so surplus rewards or panels do no harm.
    for (size_t i = 0; i < rewards.size() && i < dailyBonusPanels.size(); ++i) {
        DailyBonusPanel* panel = dailyBonusPanels[i].Get();
        if (!panel) continue;
        const engine::Sprite* sprite = sprites ? sprites->GetSpriteByType(rewards[i].rewardType) : nullptr;
        panel->Initialize(sprite, RewardLabel(rewards[i]));
        // With three rewards and one due, panels 0 and 1 show takenImage, panel 2 shows its label
        // as claimable, and later panels stay reset. With none due, panel 2 shows takenImage as
        // well.
        panel->SetAvailable(i + 1 == rewards.size() && isRewardAvailable);
    }
}

// Reads lastReward and spritesDatabase, so ProceedRewards must have run before. It only displays;
// the granting is done by the mediator's OnClaimClicked.
void DailyBonusPopupView::HandleRewardClaimedAnim() {
    if (rewardImage)
        rewardImage->SetSprite(spritesDatabase ? spritesDatabase->GetSpriteByType(lastReward.rewardType) : nullptr);
    if (rewardTmp) rewardTmp->SetText(RewardLabel(lastReward));
    PlaySound("jingle_reward");
    Show(rewardPanel, true);
    Show(dailyBonusPanel, false);
}

// The mediator base calls this after waiting out the close animation, so the reward page stays
// visible while the popup closes.
void DailyBonusPopupView::OnCloseAnimationFinished() {
    BaseView::OnCloseAnimationFinished();
    Show(rewardPanel, false);
}

void DailyBonusPopupView::SetUserData(const UserData& record) {
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

// The mediator.

void DailyBonusPopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(rewardsProvider);
    in(userNetHandler);
    in(dailyBonusService);
    in(userService);
    in(analyticsService);
}

// Runs as part of the load, which the base does not repeat once it has succeeded, so each event
// gets one listener. The profile listener stays while the popup is hidden and keeps the balances
// current.
void DailyBonusPopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, true);
    // Hidden until the base's ShowReady activates it, since a hide can also be what started the
    // load.
    viewInstance->SetActive(false);
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* record) { OnUpdateProfile(record); });
    viewInstance->ClaimClicked.Add(this, [this] { OnClaimClicked(); });
    viewInstance->CloseClicked.Add(this, [this] { Hide({}); });
}

void DailyBonusPopupMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    // The rewards first: below the bonus's level and for a broken streak they reset the record that availability
    // is then judged on.
    const std::vector<RewardContainer> rewards =
        dailyBonusService ? dailyBonusService->GetRewards() : std::vector<RewardContainer>{};
    const bool available = dailyBonusService && dailyBonusService->IsRewardAvailable();
    StaticData* data = dataService ? dataService->StaticData() : nullptr;
    viewInstance->ProceedRewards(data ? data->RewardSpritesDatabase() : nullptr, rewards, available);
    if (UserData* record = userService ? userService->CurrentUser() : nullptr) viewInstance->SetUserData(*record);
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) lobby->OnViewShowed();
}

void DailyBonusPopupMediator::HideReady() {
    // The base only starts the close routine and returns, so the lobby gets its interface back
    // while the popup is still closing.
    UIMediatorBase::HideReady();
    if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr) lobby->OnShowUI(true);
}

void DailyBonusPopupMediator::OnUpdateProfile(UserData* record) {
    // The event may bring a null record; the balances shown then stay as they are.
    if (record && viewInstance) viewInstance->SetUserData(*record);
}

void DailyBonusPopupMediator::OnClaimClicked() {
    // Only a reward that is due is granted: the claim stores the claim time, after which nothing is due until
    // the next day, however often the press arrives.
    if (!dailyBonusService || !dailyBonusService->IsRewardAvailable()) return;
    const std::vector<RewardContainer> rewards = dailyBonusService->GetRewards();
    if (rewards.empty()) return;
    // The list ends with the current day, so its length is the day number: three entries mean day
    // 3, and only the third is granted, not the earlier ones again.
    const int day = static_cast<int>(rewards.size());
    if (rewardsProvider) rewardsProvider->ReceiveReward(rewards.back().rewardType, rewards.back().count);
    if (userNetHandler) userNetHandler->SaveLastTimeRewardGotten(day, nullptr);
    if (analyticsService) analyticsService->HandleDailyReward(day);
}
