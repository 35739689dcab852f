#pragma once
// The store's in-app purchase client: the game registers its products, the store answers with their prices, takes
// the player's payment on a sheet of its own and hands each paid purchase to the game for processing. A purchase
// the game has not confirmed stays with the store and is handed over again at the next start, so nothing paid for
// is lost when the game stops between payment and delivery.
//
// A desktop has no store, so the stand-in here shows a purchase sheet of our own, marked as a test purchase that
// charges no money, through a screen the game installs (`PurchaseSheet`); its ledger lives in the save file beside
// the documents, so a payment, and the goods written in the frame that confirms it, are kept together or not at
// all. The platform owns the one instance. Every answer arrives on a later frame, on the main thread.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Completions;
class SaveFile;

enum class ProductKind { Consumable, NonConsumable };

struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

struct StoreProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    // The price as the store shows it to this player, with its currency.
    std::string localizedPriceString;
    // The store sells it: it is in the store's catalogue.
    bool availableToPurchase = false;
    // A non-consumable the player owns.
    bool hasReceipt = false;
};

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    DuplicateTransaction,
    UserCancelled,
    Unknown,
};
const char* ToString(PurchaseFailureReason reason);

// What the game did with a purchase handed to it: delivered its goods (the store forgets it), or not yet (the
// store keeps it until ConfirmPendingPurchase, or hands it over again at the next start).
enum class ProcessingResult { Complete, Pending };

// The game's side of the store, as callbacks; every one is optional.
struct StoreListener {
    std::function<void()> initialized;
    std::function<void(const std::string& reason, const std::string& message)> initializeFailed;
    std::function<ProcessingResult(const StoreProduct& product)> processPurchase;
    std::function<void(const StoreProduct& product, PurchaseFailureReason reason)> purchaseFailed;
    // A purchase that waits for someone else's approval: nothing is paid yet; once approved it is handed over.
    std::function<void(const StoreProduct& product)> deferred;
};

class PurchaseClient {
public:
    virtual ~PurchaseClient() = default;
    // Registers the products and starts the store; the listener hears whether it is ready, then receives every
    // purchase paid earlier that the game has not confirmed.
    virtual void Initialize(std::vector<ProductDefinition> products, StoreListener listener) = 0;
    // Drops the listener: nothing is told any more until the next Initialize.
    virtual void Release() = 0;
    virtual bool IsInitialized() const = 0;
    // The registered product, or null.
    virtual const StoreProduct* Product(const std::string& id) const = 0;
    virtual void InitiatePurchase(const std::string& id) = 0;
    // The game has delivered the goods of a purchase it answered Pending for.
    virtual void ConfirmPendingPurchase(const std::string& id) = 0;
    virtual void SetObfuscatedAccountId(const std::string& id) = 0;
};

// What the purchase sheet shows, and the player's answer.
struct PurchaseSheetRequest {
    std::string productId;
    std::string price;
};
enum class SheetChoice { Buy, Cancel };

// How the stand-in's sheet shows itself; the game fills this with its own screen and clears it when it goes.
struct PurchaseSheet {
    std::function<void(const PurchaseSheetRequest& request, std::function<void(SheetChoice)> answered)> show;
};

class LocalStore final : public PurchaseClient {
public:
    // The ledger's table in the save file.
    static constexpr const char* kLedgerTable = "store_ledger";

    // `prices` is the store's catalogue: product id to price text. A product outside it is not sold.
    LocalStore(Completions& completions, SaveFile& file, PurchaseSheet& sheet,
               std::map<std::string, std::string> prices);
    ~LocalStore() override;

    void Initialize(std::vector<ProductDefinition> products, StoreListener listener) override;
    void Release() override;
    bool IsInitialized() const override { return initialized_; }
    const StoreProduct* Product(const std::string& id) const override;
    void InitiatePurchase(const std::string& id) override;
    void ConfirmPendingPurchase(const std::string& id) override;
    void SetObfuscatedAccountId(const std::string& id) override { accountId_ = id; }
    const std::string& AccountId() const { return accountId_; }

    // For tests and development tools. The answer taken when no sheet is installed.
    SheetChoice unattendedChoice = SheetChoice::Cancel;
    // While set, a purchase the player buys waits for approval (deferred) instead of being paid.
    bool deferPurchases = false;
    // Approves every deferred purchase: each is paid now and handed over.
    void ApproveDeferred();
    // Hands over again every paid purchase the game has not confirmed, as a new start would.
    void HandOverUnconfirmed();
    // The ledger's entries of a product in one state ("deferred", "paid", "confirmed").
    int Count(const std::string& id, const std::string& state) const;
    // Every entry of the ledger, oldest first.
    struct LedgerEntry {
        long long entry = 0;
        std::string product;
        std::string state;
    };
    std::vector<LedgerEntry> Ledger() const;
    // A sheet is open or its answer is on its way.
    bool PurchaseInProgress() const { return inProgress_; }

private:
    void Fail(const std::string& id, PurchaseFailureReason reason);
    void Answer(const std::string& id, SheetChoice choice);
    void Deliver(const std::string& id, long long entry);
    StoreProduct* Find(const std::string& id);

    Completions& completions_;
    SaveFile& file_;
    PurchaseSheet& sheet_;
    std::map<std::string, std::string> prices_;
    std::vector<StoreProduct> products_;
    StoreListener listener_;
    std::string accountId_;
    bool initialized_ = false;
    bool inProgress_ = false;
    // Paid entries the game answered Pending for in this run.
    std::set<long long> held_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
