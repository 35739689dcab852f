/*
 * Fills the shop window, takes its buy presses and leads back to where it was opened from. The
 * mediator subscribes to profile, lives, close and offline events when the view is made;
 * HandleArgs stores the origin, ShowReady refreshes the view, and HideReady uses the origin to
 * choose the way back. InitIaps hands services and configs through the view to the tiles, on show
 * and again when a purchase completes. A tile fills its texts at once, gets its price from a
 * routine that waits for the store, and records a purchase only after its own buy press.
 */
#include "game/ui/screens/ShopScreen.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyEnums.h"
#include "game/economy/ILivesTimer.h"
#include "game/economy/RewardsProvider.h"
#include "game/framework/IInternetController.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IIAPService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/InAppPurchaseService.h"
#include "game/player/PurchasesEnum.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LifeTimer.h"
#include "game/ui/popups/DailyFreeIap.h"
#include "game/ui/screens/GameScreen.h"
#include "platform/preferences/Preferences.h"
#include "platform/store/Purchasing.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

// The numbers repeat those of the enum in the header, so a value added or renumbered there has to
// be changed here as well.
TILVARO_ENUM(ShopOpenFrom, "ShopOpenFrom", {"Lobby", 0}, {"Prelevel", 1}, {"BuyBooster", 2}, {"Settings", 3},
             {"FishingStore", 4}, {"None", 5}, {"Delivery", 6}, {"PiggyBank", 7}, {"VIP", 8});

namespace {

// The first-time-purchase packs in the order they are offered, one for each count of packs bought.
constexpr Purchases kFirstTimePacks[] = {Purchases::FirstTimePurchasePack, Purchases::FirstTimePurchasePack_2,
                                         Purchases::FirstTimePurchasePack_3, Purchases::FirstTimePurchasePack_4};

// A range test: it relies on the first-time kinds standing together in RewardType, from
// FirstTimePurchase to FirstTimePurchase5. A value placed between them would count as one of them,
// and IAPComponentLarge would leave it out of its rows.
bool IsFirstTimeKind(RewardType type) {
    return type >= RewardType::FirstTimePurchase && type <= RewardType::FirstTimePurchase5;
}

// The store id of a purchase. One that has no id gives an empty string, so the lookup's
// out_of_range does not escape into the filling of a tile.
std::string Id(Purchases purchase) {
    try {
        return PurchasesNamesExtension::GetId(purchase);
    } catch (const std::out_of_range&) {
        return {};
    }
}

// Formats the time left as HH:MM:SS. Fractions are cut off and a negative time counts as zero:
// 3725.8 gives "01:02:05" and -3 gives "00:00:00".
std::string InfiniteLivesText(float seconds) {
    const long total = std::max(0L, static_cast<long>(seconds));
    return fmt::format("{:02}:{:02}:{:02}", total / 3600 % 24, total / 60 % 60, total % 60);
}

// The lobby's view, or null when there is no UI service, no lobby window or no view made for it
// yet; callers have to check.
GameScreenView* Lobby(IUIService* ui) {
    GameScreenMediator* lobby = ui ? ui->TryToGetWindow<GameScreenMediator>() : nullptr;
    return lobby ? lobby->ViewInstance() : nullptr;
}

}  // namespace

// The count of InfinityLive is in seconds and the division drops the rest: 3600 gives "60m", 90
// gives "1m". For other rewards a count of 3 gives "x3".
std::string PackRewardText(RewardType rewardType, int count) {
    if (rewardType == RewardType::InfinityLive) return fmt::format("{0}m", count / 60);
    return fmt::format("x{0}", count);
}

TILVARO_DEFINE_TYPE(PackReward)
void PackReward::Describe(engine::TypeBuilder<PackReward>& t) {
    t.Field("image", &PackReward::image).Field("tmp", &PackReward::tmp);
}

void PackReward::Initialize(const engine::Sprite* sprite, const std::string& text) {
    if (image) image->sprite = sprite;
    if (tmp) tmp->SetText(text);
}

TILVARO_DEFINE_TYPE(IAPComponent)
void IAPComponent::Describe(engine::TypeBuilder<IAPComponent>& t) {
    t.Field("title", &IAPComponent::title)
        .Field("iap", &IAPComponent::iap)
        .Field("buyBtn", &IAPComponent::buyBtn)
        .Field("priceTmp", &IAPComponent::priceTmp)
        .Field("mainRewardImage", &IAPComponent::mainRewardImage)
        .Field("mainRewardCountTmp", &IAPComponent::mainRewardCountTmp)
        .Field("packIcon", &IAPComponent::packIcon)
        .Operation("HandleBuyClick", &IAPComponent::HandleBuyClick);
}

void IAPComponent::Start() {
    if (buyBtn) buyBtn->onClick.Add(this, &IAPComponent::HandleBuyClick);
}

// The completion handler goes with the tile by itself: the purchase service may be gone first.
void IAPComponent::OnDestroy() {
    if (buyBtn) buyBtn->onClick.Remove(this, &IAPComponent::HandleBuyClick);
}

// Maps the count of packs bought to the next pack on offer: 0 gives FirstTimePurchasePack, 3 gives
// FirstTimePurchasePack_4, and 4 or a negative count gives None. None is not in the table, so it
// matches no first-time tile and all of them stay hidden.
Purchases IAPComponent::FirstTimePackAt(int count) {
    if (count < 0 || count >= static_cast<int>(std::size(kFirstTimePacks))) return Purchases::None;
    return kFirstTimePacks[count];
}

bool IAPComponent::IsFirstTimePack(Purchases purchase) {
    return std::find(std::begin(kFirstTimePacks), std::end(kFirstTimePacks), purchase) != std::end(kFirstTimePacks);
}

// Safe to call again on a filled tile: InitIaps does so on each show and after a purchase. It
// leaves awaitingCompletion_ alone, so a refill that runs before PurchaseComplete does not lose
// the pending press.
void IAPComponent::InitProduct(IIAPService* purchases, const RewardSpritesDatabase* sprites,
                               const ShopProductsConfig* config, const engine::Template* packReward,
                               IUserService* users) {
    if (IsFirstTimePack(iap)) {
        UserData* record = users ? users->CurrentUser() : nullptr;
        // With a count of 1 only the tile of FirstTimePurchasePack_2 is shown; without a user
        // record none is. A hidden tile returns before it takes its services, so one never shown
        // yet has no iapService and starts no price routine when enabled.
        const bool shown = record && FirstTimePackAt(record->FirstTimePurchaseCount) == iap;
        GetEntity().SetActive(shown);
        if (!shown) return;
    }
    iapService = purchases;
    userService = users;
    // The dash marks a price not yet fetched, and OnEnable compares against this very text.
    // Resetting it on a refill also makes a tile that is hidden now fetch its price anew once it
    // shows.
    if (priceTmp) priceTmp->SetText("-");
    if (config) {
        const ShopProductsConfig::Product product = config->GetProductByType(Id(iap));
        // First-time packs take only a picture from the config and the other tiles only a title;
        // where the config has neither, what the tile already shows stays.
        if (IsFirstTimePack(iap)) {
            if (packIcon && product.firstTimePurchaseImage) packIcon->sprite = product.firstTimePurchaseImage;
        } else if (title && !product.title.empty()) {
            title->SetText(product.title);
        }
        InitRewards(product, sprites, packReward);
    }
    StartPrice();
}

void IAPComponent::OnEnable() {
    // A tile filled while hidden (the full list) takes its price once it shows.
    if (iapService && priceTmp && priceTmp->GetText() == "-") StartPrice();
}

// Stops the earlier wait first, so a refill never leaves two routines writing the same label. In
// an inactive hierarchy nothing is started: the dash stays and OnEnable calls this again.
void IAPComponent::StartPrice() {
    priceRoutine_.Stop();
    if (GetEntity().ActiveInHierarchy()) priceRoutine_ = StartRoutine(ShowPrice());
}

// Waits over frames until the store is initialized, then writes the localized price. A product the
// store does not know keeps its dash.
engine::Routine IAPComponent::ShowPrice() {
    co_await engine::Until([this] { return !iapService || iapService->IsInitialized(); });
    if (!iapService) co_return;
    if (const platform::StoreProduct* product = iapService->TryGetProduct(iap); product && priceTmp)
        priceTmp->SetText(product->localizedPriceString);
    // adsRemoved is read after the wait, so a value set meanwhile by InitIAPComponents is the one
    // used.
    if (iap == Purchases::NoAds && buyBtn) buyBtn->interactable = !adsRemoved;
}

void IAPComponent::InitRewards(const ShopProductsConfig::Product& product, const RewardSpritesDatabase*,
                               const engine::Template*) {
    // Removing the advertisements has no amount to show, so the count label is left as it is.
    if (product.mainReward.rewardType == RewardType::NoAds) return;
    if (mainRewardCountTmp) mainRewardCountTmp->SetText(fmt::format("{0}", product.mainReward.count));
}

void IAPComponent::HandleBuyClick() {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
    if (!iapService) return;
    // Removing first keeps one handler per tile however often it is pressed; otherwise each press
    // would add another.
    iapService->OnPurchaseComplete().Remove(this);
    iapService->OnPurchaseComplete().Add(this, [this](const platform::StoreProduct& p) { PurchaseComplete(p); });
    // Set before the purchase starts, so a completion raised from within BuyProduct is still
    // accepted by PurchaseComplete.
    awaitingCompletion_ = true;
    iapService->BuyProduct(iap);
}

void IAPComponent::PurchaseComplete(const platform::StoreProduct& product) {
    // Another product's completion, or this one's handed over again, is not this press's purchase.
    if (!awaitingCompletion_ || product.id != Id(iap)) return;
    awaitingCompletion_ = false;
    // Written, not only set in memory: the next delivery of the record would take it away again.
    if (!userNetHandler) return;
    userNetHandler->SetReceipts(Id(iap));
    userNetHandler->SetIsUserSpender(true);
}

TILVARO_DEFINE_TYPE(IAPComponentLarge)
void IAPComponentLarge::Describe(engine::TypeBuilder<IAPComponentLarge>& t) {
    t.Field("additionalRewardsContentRows", &IAPComponentLarge::additionalRewardsContentRows);
}

// Rebuilds the rows from nothing on each call, since a tile is filled again on every show. Old
// items are destroyed first; without that the rewards would pile up.
void IAPComponentLarge::InitRewards(const ShopProductsConfig::Product& product, const RewardSpritesDatabase* sprites,
                                    const engine::Template* packReward) {
    IAPComponent::InitRewards(product, sprites, packReward);
    nextRowIndex = 0;
    for (auto& row : additionalRewardsContentRows) {
        if (!row) continue;
        // The children are held in a list of their own, so destroying them does not disturb the
        // loop.
        std::vector<engine::Entity*> made = row->GetEntity().Children();
        for (engine::Entity* child : made) engine::Runtime::Current().DestroyImmediate(child);
    }
    if (!packReward) return;
    int inRow = 0;
    for (const ShopProductsConfig::Reward& reward : product.additionalRewards) {
        if (IsFirstTimeKind(reward.rewardType)) continue;
        // More rewards than the rows hold go into the last row.
        const int last = static_cast<int>(additionalRewardsContentRows.size()) - 1;
        if (last < 0) return;
        // With two rows and five rewards, the first two go to row 0 and the next two to row 1;
        // nextRowIndex is then 2, and the clamp puts the fifth into row 1.
        auto& row = additionalRewardsContentRows[std::min(nextRowIndex, last)];
        if (!row) continue;
        engine::Entity* made = engine::Runtime::Current().Instantiate(*packReward, &row->GetEntity());
        if (auto* item = made ? made->GetComponent<PackReward>() : nullptr)
            item->Initialize(sprites ? sprites->GetSpriteByType(reward.rewardType) : nullptr,
                             PackRewardText(reward.rewardType, reward.count));
        if (++inRow == MAX_ROW_COUNT) {
            ++nextRowIndex;
            inRow = 0;
        }
    }
}

TILVARO_DEFINE_TYPE(ShopScreenView)
void ShopScreenView::Describe(engine::TypeBuilder<ShopScreenView>& t) {
    t.Field("previewShopContainer", &ShopScreenView::previewShopContainer)
        .Field("fullShopContainer", &ShopScreenView::fullShopContainer)
        .Field("showMoreButton", &ShopScreenView::showMoreButton)
        .Field("heartContainerView", &ShopScreenView::heartContainerView)
        .Field("coinsContainerView", &ShopScreenView::coinsContainerView)
        .Field("crystalsContainerView", &ShopScreenView::crystalsContainerView)
        .Field("iapComponents", &ShopScreenView::iapComponents)
        .Field("packReward", &ShopScreenView::packReward)
        .Field("dailyFreeIAP", &ShopScreenView::dailyFreeIAP)
        .Operation("OnShowMoreClicked", &ShopScreenView::OnShowMoreClicked);
}

void ShopScreenView::Awake() {
    BaseView::Awake();
    if (showMoreButton) showMoreButton->onClick.Add(this, &ShopScreenView::OnShowMoreClicked);
    // Looked up once. Without a timer, Update shows the lives with an empty time text.
    lifeTimer = engine::Runtime::Current().FindObjectOfType<LifeTimer>(true);
}

void ShopScreenView::Update() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    // While lives are infinite this leaves the heart counter alone, because SetInfinityLivesTime
    // writes it and would be overwritten on the next frame.
    if ((record && record->InfinityHealth) || !heartContainerView) return;
    GameManager* gm = GameManager::Instance.Get();
    heartContainerView->SetHeartSettings(gm ? gm->GetLife() : 0, lifeTimer ? lifeTimer->value : std::string(), false);
}

void ShopScreenView::OnShowMoreClicked() {
    MoreShopItems(true);
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("clickUI");
}

void ShopScreenView::InitShop() { MoreShopItems(false); }

void ShopScreenView::SetupDailyFreeIAP(IUserService* users, RewardsProvider* rewards,
                                       const RewardSpritesDatabase* sprites, IUserNetHandler* writer, IUIService* ui) {
    if (dailyFreeIAP) dailyFreeIAP->Setup(users, rewards, sprites, writer, ui);
}

// Shows one list and hides the other. Activating the full list enables its tiles, which is when
// those still showing a dash fetch their price.
void ShopScreenView::MoreShopItems(bool value) {
    if (fullShopContainer) fullShopContainer->SetActive(value);
    if (previewShopContainer) previewShopContainer->SetActive(!value);
}

// Reads the container's own flag, not the hierarchy's, so the answer does not depend on whether
// the shop itself is visible.
bool ShopScreenView::ShowsFullList() const { return fullShopContainer && fullShopContainer->ActiveSelf(); }

void ShopScreenView::SetUserData(const UserData& record) {
    if (coinsContainerView) coinsContainerView->SetCoinData(record.Coins);
    if (crystalsContainerView) crystalsContainerView->SetCrystalsData(record.Crystals);
}

void ShopScreenView::SetInfinityLivesTime(float seconds) {
    if (heartContainerView) heartContainerView->SetHeartSettings(0, InfiniteLivesText(seconds), true);
}

void ShopScreenView::InitIAPComponents(IIAPService* purchases, const RewardSpritesDatabase* sprites,
                                       const ShopProductsConfig* config, bool adsRemoved, IUserNetHandler* writer) {
    for (auto& tile : iapComponents) {
        if (!tile) continue;
        // Both are set before InitProduct, which may start the price routine that reads
        // adsRemoved.
        tile->adsRemoved = adsRemoved;
        tile->userNetHandler = writer;
        tile->InitProduct(purchases, sprites, config, packReward, userService);
    }
}

void ShopScreenMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(livesTimer);
    in(iapService);
    in(inAppPurchaseService);
    in(internetController);
    in(rewardsProvider);
    in(userNetHandler);
    in(preferences);
}

// Keeps one callback per origin, the latest replacing the one before. The map is static, so it can
// be filled before the mediator exists. HideReady looks up only FishingStore, Delivery and
// PiggyBank.
void ShopScreenMediator::SetReturn(ShopOpenFrom from, std::function<void()> back) { returns_.Get()[from] = back; }

void ShopScreenMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->SetActive(false);
    viewInstance->CloseClicked.Add(this, [this] { OnCloseClicked(); });
    if (userService) userService->ProfileUpdated().Add(this, [this](UserData* record) { OnProfileUpdated(record); });
    if (livesTimer) livesTimer->InfinityLivesRemain().Add(this, [this](float s) { OnInfinityLivesRemain(s); });
    // Going offline closes the shop, by the same way as its close control.
    if (internetController) internetController->GoesOffline().Add(this, [this] { OnCloseClicked(); });
    // The view passes this service to its tiles, which need the user record to decide which
    // first-time pack to show, so it has to be set before the first InitIaps.
    viewInstance->InitView(userService);
}

// The pointer form of any_cast gives null instead of throwing, so an empty argument or one of
// another type, even a plain int, falls back to Prelevel.
void ShopScreenMediator::HandleArgs(std::any args) {
    if (auto* from = std::any_cast<ShopOpenFrom>(&args))
        openFrom = *from;
    else
        openFrom = ShopOpenFrom::Prelevel;
}

void ShopScreenMediator::ShowReady() {
    UIMediatorBase::ShowReady();
    // Goes back to the short list on every show, before InitIaps, so that tiles in the hidden full
    // list put off their price.
    viewInstance->InitShop();
    if (UserData* record = userService ? userService->CurrentUser() : nullptr) viewInstance->SetUserData(*record);
    ShowLastLivesTime();
    if (GameScreenView* lobby = Lobby(uiService)) lobby->OnHideUI();
    if (soundBase) soundBase->PlayMainSceneMusic();
    if (iapService) {
        // The mediator outlives each showing, so the old handler is removed before a new one is
        // added; otherwise each opening would add one more refill per purchase.
        iapService->OnPurchaseComplete().Remove(this);
        iapService->OnPurchaseComplete().Add(this, [this](const platform::StoreProduct&) { InitIaps(); });
    }
    InitIaps();
    const StaticData* data = dataService ? dataService->StaticData() : nullptr;
    viewInstance->SetupDailyFreeIAP(userService, rewardsProvider, data ? data->RewardSpritesDatabase() : nullptr,
                                    userNetHandler, uiService);
    if (inAppPurchaseService) inAppPurchaseService->IsSomeBought = false;
}

// Missing static data gives null sprites and config, and the tiles then keep their texts and wait
// only for the price. A missing no-ads key counts as 0, advertisements not removed.
void ShopScreenMediator::InitIaps() {
    if (!viewInstance) return;
    const StaticData* data = dataService ? dataService->StaticData() : nullptr;
    viewInstance->InitIAPComponents(
        iapService, data ? data->RewardSpritesDatabase() : nullptr, data ? data->ShopProductsConfig() : nullptr,
        preferences && preferences->GetInt(RewardsProvider::kNoAdsKey, 0) > 0, userNetHandler);
}

// Writes the infinite time at once instead of waiting for the timer's next event. Without infinite
// lives it does nothing, as the view's Update fills the counter.
void ShopScreenMediator::ShowLastLivesTime() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (record && record->InfinityHealth && livesTimer) OnInfinityLivesRemain(livesTimer->InfinityLivesTimeLeft());
}

void ShopScreenMediator::OnProfileUpdated(UserData* record) {
    if (!viewInstance) return;
    if (record) viewInstance->SetUserData(*record);
    ShowLastLivesTime();
}

void ShopScreenMediator::OnInfinityLivesRemain(float seconds) {
    if (viewInstance) viewInstance->SetInfinityLivesTime(seconds);
}

void ShopScreenMediator::HideReady() {
    UIMediatorBase::HideReady();
    switch (openFrom) {
        case ShopOpenFrom::Lobby:
        case ShopOpenFrom::Settings:
            if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr)
                lobby->OnShowUI(true);
            openFrom = ShopOpenFrom::None;
            break;
        case ShopOpenFrom::Prelevel:
        case ShopOpenFrom::BuyBooster:
        case ShopOpenFrom::None: break;  // the popup that opened the shop is still open under it
        case ShopOpenFrom::PiggyBank:
            // The piggy bank needs both steps: the lobby's UI comes back first, then its callback
            // runs below.
            if (auto* lobby = uiService ? uiService->TryToGetWindow<GameScreenMediator>() : nullptr)
                lobby->OnShowUI(true);
            [[fallthrough]];
        case ShopOpenFrom::FishingStore:
        case ShopOpenFrom::Delivery: {
            auto& returns = returns_.Get();
            // An origin with no callback, or an empty one, just closes. openFrom is reset after
            // the call, so OpenFrom() still names the origin while the callback runs.
            if (auto back = returns.find(openFrom); back != returns.end() && back->second) back->second();
            openFrom = ShopOpenFrom::None;
            break;
        }
        case ShopOpenFrom::VIP: openFrom = ShopOpenFrom::None; break;
    }
}
