/*
 * Takes the free daily item from the shop's tile to the grant. The tile's five-argument Setup
 * keeps the services, then hides the tile or makes sure the player's record holds an item index,
 * and the plain Setup draws that item. A press opens the popup, whose mediator reads the item
 * again through the same record index and hands it to the view. The view turns presses into
 * events, and both the plain and the doubled claim end in Grant, which gives the reward, passes on
 * the claim time and hides the popup.
 */
#include "game/ui/popups/DailyFreeIap.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "platform/preferences/Preferences.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/EconomyEnums.h"
#include "game/economy/RewardsProvider.h"
#include "game/player/AdsManager.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/ui/framework/IUIService.h"
#include "platform/social/Social.h"

// Infinite lives are counted in seconds here, and the division drops what is left of a minute:
// 3600 gives "60m", 90 gives "1m" and 45 gives "0m".
std::string FreeItemCountText(const RewardContainer& item) {
    if (item.rewardType == RewardType::InfinityLive) return std::to_string(item.count / 60) + "m";
    return std::to_string(item.count);
}

// Zero doubles as the answer for "no choice", so entry 0 cannot itself be a choice. In a list of 4
// the stored indexes 1 to 3 are kept, while 0, 4 or a negative value give 0. For a list that is
// not empty the result is a valid position, so callers may index with it directly.
int ChosenFreeItemIndex(const UserData& record, int count) {
    const int index = record.LastFreeIapIndex;
    return index >= 1 && index < count ? index : 0;
}

namespace {

// A value the enum's table has no name for is logged as its number instead of following a null
// pointer.
std::string KindName(RewardType type) {
    const std::string* name = engine::EnumTraits<RewardType>::Info().NameOf(static_cast<int>(type));
    return name ? *name : std::to_string(static_cast<int>(type));
}

void LogItem(platform::SocialClient* social, const char* event, RewardType type, int count) {
    if (!social) return;
    social->LogAppEvent(event, 1, {{"Reward", KindName(type)}, {"Reward_Value", std::to_string(count)}});
}

}  // namespace

// The shop's tile.

TILVARO_DEFINE_TYPE(DailyFreeIAP)
void DailyFreeIAP::Describe(engine::TypeBuilder<DailyFreeIAP>& t) {
    t.Field("buyBtn", &DailyFreeIAP::buyBtn)
        .Field("mainRewardImage", &DailyFreeIAP::mainRewardImage)
        .Field("mainRewardCountTmp", &DailyFreeIAP::mainRewardCountTmp)
        .Operation("HandleBuy", &DailyFreeIAP::HandleBuy);
}

void DailyFreeIAP::Setup(IUserService* users, RewardsProvider* rewards, const RewardSpritesDatabase* sprites,
                         IUserNetHandler* writer, IUIService* ui) {
    // The services are stored before anything can return, since the plain Setup and HandleBuy work
    // from these fields.
    userService = users;
    rewardsProvider = rewards;
    rewardSpritesDatabase = sprites;
    userNetHandler = writer;
    uiService = ui;
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    const std::vector<RewardContainer> items =
        rewardsProvider ? rewardsProvider->GetFreeDailyStoreReward() : std::vector<RewardContainer>{};
    const int count = static_cast<int>(items.size());
    // Midnight at the start of the current UTC day. A claim at 23:50 UTC lies before the next
    // midnight, so a Setup twenty minutes later offers the item again; a claim at exactly 00:00
    // already counts for the new day. A list with a single entry offers nothing, because entry 0
    // is not a choice.
    const engine::DateTime today = engine::DateTime::UtcNow().Date();
    // Claimed in this UTC day already, or nothing to offer: no tile. Otherwise the tile shows, also when an
    // earlier show of the shop hid it.
    if (!record || count < 2 || record->LastFreeIapClaimed.ToUniversal() >= today) {
        GetEntity().SetActive(false);
        return;
    }
    if (ChosenFreeItemIndex(*record, count) == 0) {
        // Neither the first nor the last entry; with two entries the second.
        const int index = count > 2 ? engine::Random::Rules().Range(1, count - 1) : 1;
        // Written to the local record as well as sent on, because the plain Setup below reads the
        // index back from the record. The last claim time goes along unchanged, so choosing an
        // item does not count as a claim.
        record->LastFreeIapIndex = index;
        if (userNetHandler) userNetHandler->SetDailyFreeIap(index, record->LastFreeIapClaimed);
    }
    GetEntity().SetActive(true);
    Setup();
    // The same tile is set up again at later shows, so the flag keeps the press handler from being
    // added each time.
    if (buyBtn && !wired_) {
        buyBtn->onClick.Add(this, [this] { HandleBuy(); });
        wired_ = true;
    }
}

// Needs the services stored by the other Setup. A missing record or an empty list leaves the
// tile's picture and count as they were.
void DailyFreeIAP::Setup() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    const std::vector<RewardContainer> items =
        rewardsProvider ? rewardsProvider->GetFreeDailyStoreReward() : std::vector<RewardContainer>{};
    if (!record || items.empty()) return;
    rewardContainer = items[static_cast<size_t>(ChosenFreeItemIndex(*record, static_cast<int>(items.size())))];
    if (mainRewardImage)
        mainRewardImage->SetSprite(
            rewardSpritesDatabase ? rewardSpritesDatabase->GetSpriteByType(rewardContainer.rewardType) : nullptr);
    if (mainRewardCountTmp) mainRewardCountTmp->SetText(FreeItemCountText(rewardContainer));
}

// The tile goes away on the press, not on the claim. Closing the popup without claiming leaves the
// claim time alone, so the next full Setup can bring the tile back.
void DailyFreeIAP::HandleBuy() {
    if (uiService) uiService->ShowPopup<DailyFreeIapMediator>();
    GetEntity().SetActive(false);
}

// The popup.

TILVARO_DEFINE_TYPE(DailyFreeIAPView)
void DailyFreeIAPView::Describe(engine::TypeBuilder<DailyFreeIAPView>& t) {
    t.Field("valueText", &DailyFreeIAPView::valueText)
        .Field("rewardImage", &DailyFreeIAPView::rewardImage)
        .Field("doubleRewardButton", &DailyFreeIAPView::doubleRewardButton)
        .Operation("ClaimReward", &DailyFreeIAPView::ClaimReward)
        .Operation("ClaimBonusReward", &DailyFreeIAPView::ClaimBonusReward);
}

void DailyFreeIAPView::Setup(const RewardContainer& item, const RewardSpritesDatabase* sprites, bool offerAd,
                             platform::SocialClient* socialClient) {
    // Kept so that ClaimReward can log the item later, long after the mediator's call has
    // returned.
    rewardContainer = item;
    social = socialClient;
    if (valueText) valueText->SetText(FreeItemCountText(item));
    if (rewardImage) rewardImage->SetSprite(sprites ? sprites->GetSpriteByType(item.rewardType) : nullptr);
    if (doubleRewardButton) doubleRewardButton->GetEntity().SetActive(offerAd);
}

// Logs before raising the event, because OnClaim leads to Grant, which hides the popup. A bonus
// press is not logged here: ReceiveBonus does that with the doubled count.
void DailyFreeIAPView::ClaimReward() {
    LogItem(social, "Daily_Free_IAP_Claimed", rewardContainer.rewardType, rewardContainer.count);
    OnClaim.Raise();
}

void DailyFreeIAPView::ClaimBonusReward() { OnClaimBonus.Raise(); }

void DailyFreeIapMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userNetHandler);
    in(userService);
    in(rewardsProvider);
    in(firestoreService);
    in(adsManager);
    in(social);
}

// Looks the item up afresh through the record's index, so the popup shows the same entry as the
// tile. Without a record or a list, rewardContainer keeps the value it had.
void DailyFreeIapMediator::HandleLoadedAsset(engine::Template* pref) {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    const std::vector<RewardContainer> items =
        rewardsProvider ? rewardsProvider->GetFreeDailyStoreReward() : std::vector<RewardContainer>{};
    if (record && !items.empty())
        rewardContainer = items[static_cast<size_t>(ChosenFreeItemIndex(*record, static_cast<int>(items.size())))];
    CreateViewAsset(pref, false);
    // Inactive until ShowReady, so the view is filled and its events are connected before the
    // player sees it.
    viewInstance->SetActive(false);
    StaticData* data = dataService ? dataService->StaticData() : nullptr;
    viewInstance->Setup(rewardContainer, data ? data->RewardSpritesDatabase() : nullptr,
                        adsManager && adsManager->CheckRewardedAd(GamePlaceAds::FreeDailyIap), social);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClick(); });
    viewInstance->OnClaim.Add(this, [this] { HandleClaim(); });
    viewInstance->OnClaimBonus.Add(this, [this] { OnAdsRewardButtonClicked(); });
}

void DailyFreeIapMediator::ShowReady() { viewInstance->SetActive(true); }
void DailyFreeIapMediator::HideReady() { viewInstance->SetActive(false); }

// The kind comes from rewardContainer and the count from the caller, so both claims share one
// path. The index is sent back unchanged with the new time, so the player keeps the same item on
// later days while the index stays in range.
void DailyFreeIapMediator::Grant(int count) {
    if (rewardsProvider) rewardsProvider->ReceiveReward(rewardContainer.rewardType, count);
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (record && userNetHandler && firestoreService)
        userNetHandler->SetDailyFreeIap(record->LastFreeIapIndex, firestoreService->GetLocalTime());
    Hide({});
}

void DailyFreeIapMediator::HandleClaim() { Grant(rewardContainer.count); }

void DailyFreeIapMediator::OnAdsRewardButtonClicked() {
    if (adsManager) adsManager->ShowRewardedAd(GamePlaceAds::FreeDailyIap);
    ReceiveBonus();
}

// The log and the grant use the same doubled count: an item of 50 is logged and given as 100.
void DailyFreeIapMediator::ReceiveBonus() {
    LogItem(social, "Daily_Free_IAP_Bonus", rewardContainer.rewardType, rewardContainer.count * 2);
    Grant(rewardContainer.count * 2);
}
