#pragma once
// Real-money purchases through the platform's store: start one, look a product up, and hear how each ends. A
// purchase runs from OnPurchaseStarted to one completion, one failure, or a deferral (nothing paid yet; once
// approved it completes later, possibly in another run).
#include "engine/core/Event.h"
#include "game/player/Purchases.h"

#include <functional>

namespace platform {
struct StoreProduct;
enum class PurchaseFailureReason;
}  // namespace platform

class IIAPService {
public:
    virtual ~IIAPService() = default;

    virtual engine::Event<>& OnPurchaseStarted() = 0;
    // Once for every purchase the store hands over, when its goods may be granted; the grants happen inside.
    virtual engine::Event<const platform::StoreProduct&>& OnPurchaseComplete() = 0;
    virtual engine::Event<const platform::StoreProduct&, platform::PurchaseFailureReason>& OnPurchaseFail() = 0;
    virtual engine::Event<const platform::StoreProduct&>& OnPurchaseDeferred() = 0;
    virtual bool IsInitialized() const = 0;
    // Starts a purchase and returns at once; nothing happens before the store is ready or for a product it does
    // not sell.
    virtual void BuyProduct(Purchases purchase) = 0;
    // The store's product with its price, when the store sells it; null otherwise.
    virtual const platform::StoreProduct* TryGetProduct(Purchases purchase) const = 0;
    // Earlier purchases are not restored on request: does nothing and never calls back.
    virtual void RestorePurchases(std::function<void(bool)> callback) = 0;
};
