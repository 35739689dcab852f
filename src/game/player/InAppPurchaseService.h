#pragma once
// The game's side of the store. InAppPurchaseService registers the eighteen products when it starts, starts the
// purchases and turns the store's answers into the events of IIAPService; IAPHandler grants what a completed
// purchase buys: the product's rewards in the shop products configuration, through the reward provider.
//
// A purchase the store hands over before the player's record has arrived (one paid in an earlier run, handed over
// at start-up) is held: the store keeps it unconfirmed until the record is there, then it is granted, then
// confirmed. So a purchase is confirmed only once its goods are written, and those writes and the confirmation are
// saved in the same frame.
//
// The service is a scene service made from its template and bound by IIAPService and by its class; the handler is
// a plain object bound right after it, listening for the run.
#include "engine/scene/Component.h"
#include "game/framework/DiContainer.h"
#include "game/player/IIAPService.h"

#include <string>
#include <vector>

namespace platform {
class PurchaseClient;
enum class ProcessingResult;
}  // namespace platform

class IDataService;
class IFirebaseAnalyticsService;
class IUserService;
class RewardsProvider;

class InAppPurchaseService : public engine::Component, public IIAPService {
    TILVARO_TYPE(InAppPurchaseService, engine::Component)

public:
    static constexpr const char* kAccountId = "test1";

    // Set when a purchase starts; the shop clears it at each show.
    bool IsSomeBought = false;

    void Inject(Injection& in);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    engine::Event<>& OnPurchaseStarted() override { return started_; }
    engine::Event<const platform::StoreProduct&>& OnPurchaseComplete() override { return complete_; }
    engine::Event<const platform::StoreProduct&, platform::PurchaseFailureReason>& OnPurchaseFail() override {
        return fail_;
    }
    engine::Event<const platform::StoreProduct&>& OnPurchaseDeferred() override { return deferred_; }
    bool IsInitialized() const override { return initialized_; }
    void BuyProduct(Purchases purchase) override;
    const platform::StoreProduct* TryGetProduct(Purchases purchase) const override;
    void RestorePurchases(std::function<void(bool)>) override {}

    // The store's callbacks.
    void OnInitialized();
    // A failure the store gives without a message, and one with it.
    void OnInitializeFailed(const std::string& reason);
    void OnInitializeFailed(const std::string& reason, const std::string& message);
    platform::ProcessingResult ProcessPurchase(const platform::StoreProduct& product);
    void OnPurchaseFailed(const platform::StoreProduct& product, platform::PurchaseFailureReason reason);
    void OnDeferred(const platform::StoreProduct& product);

    // Grants may be made: the player's record is there.
    bool CanGrant() const;
    // Purchases handed over and waiting for the record, oldest first.
    const std::vector<std::string>& Held() const { return held_; }

private:
    platform::PurchaseClient* store = nullptr;
    IUserService* userService = nullptr;
    bool initialized_ = false;
    std::vector<std::string> held_;
    engine::Event<> started_;
    engine::Event<const platform::StoreProduct&> complete_;
    engine::Event<const platform::StoreProduct&, platform::PurchaseFailureReason> fail_;
    engine::Event<const platform::StoreProduct&> deferred_;
};

class IAPHandler {
public:
    void Inject(Injection& in);
    void Dispose();
    void HandlePurchaseComplete(const platform::StoreProduct& product);

private:
    IIAPService* iapService = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;
    RewardsProvider* rewardsProvider = nullptr;
    IDataService* dataService = nullptr;
};
