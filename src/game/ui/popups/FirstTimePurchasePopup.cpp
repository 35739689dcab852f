/*
 * Runs an offer popup whose pack is picked by the player's FirstTimePurchaseCount. The mediator's
 * ShowReady hands that count to the view, which builds prices and reward items at once if the
 * store knows the product, or after a wait if it does not. The view's two presses come back as
 * events: both postpone the next offer, and a buy also goes on to the store service. The store
 * answers later through OnPurchaseComplete, matched there against the `purchase` kept at the
 * press. The view must be loaded before a pack can be looked up, because the list of packs lives
 * in it.
 */
#include "game/ui/popups/FirstTimePurchasePopup.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/economy/EconomyConfigs.h"
#include "game/player/IIAPService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/player/PurchasesEnum.h"
#include "game/player/UserData.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/ShopScreen.h"
#include "game/world/CameraFocus.h"
#include "platform/social/Social.h"
#include "platform/store/Purchasing.h"

#include <algorithm>

namespace {
constexpr int kFirstOfferLevel = 15;
constexpr int kLevelsBetweenOffers = 10;
// The first three further rewards go into the upper row, the rest into the lower one.
constexpr int kUpperRowItems = 3;

// Relies on the enum order: any type placed between the two bounds counts as a first-time kind,
// and Build then leaves it off the rows.
bool IsFirstTimeKind(RewardType type) {
    return type >= RewardType::FirstTimePurchase && type <= RewardType::FirstTimePurchase5;
}

void Place(engine::Template* prefab, engine::RectTransform* parent, const engine::Sprite* sprite,
           const std::string& text) {
    // A reward without a template or a row to stand in is skipped, so an incomplete view still
    // shows the rest.
    if (!prefab || !parent) return;
    engine::Entity* made = engine::Runtime::Current().Instantiate(*prefab, &parent->GetEntity());
    if (auto* item = made ? made->GetComponent<PackReward>() : nullptr) item->Initialize(sprite, text);
}
}  // namespace

TILVARO_DEFINE_TYPE(FirstTimePurchaseButton)
void FirstTimePurchaseButton::Describe(engine::TypeBuilder<FirstTimePurchaseButton>&) {}

TILVARO_DEFINE_TYPE(FirstTimePurchasePopupView)
void FirstTimePurchasePopupView::Describe(engine::TypeBuilder<FirstTimePurchasePopupView>& t) {
    // These names are strings, so renaming a member in C++ does not change the name it is
    // registered under.
    t.Field("priceTmp", &FirstTimePurchasePopupView::priceTmp)
        .Field("mainImage", &FirstTimePurchasePopupView::mainImage)
        .Field("mainItemTransform", &FirstTimePurchasePopupView::mainItemTransform)
        .Field("packRewardPrefab", &FirstTimePurchasePopupView::packRewardPrefab)
        .Field("itemsTransform", &FirstTimePurchasePopupView::itemsTransform)
        .Field("itemsTransformLower", &FirstTimePurchasePopupView::itemsTransformLower)
        .Field("FTPButton", &FirstTimePurchasePopupView::FTPButton)
        .Field("iaps", &FirstTimePurchasePopupView::iaps)
        .Operation("BuyButtonPressed", &FirstTimePurchasePopupView::BuyButtonPressed)
        .Operation("CloseButtonPressed", &FirstTimePurchasePopupView::CloseButtonPressed);
}

std::optional<Purchases> FirstTimePurchasePopupView::PackAt(int index) const {
    // The index is the number of packs bought. With a list of 3, counts 0 to 2 give a pack and 3
    // gives none, which is how the end of the offer is recognised.
    if (index < 0 || index >= static_cast<int>(iaps.size())) return std::nullopt;
    return iaps[index];
}

void FirstTimePurchasePopupView::InitProduct(IIAPService* iapService, int userIapIndex,
                                             const ShopProductsConfig* config, const RewardSpritesDatabase* sprites) {
    const std::optional<Purchases> pack = PackAt(userIapIndex);
    if (!pack) return;
    // Content built for another pack (one bought meanwhile in the shop) is stale: it is built again.
    if (alreadySetup && cachedStoreIap == pack) return;
    // Forgotten before the new pack is known: while the wait runs, Shown() is empty and a buy
    // press does nothing, so the previous pack cannot be bought by mistake.
    alreadySetup = false;
    cachedStoreIap.reset();
    // A wait still running for an earlier pack would otherwise finish later and build its content
    // over this one.
    building_.Stop();
    if (iapService && iapService->TryGetProduct(*pack))
        Build(iapService, *pack, config, sprites);
    else if (GetEntity().ActiveInHierarchy())
        building_ = StartRoutine(BuildWhenKnown(iapService, *pack, config, sprites));
}

// Waits until the store is initialized, then builds if it knows the pack; otherwise nothing is
// built. A null service ends the wait at once. The config and sprite pointers are kept across the
// wait, so both must outlive it.
engine::Routine FirstTimePurchasePopupView::BuildWhenKnown(IIAPService* iapService, Purchases pack,
                                                           const ShopProductsConfig* config,
                                                           const RewardSpritesDatabase* sprites) {
    co_await engine::Until([iapService] { return !iapService || iapService->IsInitialized(); });
    if (iapService && iapService->TryGetProduct(pack)) Build(iapService, pack, config, sprites);
}

// Both callers have already found the pack through `iapService`, so the service is not null here.
// Old items go before new ones are placed, since the same parents are filled again.
void FirstTimePurchasePopupView::Build(IIAPService* iapService, Purchases pack, const ShopProductsConfig* config,
                                       const RewardSpritesDatabase* sprites) {
    if (priceTmp) priceTmp->SetText("-");
    DestroyChildren();
    alreadySetup = true;
    if (const platform::StoreProduct* product = iapService->TryGetProduct(pack); product && priceTmp)
        priceTmp->SetText(product->localizedPriceString);
    // From here on the pack counts as shown and can be bought.
    cachedStoreIap = pack;
    if (!config) return;
    const ShopProductsConfig::Product product = config->GetProductByType(PurchasesNamesExtension::GetId(pack));
    if (mainImage && product.firstTimePurchasePopupImage) mainImage->sprite = product.firstTimePurchasePopupImage;
    auto sprite = [sprites](RewardType type) { return sprites ? sprites->GetSpriteByType(type) : nullptr; };
    // The main reward is always written as a plain multiple, a count of 3 as "x3"; the further
    // ones get their text from PackRewardText.
    Place(packRewardPrefab, mainItemTransform.Get(), sprite(product.mainReward.rewardType),
          "x" + std::to_string(product.mainReward.count));
    // Counts only rewards that are placed, so a skipped one takes no slot. Of five rewards with
    // the second a first-time kind, four are placed: three in the upper row and the last in the
    // lower.
    int placed = 0;
    for (const ShopProductsConfig::Reward& reward : product.additionalRewards) {
        if (IsFirstTimeKind(reward.rewardType)) continue;
        engine::RectTransform* row = placed < kUpperRowItems ? itemsTransform.Get() : itemsTransformLower.Get();
        Place(packRewardPrefab, row, sprite(reward.rewardType), PackRewardText(reward.rewardType, reward.count));
        ++placed;
    }
}

void FirstTimePurchasePopupView::DestroyChildren() {
    for (engine::RectTransform* parent : {mainItemTransform.Get(), itemsTransform.Get(), itemsTransformLower.Get()}) {
        if (!parent) continue;
        // Walks a copy of the list, because destroying a child changes the children of the parent.
        std::vector<engine::Entity*> children = parent->GetEntity().Children();
        for (engine::Entity* child : children) engine::Runtime::Current().DestroyImmediate(child);
    }
}

void FirstTimePurchasePopupView::DestroyUIElements() {
    if (FTPButton) engine::Runtime::Current().Destroy(FTPButton.Get());
}

void FirstTimePurchasePopupView::BuyButtonPressed() {
    // Nothing on show yet (the store has not told the price): nothing to buy.
    if (!cachedStoreIap) return;
    // Makes the next InitProduct build again even for the same pack, so its price is read afresh.
    alreadySetup = false;
    if (social) social->LogAppEvent("First_Time_Purchase_Pressed", 1);
    OnBuyPressed.Raise(*cachedStoreIap);
}

// Unlike buying, closing works with no content built, so the player can leave while the store is
// still silent.
void FirstTimePurchasePopupView::CloseButtonPressed() {
    alreadySetup = false;
    if (social) social->LogAppEvent("First_Time_Purchase_Closed", 0);
    OnClosePressed.Raise();
}

void FirstTimePurchasePopupMediator::Inject(Injection& in) {
    UIMediatorBase::Inject(in);
    in(userService);
    in(userNetHandler);
    in(iapService);
    in(social);
}

// With nothing set before, last level 3 gives 13, raised to 15, and last level 12 gives 22. A
// stored 40 stays 40 after level 20, where the sum is only 30.
int FirstTimePurchasePopupMediator::PostponedLevel(int current, int lastLevel) {
    return std::max(current, std::max(lastLevel + kLevelsBetweenOffers, kFirstOfferLevel));
}

std::optional<Purchases> FirstTimePurchasePopupMediator::PackOnOffer() const {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || !viewInstance) return std::nullopt;
    return viewInstance->PackAt(record->FirstTimePurchaseCount);
}

engine::Task<> FirstTimePurchasePopupMediator::Show(std::any args) {
    // Awaited first, because PackOnOffer finds no pack while there is no view to ask.
    co_await UIMediatorBase::Show(std::move(args));
    if (PackOnOffer()) co_return;
    // Every pack is bought: the popup closes at once and the world takes presses again.
    if (status == MediatorStatusType::Showed) co_await Hide({});
    CameraFocus::CanInteract = true;
}

void FirstTimePurchasePopupMediator::HandleLoadedAsset(engine::Template* pref) {
    CreateViewAsset(pref, false);
    viewInstance->InitView(social);
    viewInstance->OnBuyPressed.Add(this, [this](Purchases iap) { BuyPressed(iap); });
    viewInstance->OnClosePressed.Add(this, [this] { ClosePressed(); });
    viewInstance->SetActive(false);
    if (iapService)
        iapService->OnPurchaseComplete().Add(
            this, [this](const platform::StoreProduct& product) { DisableFirstTimePurchase(product); });
}

// Without a record or a pack the view stays inactive; Show then closes the popup.
void FirstTimePurchasePopupMediator::ShowReady() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || !viewInstance->PackAt(record->FirstTimePurchaseCount)) return;
    // Must come before InitProduct, which starts its wait for the store only on an active view.
    viewInstance->SetActive(true);
    viewInstance->GetEntity().SetAsLastSibling();
    const StaticData* data = dataService ? dataService->StaticData() : nullptr;
    viewInstance->InitProduct(iapService, record->FirstTimePurchaseCount, data ? data->ShopProductsConfig() : nullptr,
                              data ? data->RewardSpritesDatabase() : nullptr);
    GameScreenView::showFirstTimePurchaseMedallion = true;
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->HideVanButtons();
}

void FirstTimePurchasePopupMediator::HideReady() {
    viewInstance->SetActive(false);
    if (GameScreenView* lobby = GameScreenView::instance.Get()) lobby->RedrawButtons();
}

// Shared by buying and closing, so either one moves the offer's level on.
void FirstTimePurchasePopupMediator::Postpone() {
    UserData* record = userService ? userService->CurrentUser() : nullptr;
    if (!record || !userNetHandler) return;
    userNetHandler->SetShowFirstTimePurchaseAtLevel(
        PostponedLevel(record->ShowFirstTimePurchaseAtLevel, record->LastMatch2Level));
}

void FirstTimePurchasePopupMediator::BuyPressed(Purchases iap) {
    FTP_Product = iapService ? iapService->TryGetProduct(iap) : nullptr;
    Postpone();
    if (iapService) {
        // Drops the listener added at loading, whose work the new one includes. Without this, each
        // further press would add another listener and every completion would be handled several
        // times.
        iapService->OnPurchaseComplete().Remove(this);
        iapService->OnPurchaseComplete().Add(this, [this](const platform::StoreProduct& product) {
            DisableFirstTimePurchase(product);
            PurchaseComplete(product);
        });
    }
    // Set before the store is asked, so that a completion arriving during that call already finds
    // the pack to compare with.
    purchase = iap;
    HandleBuyClick(iap);
    Hide({});
    CameraFocus::CanInteract = true;
}

void FirstTimePurchasePopupMediator::HandleBuyClick(Purchases iap) {
    if (soundBase) soundBase->PlayOneShot("clickUI");
    if (iapService) iapService->BuyProduct(iap);
}

void FirstTimePurchasePopupMediator::ClosePressed() {
    Postpone();
    CameraFocus::CanInteract = true;
    GameScreenView::showFirstTimePurchaseMedallion = true;
    Hide({});
}

void FirstTimePurchasePopupMediator::PurchaseComplete(const platform::StoreProduct& product) {
    // Only the pack this popup's press asked for, and only once.
    if (!purchase || product.id != PurchasesNamesExtension::GetId(*purchase)) return;
    purchase.reset();
    if (!userNetHandler) return;
    userNetHandler->SetReceipts(product.id);
    userNetHandler->SetIsUserSpender(true);
}

void FirstTimePurchasePopupMediator::DisableFirstTimePurchase(const platform::StoreProduct&) {
    GameScreenView::showFirstTimePurchaseMedallion = false;
}

// The listeners capture this mediator, so they have to be gone before it is.
void FirstTimePurchasePopupMediator::Dispose() {
    if (iapService) iapService->OnPurchaseComplete().Remove(this);
}
