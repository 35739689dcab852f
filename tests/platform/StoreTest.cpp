// The stand-in store: its catalogue and prices, the purchase sheet's buy and cancel, deferral and approval, and the
// ledger that hands over every paid purchase the game has not confirmed, also after a stop between payment and
// delivery.
#include "PlatformFixture.h"
#include "platform/store/Purchasing.h"

#include <fstream>
#include <optional>
#include <vector>

namespace platform::test {
namespace {

// The first two have a price unless the config file says otherwise. The third is registered
// without one, to test a product the game knows but the store does not sell.
const std::vector<ProductDefinition> kProducts = {
    {"com.quenmar.adsremove", ProductKind::NonConsumable},
    {"com.quenmar.crystal_low", ProductKind::Consumable},
    {"com.quenmar.not_for_sale", ProductKind::Consumable},
};

// Runs the store on the fixture's platform and records each listener call in the fields below. The
// records add up over a whole test, relaunches included, except for handedOver, which
// RelaunchStore clears.
class StoreTest : public PlatformTest {
protected:
    // Starts the store with a listener that records what it hears and answers `answer` to every hand-over.
    void StartStore() {
        StoreListener listener;
        listener.initialized = [this] { ++initialized; };
        listener.processPurchase = [this](const StoreProduct& product) {
            handedOver.push_back(product.id);
            // Read at the moment of the hand-over, so a test can change the answer after the store
            // has started.
            return answer;
        };
        listener.purchaseFailed = [this](const StoreProduct& product, PurchaseFailureReason reason) {
            failed.emplace_back(product.id, reason);
        };
        listener.deferred = [this](const StoreProduct& product) { deferred.push_back(product.id); };
        Store().Initialize(kProducts, std::move(listener));
        // Gives the store frames to report that it is ready and to hand over what the ledger still
        // holds.
        Frames(2);
    }
    // Asks the platform on each use, so no reference is held across a relaunch.
    LocalStore& Store() { return platform.Store(); }
    // The sheet answers with `choice` when shown.
    void AnswerSheet(SheetChoice choice) {
        platform.PurchaseSheetScreen().show = [this, choice](const PurchaseSheetRequest& request,
                                                             std::function<void(SheetChoice)> answered) {
            // Answers from inside `show`, before it returns, so the store must cope with a choice
            // made that early.
            shown.push_back(request);
            answered(choice);
        };
    }
    void RelaunchStore() {
        Relaunch();
        // Cleared between the two starts, so that handedOver holds just what the new run delivers.
        // A count of 1 after this means one hand-over since the relaunch.
        handedOver.clear();
        StartStore();
    }

    // Complete confirms a purchase as it is handed over; Pending leaves it to
    // ConfirmPendingPurchase.
    ProcessingResult answer = ProcessingResult::Complete;
    int initialized = 0;
    std::vector<std::string> handedOver;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failed;
    std::vector<std::string> deferred;
    std::vector<PurchaseSheetRequest> shown;
};

TEST_F(StoreTest, TheCatalogueGivesThePricesAndAProductOutsideItIsNotSold) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // relaunch reads it. A null price takes a product off sale.
    std::ofstream(folder + "/" + PlatformConfig::kFileName)
        << R"({"storePrices": {"com.quenmar.crystal_low": "1,09 €", "com.quenmar.adsremove": null}})";
    Relaunch();
    // No listener exists yet, so the failure has to be kept until StartStore supplies one.
    Store().InitiatePurchase("com.quenmar.crystal_low");
    StartStore();
    ASSERT_EQ(failed.size(), 1u) << "a purchase before the store is ready fails";
    EXPECT_EQ(failed[0].second, PurchaseFailureReason::PurchasingUnavailable);
    EXPECT_EQ(initialized, 1);
    ASSERT_NE(Store().Product("com.quenmar.crystal_low"), nullptr);
    EXPECT_EQ(Store().Product("com.quenmar.crystal_low")->localizedPriceString, "1,09 €");
    EXPECT_TRUE(Store().Product("com.quenmar.crystal_low")->availableToPurchase);
    EXPECT_FALSE(Store().Product("com.quenmar.adsremove")->availableToPurchase) << "taken out by the file";
    EXPECT_FALSE(Store().Product("com.quenmar.not_for_sale")->availableToPurchase);
    EXPECT_EQ(Store().Product("com.quenmar.valuepack1"), nullptr) << "never registered";

    failed.clear();
    // The sheet would buy at once if it were shown, so a product let through by mistake would end
    // up in `shown` and be paid for.
    AnswerSheet(SheetChoice::Buy);
    // Three ways of not being sold: removed by the config file, registered without a price, and
    // never registered.
    for (const char* id : {"com.quenmar.adsremove", "com.quenmar.not_for_sale", "com.quenmar.valuepack1"})
        Store().InitiatePurchase(id);
    // Thirty frames of 1/30 s make one second of game time, enough for a late sheet or hand-over
    // to show itself.
    Frames(30);
    EXPECT_TRUE(shown.empty()) << "no sheet for what is not sold";
    ASSERT_EQ(failed.size(), 3u);
    for (const auto& [id, reason] : failed) EXPECT_EQ(reason, PurchaseFailureReason::ProductUnavailable) << id;
    EXPECT_TRUE(handedOver.empty());
}

TEST_F(StoreTest, BuyPaysAndHandsOverOnceAndCancelChargesNothing) {
    StartStore();
    AnswerSheet(SheetChoice::Cancel);
    Store().InitiatePurchase("com.quenmar.crystal_low");
    Frames(30);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].price, "$0.99");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].second, PurchaseFailureReason::UserCancelled);
    // Adds up both states a charge could be in, so a purchase that was already confirmed would be
    // noticed too.
    EXPECT_EQ(Store().Count("com.quenmar.crystal_low", "paid") + Store().Count("com.quenmar.crystal_low", "confirmed"),
              0);

    // A sheet left open refuses a second purchase.
    std::function<void(SheetChoice)> pending;
    // Keeps the callback instead of calling it, which leaves the sheet open for as long as the
    // test wants.
    platform.PurchaseSheetScreen().show = [&](const PurchaseSheetRequest&, std::function<void(SheetChoice)> a) {
        pending = std::move(a);
    };
    Store().InitiatePurchase("com.quenmar.crystal_low");
    Store().InitiatePurchase("com.quenmar.adsremove");
    Frames(2);
    // The cancellation above is the first entry, the refused second purchase the next. The
    // purchase whose sheet is open has not failed.
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[1].second, PurchaseFailureReason::ExistingPurchasePending);
    ASSERT_TRUE(pending);
    // Pressed between frames: the ledger must show the payment as soon as this call returns,
    // before another frame runs.
    pending(SheetChoice::Buy);
    EXPECT_EQ(Store().Count("com.quenmar.crystal_low", "paid"), 1) << "paid at the press";
    EXPECT_TRUE(handedOver.empty()) << "handed over on a later frame";
    Frames(30);
    EXPECT_EQ(handedOver, std::vector<std::string>{"com.quenmar.crystal_low"});
    EXPECT_EQ(Store().Count("com.quenmar.crystal_low", "confirmed"), 1);
    RelaunchStore();
    EXPECT_TRUE(handedOver.empty()) << "a confirmed purchase is not handed over again";
}

TEST_F(StoreTest, AnUnconfirmedPurchaseIsHandedOverAgainUntilConfirmedAlsoAfterAStopBeforeDelivery) {
    StartStore();
    AnswerSheet(SheetChoice::Buy);
    Store().InitiatePurchase("com.quenmar.crystal_low");
    Frames(2);  // paid and committed, not yet handed over
    // Makes sure the stop really falls between payment and delivery; otherwise the relaunch would
    // test an ordinary purchase.
    ASSERT_TRUE(handedOver.empty());
    // Set before the relaunch, so the hand-over at start is answered with Pending and the purchase
    // stays unconfirmed in the ledger.
    answer = ProcessingResult::Pending;
    RelaunchStore();
    EXPECT_EQ(handedOver, std::vector<std::string>{"com.quenmar.crystal_low"}) << "the ledger hands it over at start";
    Store().HandOverUnconfirmed();
    EXPECT_EQ(handedOver.size(), 1u) << "held by the game in this run: not handed over twice";
    RelaunchStore();
    // One and not two, as the list was cleared: the hold on a pending purchase lasts for a single
    // run.
    EXPECT_EQ(handedOver.size(), 1u) << "still unconfirmed: handed over at the next start";
    // Confirms by product id, in a later run than the one that paid. After the next relaunch the
    // ledger must have nothing left to deliver.
    Store().ConfirmPendingPurchase("com.quenmar.crystal_low");
    Frames();
    RelaunchStore();
    EXPECT_TRUE(handedOver.empty());
    EXPECT_EQ(Store().Count("com.quenmar.crystal_low", "confirmed"), 1);
}

TEST_F(StoreTest, ADeferredPurchaseIsPaidAndHandedOverOnlyOnceApproved) {
    StartStore();
    AnswerSheet(SheetChoice::Buy);
    Store().deferPurchases = true;
    Store().InitiatePurchase("com.quenmar.crystal_low");
    Frames(30);
    EXPECT_EQ(deferred, std::vector<std::string>{"com.quenmar.crystal_low"});
    EXPECT_TRUE(handedOver.empty());
    EXPECT_TRUE(failed.empty());
    // The deferral has to survive in the ledger: ApproveDeferred takes no product, so after the
    // relaunch it can only work from what was stored.
    RelaunchStore();
    EXPECT_TRUE(handedOver.empty()) << "a deferral is no payment";
    Store().ApproveDeferred();
    Frames(2);
    EXPECT_EQ(handedOver, std::vector<std::string>{"com.quenmar.crystal_low"});
    // Approval takes the purchase out of the deferred state, so it cannot be approved a second
    // time.
    EXPECT_EQ(Store().Count("com.quenmar.crystal_low", "deferred"), 0);
}

TEST_F(StoreTest, ANonConsumableOnceConfirmedIsOwnedAndNotSoldAgain) {
    StartStore();
    AnswerSheet(SheetChoice::Buy);
    Store().InitiatePurchase("com.quenmar.adsremove");
    Frames(30);
    // `answer` is still Complete, so this hand-over also confirms the purchase and makes the
    // product owned.
    ASSERT_EQ(handedOver.size(), 1u);
    RelaunchStore();
    // Read after a relaunch, so ownership comes from what was saved and not from the purchase just
    // made.
    EXPECT_TRUE(Store().Product("com.quenmar.adsremove")->hasReceipt);
    Store().InitiatePurchase("com.quenmar.adsremove");
    Frames(30);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].second, PurchaseFailureReason::DuplicateTransaction);
    // Neither the relaunch nor the refused attempt may deliver the product again; the first
    // hand-over was cleared from the list.
    EXPECT_TRUE(handedOver.empty());
}

}  // namespace
}  // namespace platform::test
