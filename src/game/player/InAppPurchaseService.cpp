/*
 * Turns the store's callbacks into game events and grants what was bought. Start gives the store
 * the product list and a listener whose entries lead back into the service; BuyProduct only opens
 * a purchase, and its end arrives through that listener. A purchase handed over goes to
 * ProcessPurchase, which raises the completion event at once or queues the id in held_; Update
 * empties that queue once CanGrant holds. IAPHandler listens to the completion event and gives the
 * configured rewards inside the raise, so the store is told a purchase is complete only after its
 * listeners have run.
 */
#include "game/player/InAppPurchaseService.h"

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/RewardsProvider.h"
#include "game/economy/VIPController.h"
#include "game/framework/IDataService.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IFirestoreService.h"
#include "game/player/IUserNetHandler.h"
#include "game/player/IUserService.h"
#include "game/puzzle/level/SoundBase.h"
#include "platform/preferences/Preferences.h"
#include "platform/store/Purchasing.h"

#include <algorithm>
#include <stdexcept>

namespace {
// The order in which the products are registered with the store.
constexpr Purchases kRegistered[] = {
    Purchases::NoAds,
    Purchases::CrystalLow,
    Purchases::CrystalLowMiddle,
    Purchases::CrystalMiddle,
    Purchases::CrystalMiddleHigh,
    Purchases::CrystalHigh,
    Purchases::FirstTimePurchasePack,
    Purchases::FirstTimePurchasePack_2,
    Purchases::FirstTimePurchasePack_3,
    Purchases::FirstTimePurchasePack_4,
    Purchases::FirstTimePurchasePack_5,
    Purchases::BeginnerPack,
    Purchases::StartPack,
    Purchases::ActivePack,
    Purchases::MasterPack,
    Purchases::ProPack,
    Purchases::VanOfGems,
    Purchases::VIPSeasonPass,
};
}  // namespace

TILVARO_DEFINE_TYPE(InAppPurchaseService)
void InAppPurchaseService::Describe(engine::TypeBuilder<InAppPurchaseService>& t) {}

void InAppPurchaseService::Inject(Injection& in) {
    in(store);
    in(userService);
}

// Without a store nothing is registered and initialized_ stays false, so BuyProduct does nothing
// and TryGetProduct answers null.
void InAppPurchaseService::Start() {
    if (!store) return;
    std::vector<platform::ProductDefinition> products;
    // GetId throws for a value without a store id, so a value added to kRegistered also needs its
    // row in the id table, or the start fails here.
    for (Purchases purchase : kRegistered) {
        products.push_back({PurchasesNamesExtension::GetId(purchase), PurchasesNamesExtension::IsConsumable(purchase)
                                                                          ? platform::ProductKind::Consumable
                                                                          : platform::ProductKind::NonConsumable});
    }
    store->SetObfuscatedAccountId(kAccountId);
    // The store keeps the listener and may call it after this component is gone, so each entry
    // tests this reference before using the service.
    engine::Ref<InAppPurchaseService> alive(this);
    platform::StoreListener listener;
    listener.initialized = [alive] {
        if (alive) alive->OnInitialized();
    };
    listener.initializeFailed = [alive](const std::string& reason, const std::string& message) {
        if (alive) alive->OnInitializeFailed(reason, message);
    };
    // With the service gone nobody could grant the goods; Pending leaves the purchase unconfirmed
    // with the store.
    listener.processPurchase = [alive](const platform::StoreProduct& product) {
        return alive ? alive->ProcessPurchase(product) : platform::ProcessingResult::Pending;
    };
    listener.purchaseFailed = [alive](const platform::StoreProduct& product, platform::PurchaseFailureReason reason) {
        if (alive) alive->OnPurchaseFailed(product, reason);
    };
    listener.deferred = [alive](const platform::StoreProduct& product) {
        if (alive) alive->OnDeferred(product);
    };
    store->Initialize(std::move(products), std::move(listener));
}

void InAppPurchaseService::OnDestroy() {
    if (store) store->Release();
}

void InAppPurchaseService::OnInitialized() { initialized_ = true; }

void InAppPurchaseService::OnInitializeFailed(const std::string& reason) {
    engine::Log::Error("OnInitializeFailed: '{}'", reason);
}

// An empty message takes the one-argument form, so the log has no blank where the message would
// stand.
void InAppPurchaseService::OnInitializeFailed(const std::string& reason, const std::string& message) {
    if (message.empty()) return OnInitializeFailed(reason);
    engine::Log::Error("IAP service failed for reason:{} with message:{}", reason, message);
}

// Goods go to the player's record, and the pass to the season the season controller has found: a purchase waits
// for both.
bool InAppPurchaseService::CanGrant() const {
    // A missing season controller holds nothing back; only one that exists and has not started
    // does.
    const VIPController* season = VIPController::instance.Get();
    return userService && userService->CurrentUser() && (!season || season->Started());
}

void InAppPurchaseService::BuyProduct(Purchases purchase) {
    if (!initialized_) return;
    if (!TryGetProduct(purchase)) {
        engine::Log::Error("Purchasing fail! ID: '{}'", PurchasesNamesExtension::Name(purchase));
        return;
    }
    store->InitiatePurchase(PurchasesNamesExtension::GetId(purchase));
    // Marks an attempt, not a paid purchase: a cancel or a failure afterwards leaves it set.
    IsSomeBought = true;
    engine::Log::Info("Purchasing product with id: '{}'", PurchasesNamesExtension::Name(purchase));
    started_.Raise();
}

// Null has several causes: no store, a store not ready, a value without an id, a product the store
// does not know, or one it lists as not available. Callers need only the one null check.
const platform::StoreProduct* InAppPurchaseService::TryGetProduct(Purchases purchase) const {
    if (!store || !initialized_) return nullptr;
    std::string id;
    // None and the event values have no id. For EventSmall, GetId throws, this returns null, and
    // BuyProduct logs the name and stops.
    try {
        id = PurchasesNamesExtension::GetId(purchase);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
    const platform::StoreProduct* product = store->Product(id);
    return product && product->availableToPurchase ? product : nullptr;
}

// A purchase also waits when older ones are still queued, which keeps the order of arrival. Say A
// comes before the record and is held; the record arrives, and B comes before the next Update.
// CanGrant is true by then, but held_ still has A, so B queues behind it and Update grants A, then
// B.
platform::ProcessingResult InAppPurchaseService::ProcessPurchase(const platform::StoreProduct& product) {
    // Granted before the record is there, the goods would be lost: the store keeps it until then.
    if (!CanGrant() || !held_.empty()) {
        held_.push_back(product.id);
        return platform::ProcessingResult::Pending;
    }
    complete_.Raise(product);
    return platform::ProcessingResult::Complete;
}

void InAppPurchaseService::Update() {
    if (held_.empty() || !CanGrant() || !store) return;
    // The queue is moved out before anything is raised: listeners run inside Raise, and a purchase
    // handed over during one would otherwise change the vector being walked. The clear after it
    // gives the moved-from vector a definite empty state.
    std::vector<std::string> held = std::move(held_);
    held_.clear();
    for (const std::string& id : held) {
        const platform::StoreProduct* product = store->Product(id);
        if (!product) continue;  // not registered: it stays with the store
        complete_.Raise(*product);
        store->ConfirmPendingPurchase(id);
    }
}

// Listeners hear of every failure, the player's own cancel included; the reason decides only the
// level of the log line.
void InAppPurchaseService::OnPurchaseFailed(const platform::StoreProduct& product,
                                            platform::PurchaseFailureReason reason) {
    fail_.Raise(product, reason);
    // The player's own cancel, or a product they own already, is no fault of the game's.
    if (reason == platform::PurchaseFailureReason::UserCancelled)
        engine::Log::Info("OnPurchaseFailed: '{}'", product.id);
    else if (reason == platform::PurchaseFailureReason::DuplicateTransaction)
        engine::Log::Warning("OnPurchaseFailed: '{}'", product.id);
    else
        engine::Log::Error("OnPurchaseFailed: '{}'", product.id);
}

void InAppPurchaseService::OnDeferred(const platform::StoreProduct& product) {
    engine::Log::Info("Purchase of {} is deferred", product.id);
    deferred_.Raise(product);
}

void IAPHandler::Inject(Injection& in) {
    in(iapService);
    in(analyticsService);
    in(rewardsProvider);
    in(dataService);
    // The handler itself is the key of the subscription, and the callback holds a bare pointer to
    // it. Dispose must therefore run before the handler is destroyed.
    in.Then([this] {
        if (iapService)
            iapService->OnPurchaseComplete().Add(
                this, [this](const platform::StoreProduct& product) { HandlePurchaseComplete(product); });
    });
}

void IAPHandler::Dispose() {
    if (iapService) iapService->OnPurchaseComplete().Remove(this);
}

// Maps the store's id to the game's value, finds the product's entry and gives the main reward,
// then the additional ones in their listed order. An unknown id or a missing configuration throws
// before analytics or any reward, so neither leaves a purchase half granted.
void IAPHandler::HandlePurchaseComplete(const platform::StoreProduct& product) {
    const Purchases purchase = PurchasesNamesExtension::ToPurchases(product.id);
    const ShopProductsConfig* config =
        dataService && dataService->StaticData() ? dataService->StaticData()->ShopProductsConfig() : nullptr;
    if (!config) throw std::logic_error("no shop products configuration to grant " + product.id + " from");
    const ShopProductsConfig::Product entry = config->GetProductByType(PurchasesNamesExtension::GetId(purchase));
    if (analyticsService) analyticsService->HandlePurchaseWithRealMoney(product.id);
    if (rewardsProvider) {
        rewardsProvider->ReceiveReward(entry.mainReward.rewardType, entry.mainReward.count);
        for (const ShopProductsConfig::Reward& reward : entry.additionalRewards)
            rewardsProvider->ReceiveReward(reward.rewardType, reward.count);
    }
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot("buy_boosters_lives");
}
