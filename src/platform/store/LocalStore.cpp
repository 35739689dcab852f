/*
 * Simulates an in-app store whose purchases are rows in a ledger table of the save file. A
 * purchase runs from InitiatePurchase through the sheet to Answer, which records it as paid or
 * deferred, and then to Deliver, which offers it to the listener. A row becomes confirmed when the
 * listener answers Complete or ConfirmPendingPurchase is called; until then it stays paid and
 * Initialize offers it again. Callbacks posted to completions_ hold a weak pointer to alive_, so
 * they do nothing once the store is destroyed.
 */
#include "engine/core/Log.h"
#include "platform/Completions.h"
#include "platform/save/SaveFile.h"
#include "platform/store/Purchasing.h"

#include <algorithm>

namespace platform {

namespace {
// The sheet's buy is paid at once; the store hands the purchase over a moment later, as a real one would.
constexpr double kHandOverSeconds = 0.5;

// Reads a ledger number; a value that is not an integer counts as 0.
long long Number(const SqlValue& value) {
    const int64_t* number = std::get_if<int64_t>(&value);
    return number ? *number : 0;
}
}  // namespace

const char* ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        // Leaves the switch for the shared return, which also covers a value outside the enum.
        // With no default label, compilers can warn when a new reason is not handled.
        case PurchaseFailureReason::Unknown: break;
    }
    return "Unknown";
}

LocalStore::LocalStore(Completions& completions, SaveFile& file, PurchaseSheet& sheet,
                       std::map<std::string, std::string> prices)
    : completions_(completions), file_(file), sheet_(sheet), prices_(std::move(prices)) {
    // The save file must already be open, or Execute throws SaveError out of the constructor.
    // Entry numbers grow with each insert, so ordering by entry means oldest first.
    file_.Execute(std::string("CREATE TABLE IF NOT EXISTS ") + kLedgerTable +
                  "(entry INTEGER PRIMARY KEY AUTOINCREMENT, product TEXT NOT NULL, state TEXT NOT NULL)");
}

LocalStore::~LocalStore() { *alive_ = false; }

void LocalStore::Initialize(std::vector<ProductDefinition> products, StoreListener listener) {
    listener_ = std::move(listener);
    products_.clear();
    for (const ProductDefinition& definition : products) {
        StoreProduct product;
        product.id = definition.id;
        product.kind = definition.kind;
        auto price = prices_.find(definition.id);
        product.availableToPurchase = price != prices_.end();
        if (product.availableToPurchase) product.localizedPriceString = price->second;
        // Ownership is rebuilt from the ledger at each Initialize. Consumables never count as
        // owned, so they can be bought again.
        product.hasReceipt = definition.kind == ProductKind::NonConsumable && Count(definition.id, "confirmed") > 0;
        products_.push_back(std::move(product));
    }
    initialized_ = false;
    inProgress_ = false;
    // Forgetting the held entries lets purchases answered Pending earlier be offered again to the
    // new listener.
    held_.clear();
    std::weak_ptr<bool> alive = alive_;
    completions_.Post([this, alive] {
        if (alive.expired()) return;
        // Set before the callback, so the listener can already start a purchase from it, and
        // HandOverUnconfirmed returns early without it.
        initialized_ = true;
        if (listener_.initialized) listener_.initialized();
        HandOverUnconfirmed();
    });
}

// A sheet still open is answered in vain, since Answer ignores it once inProgress_ is false. A
// delivery already posted finds no listener, and its row stays paid.
void LocalStore::Release() {
    listener_ = {};
    initialized_ = false;
    inProgress_ = false;
}

// The pointer leads into products_ and is invalid after the next Initialize; null means the id is
// not registered.
StoreProduct* LocalStore::Find(const std::string& id) {
    auto found = std::find_if(products_.begin(), products_.end(), [&](const StoreProduct& p) { return p.id == id; });
    return found == products_.end() ? nullptr : &*found;
}

const StoreProduct* LocalStore::Product(const std::string& id) const { return const_cast<LocalStore*>(this)->Find(id); }

void LocalStore::Fail(const std::string& id, PurchaseFailureReason reason) {
    std::weak_ptr<bool> alive = alive_;
    completions_.Post([this, alive, id, reason] {
        if (alive.expired()) return;
        // An unregistered id still reaches the listener, in a product that carries nothing but
        // that id.
        StoreProduct unknown;
        unknown.id = id;
        const StoreProduct* product = Find(id);
        if (listener_.purchaseFailed) listener_.purchaseFailed(product ? *product : unknown, reason);
    });
}

void LocalStore::InitiatePurchase(const std::string& id) {
    const StoreProduct* product = Find(id);
    // The order decides the reason given: before initialisation even an unknown id reports
    // PurchasingUnavailable.
    if (!initialized_) return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
    if (!product || !product->availableToPurchase) return Fail(id, PurchaseFailureReason::ProductUnavailable);
    if (inProgress_) return Fail(id, PurchaseFailureReason::ExistingPurchasePending);
    if (product->hasReceipt) return Fail(id, PurchaseFailureReason::DuplicateTransaction);
    // Set before the sheet is shown, because a sheet may answer at once and Answer ignores an
    // answer while this is false.
    inProgress_ = true;
    PurchaseSheetRequest request{product->id, product->localizedPriceString};
    std::weak_ptr<bool> alive = alive_;
    auto answered = [this, alive, id](SheetChoice choice) {
        if (alive.expired()) return;
        Answer(id, choice);
    };
    if (sheet_.show) {
        sheet_.show(request, answered);
    } else {
        // Read now, so changing unattendedChoice later does not alter a purchase already started.
        const SheetChoice choice = unattendedChoice;
        completions_.Post([answered, choice] { answered(choice); });
    }
}

void LocalStore::Answer(const std::string& id, SheetChoice choice) {
    // Just the first answer counts; a second call from the same sheet finds the flag cleared and
    // stops here. Clearing it before the ledger write also means that a SaveError does not block
    // later purchases.
    if (!inProgress_) return;
    inProgress_ = false;
    if (choice == SheetChoice::Cancel) return Fail(id, PurchaseFailureReason::UserCancelled);
    if (deferPurchases) {
        file_.Execute(std::string("INSERT INTO ") + kLedgerTable + "(product, state) VALUES(?, 'deferred')", {id});
        std::weak_ptr<bool> alive = alive_;
        completions_.Post([this, alive, id] {
            if (alive.expired()) return;
            const StoreProduct* product = Find(id);
            if (product && listener_.deferred) listener_.deferred(*product);
        });
        return;
    }
    // The payment is in the ledger from this frame on; the purchase is handed over on a later one.
    file_.Execute(std::string("INSERT INTO ") + kLedgerTable + "(product, state) VALUES(?, 'paid')", {id});
    // entry is the table's rowid, so this is the row just inserted. It must be read before any
    // other insert on this connection.
    const long long entry = Number(file_.Query("SELECT last_insert_rowid()")[0][0]);
    std::weak_ptr<bool> alive = alive_;
    completions_.Post(
        [this, alive, id, entry] {
            if (!alive.expired()) Deliver(id, entry);
        },
        kHandOverSeconds);
}

void LocalStore::Deliver(const std::string& id, long long entry) {
    const StoreProduct* product = Find(id);
    if (!product || !listener_.processPurchase) return;  // kept in the ledger for the next start
    // Goods the listener writes to the same save file during this call share a transaction with
    // the confirmation below, provided no Commit falls between them.
    const ProcessingResult result = listener_.processPurchase(*product);
    if (result != ProcessingResult::Complete) {
        held_.insert(entry);  // the game has it: not handed over again in this run
        return;
    }
    // The check on the state makes this a no-op if the listener already confirmed the entry during
    // the call.
    file_.Execute(std::string("UPDATE ") + kLedgerTable + " SET state = 'confirmed' WHERE entry = ? AND state = 'paid'",
                  {static_cast<int64_t>(entry)});
    // Looked up again, because the listener may have called Initialize and replaced products_.
    if (StoreProduct* owned = Find(id); owned && owned->kind == ProductKind::NonConsumable) owned->hasReceipt = true;
}

// Confirms by product, oldest paid entry first: with entries 3 and 5 paid, the first call confirms
// 3 and the second 5.
void LocalStore::ConfirmPendingPurchase(const std::string& id) {
    auto rows = file_.Query(std::string("SELECT entry FROM ") + kLedgerTable +
                                " WHERE product = ? AND state = 'paid' ORDER BY entry LIMIT 1",
                            {id});
    if (rows.empty()) {
        engine::Log::Warning("Store: no unconfirmed purchase of {} to confirm", id);
        return;
    }
    file_.Execute(std::string("UPDATE ") + kLedgerTable + " SET state = 'confirmed' WHERE entry = ?", {rows[0][0]});
    held_.erase(Number(rows[0][0]));
    if (StoreProduct* owned = Find(id); owned && owned->kind == ProductKind::NonConsumable) owned->hasReceipt = true;
}

void LocalStore::ApproveDeferred() {
    auto rows = file_.Query(std::string("SELECT entry, product FROM ") + kLedgerTable +
                            " WHERE state = 'deferred' ORDER BY entry");
    // Query has already copied the rows, so the updates do not disturb the loop. Each entry
    // becomes paid before its delivery is posted, as Deliver confirms only paid rows.
    for (const SqlRow& row : rows) {
        file_.Execute(std::string("UPDATE ") + kLedgerTable + " SET state = 'paid' WHERE entry = ?", {row[0]});
        std::weak_ptr<bool> alive = alive_;
        const std::string id = SqlText(row[1]);
        const long long entry = Number(row[0]);
        completions_.Post([this, alive, id, entry] {
            if (!alive.expired()) Deliver(id, entry);
        });
    }
}

void LocalStore::HandOverUnconfirmed() {
    if (!initialized_) return;
    auto rows =
        file_.Query(std::string("SELECT entry, product FROM ") + kLedgerTable + " WHERE state = 'paid' ORDER BY entry");
    for (const SqlRow& row : rows) {
        // Entries answered Pending in this run are skipped, since the game already has them.
        if (!held_.contains(Number(row[0]))) Deliver(SqlText(row[1]), Number(row[0]));
    }
}

// Asks the ledger on each call, so it includes writes of the current frame that are not yet
// committed.
int LocalStore::Count(const std::string& id, const std::string& state) const {
    auto rows = file_.Query(std::string("SELECT COUNT(*) FROM ") + kLedgerTable + " WHERE product = ? AND state = ?",
                            {id, state});
    return rows.empty() ? 0 : static_cast<int>(Number(rows[0][0]));
}

std::vector<LocalStore::LedgerEntry> LocalStore::Ledger() const {
    std::vector<LedgerEntry> entries;
    for (const SqlRow& row :
         file_.Query(std::string("SELECT entry, product, state FROM ") + kLedgerTable + " ORDER BY entry"))
        entries.push_back({Number(row[0]), SqlText(row[1]), SqlText(row[2])});
    return entries;
}

}  // namespace platform
