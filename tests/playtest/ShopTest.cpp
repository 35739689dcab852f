// The shop and the store's purchases, driven by taps: every product of the shop bought on the test purchase sheet
// grants exactly its rewards once; a cancel grants nothing; a game stopped between payment and delivery grants the
// purchase at the next start, once the record is there; a deferred purchase closes the waiting overlay and grants
// only once approved; the shop comes back to each screen it was opened from and closes on going offline; the
// first-time-purchase offer buys only the pack it shows and records only its own purchase.
#include "GameScript.h"
#include "playtest/GameProbe.h"

#include "engine/assets/Resources.h"
#include "engine/scene/Runtime.h"
#include "game/economy/EconomyConfigs.h"
#include "game/economy/RewardsLevelDatabase.h"
#include "game/player/InAppPurchaseService.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/popups/FirstTimePurchasePopup.h"
#include "game/world/CameraFocus.h"
#include "platform/Platform.h"
#include "platform/store/Purchasing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;

class Game : public scenario::Game {
public:
    explicit Game(const std::string& data = "") : scenario::Game(scenario::GameOptions(data)) {}

    Json Record() { return State()["record"]; }
    // Taps a control of the shop's list, scrolling the list down until it can be reached.
    bool TapInList(const std::string& name) {
        for (int tries = 0; tries < 16; ++tries) {
            if (Json::parse(harness_.Execute("tap " + name))["ok"].get<bool>()) return true;
            harness_.Execute("drag 270 820 270 560");
            harness_.Execute("wait 0.6");
        }
        return false;
    }
    platform::LocalStore& Store() { return harness_.Platform().Store(); }
};

// A player past the story, the terms and the rating, with every booster unlocked.
std::string Lobby(const std::string& fields = "", int level = 12) {
    return "pref GDPR 1\n"
           R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, )"
           R"("ShowRateUsAtLevel": 1000, "LastMatch2Level": )" +
           std::to_string(level) + fields + "}\nuntil button Play\nwait 2\n";
}
const std::string kOpenShop = "tap Crystals/Plus\nwait 1.5\n";

// The record's fields a purchase may change, and how a reward kind changes them.
const std::map<RewardType, std::string> kCounted = {
    {RewardType::Coins, "Coins"},
    {RewardType::Crystals, "Crystals"},
    {RewardType::Rocket, "PreLevelBooster1"},
    {RewardType::Dynamite, "PreLevelBooster2"},
    {RewardType::ColorBomb, "PreLevelBooster3"},
    {RewardType::Hammer, "LevelBooster1"},
    {RewardType::Saw, "LevelBooster2"},
    {RewardType::PaintRoller, "LevelBooster3"},
    {RewardType::FanRandom, "LevelBooster4"},
};

// What a product's rewards add to each counted field of the record, through the level gate.
std::map<std::string, int> Expected(const std::string& id, int level) {
    std::map<std::string, int> added;
    const auto* products = engine::Resources::Load<ShopProductsConfig>("config/ShopProducts");
    EXPECT_NE(products, nullptr);
    if (!products) return added;
    const ShopProductsConfig::Product product = products->GetProductByType(id);
    EXPECT_EQ(product.id, id) << "every product on sale has its entry";
    std::vector<ShopProductsConfig::Reward> rewards{product.mainReward};
    rewards.insert(rewards.end(), product.additionalRewards.begin(), product.additionalRewards.end());
    for (const auto& reward : rewards) {
        const auto [kind, count] = RewardsLevelDatabase::TryGetReward(reward.rewardType, reward.count, level);
        if (auto field = kCounted.find(kind); field != kCounted.end()) added[field->second] += count;
        if (kind >= RewardType::FirstTimePurchase && kind <= RewardType::FirstTimePurchase5)
            added["FirstTimePurchaseCount"] += 1;
    }
    return added;
}

void ExpectGranted(const Json& before, const Json& after, const std::map<std::string, int>& added,
                   const std::string& what) {
    for (const auto& [kind, field] : kCounted) {
        const int grown = after[field].get<int>() - before[field].get<int>();
        const auto wanted = added.find(field);
        EXPECT_EQ(grown, wanted == added.end() ? 0 : wanted->second) << what << ": " << field;
    }
    const auto packs = added.find("FirstTimePurchaseCount");
    EXPECT_EQ(after["FirstTimePurchaseCount"].get<int>() - before["FirstTimePurchaseCount"].get<int>(),
              packs == added.end() ? 0 : packs->second)
        << what;
}

TEST(ShopTest, EveryProductOfTheShopBoughtOnTheTestSheetGrantsExactlyItsRewardsOnce) {
    Game game;
    game.Run(Lobby(R"(, "Coins": 10, "Crystals": 5)") + kOpenShop + "tap More\nwait 0.5");
    const size_t errors = game.State()["errors"].size();
    struct Case {
        std::string tile, id, title;
    };
    const Case cases[] = {
        {"ValuePack1", "com.quenmar.valuepack1", "Value pack"},
        {"ValuePack2", "com.quenmar.valuepack2", "Value pack"},
        {"ValuePack3", "com.quenmar.valuepack3", "Value pack"},
        {"ValuePack4", "com.quenmar.valuepack4", "Value pack"},
        {"NoAds", "com.quenmar.adsremove", "No ads"},
        {"CrystalLow", "com.quenmar.crystal_low", "Handful of crystals"},
        {"CrystalLowMiddle", "com.quenmar.crystal_low_middle", "Pouch of crystals"},
        {"CrystalMiddle", "com.quenmar.crystal_middle", "Bag of crystals"},
        {"CrystalMiddleHigh", "com.quenmar.crystal_middle_hi", "Box of crystals"},
        {"CrystalHigh", "com.quenmar.crystal_hi", "Chest of crystals"},
        {"BeginnerPack", "com.quenmar.beginpack", "Beginner pack"},
        {"StartPack", "com.quenmar.startpack", "Start pack"},
        {"ActivePack", "com.quenmar.activepack", "Active pack"},
        {"MasterPack", "com.quenmar.masterpack", "Master pack"},
        {"ProPack", "com.quenmar.propack", "Pro pack"},
        {"VanOfGems", "com.quenmar.crateload", "Van of gems"},
    };
    for (const Case& c : cases) {
        const Json before = game.Record();
        ASSERT_TRUE(game.TapInList(c.tile + "/Buy")) << c.tile;
        const Json sheet = game.Run("wait 0.5\nstate");
        EXPECT_TRUE(Has(sheet["texts"], "TEST PURCHASE")) << c.tile;
        EXPECT_TRUE(Has(sheet["texts"], c.title)) << c.tile << sheet["texts"].dump();
        EXPECT_TRUE(Has(sheet["texts"], platform::PlatformConfig().storePrices.at(c.id))) << c.tile;
        const Json after = game.Run("tap Buy\nwait 2\nstate");
        EXPECT_EQ(after["screens"], Json::array({"Game", "Shop"})) << c.tile << ": the waiting overlay is gone";
        ExpectGranted(before, after["record"], Expected(c.id, 12), c.tile);
        EXPECT_EQ(game.Store().Count(c.id, "confirmed"), 1) << c.tile;
    }
    const Json record = game.Record();
    EXPECT_TRUE(record["RemoveAdsState"].get<bool>());
    EXPECT_TRUE(record["InfinityHealth"].get<bool>());
    EXPECT_TRUE(record["InfinityHammer"].get<bool>()) << "the van of gems' infinity hammer";
    EXPECT_TRUE(record["IsSpender"].get<bool>());
    const Json shown = game.State();
    EXPECT_FALSE(Has(shown["buttons"], "ValuePack1/Buy")) << "four packs bought: none is offered";
    EXPECT_EQ(shown["errors"].size(), errors) << shown["errors"].dump();
}

TEST(ShopTest, ACancelledPurchaseGrantsNothingAndTheWaitingOverlayGoes) {
    Game game;
    const Json before = game.Run(Lobby(R"(, "Crystals": 5)") + kOpenShop + "tap CrystalLow/Buy\nwait 0.5\nstate");
    EXPECT_TRUE(Has(before["texts"], "No money is charged. This purchase only gives you the items in the game."));
    const Json after = game.Run("tap Cancel\nwait 2\nstate");
    EXPECT_EQ(after["screens"], Json::array({"Game", "Shop"}));
    EXPECT_EQ(after["record"]["Crystals"], 5);
    EXPECT_EQ(game.Store().Count("com.quenmar.crystal_low", "paid") +
                  game.Store().Count("com.quenmar.crystal_low", "confirmed"),
              0);
    EXPECT_TRUE(Has(after["buttons"], "CrystalLow/Buy")) << "the shop takes presses again";
}

TEST(ShopTest, APurchasePaidWhenTheGameStopsIsGrantedOnceAtTheNextStartAfterTheRecordArrives) {
    SaveFolder data("shop-kill");
    {
        Game game(data.path.string());
        game.Run(Lobby(R"(, "Crystals": 5)") + kOpenShop + "tap CrystalMiddle/Buy\nwait 0.5\ntap Buy");
        // Paid and saved; the game stops before the store hands the purchase over.
        EXPECT_EQ(game.Store().Count("com.quenmar.crystal_middle", "paid"), 1);
        EXPECT_EQ(game.Record()["Crystals"], 5);
    }
    Game again(data.path.string());
    // The store hands it over as soon as it starts, long before the player's record is there: it is held.
    again.Run("wait 0.2");
    auto* purchases = engine::Runtime::Current().FindObjectOfType<InAppPurchaseService>();
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->Held().size(), 1u) << "held until the record exists";
    EXPECT_EQ(again.Store().Count("com.quenmar.crystal_middle", "paid"), 1) << "and not confirmed yet";
    const size_t errors = again.State()["errors"].size();
    const Json lobby = again.Run("until button Play\nwait 2\nstate");
    EXPECT_EQ(lobby["record"]["Crystals"], 565) << "granted once the record is there";
    EXPECT_EQ(again.Store().Count("com.quenmar.crystal_middle", "confirmed"), 1);
    EXPECT_EQ(again.Store().Count("com.quenmar.crystal_middle", "paid"), 0);
    EXPECT_EQ(lobby["errors"].size(), errors) << lobby["errors"].dump();
}

// The season pass paid as the game stops: at the next start it waits for the record and for the season to be found
// (granted before, it would go to a progress dropped as soon as the season is known), then opens the pass, once.
TEST(ShopTest, ASeasonPassPaidWhenTheGameStopsWaitsForTheSeasonAndIsGrantedOnce) {
    SaveFolder data("shop-pass");
    const std::string id = "com.quenmar.vipseasonpass";
    {
        Game game(data.path.string());
        game.Run(Lobby() + "tap Season\nwait 2\ntap Buy\nwait 1\ntap Buy\nwait 0.5\ntap Buy");
        EXPECT_EQ(game.Store().Count(id, "paid"), 1);
    }
    Game again(data.path.string());
    again.Run("wait 0.2");
    auto* purchases = engine::Runtime::Current().FindObjectOfType<InAppPurchaseService>();
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->Held().size(), 1u) << "held until the record and the season are there";
    EXPECT_EQ(again.Store().Count(id, "paid"), 1) << "and not confirmed yet";
    const Json lobby = again.Run("until button Play\nwait 2\nstate");
    EXPECT_TRUE(lobby["record"]["VIPProgress"]["vip"].get<bool>()) << lobby["record"].dump();
    EXPECT_EQ(again.Store().Count(id, "confirmed"), 1);
    EXPECT_EQ(again.Store().Count(id, "paid"), 0);
    EXPECT_EQ(lobby["errors"], Json::array());
}

TEST(ShopTest, ADeferredPurchaseClosesTheWaitingOverlayAndIsGrantedOnlyOnceApproved) {
    SaveFolder data("shop-defer");
    {
        Game game(data.path.string());
        game.Store().deferPurchases = true;
        const Json waiting = game.Run(Lobby(R"(, "Crystals": 5)") + kOpenShop +
                                      "tap CrystalLow/Buy\nwait 0.5\n"
                                      "tap Buy\nwait 2\nstate");
        EXPECT_EQ(waiting["screens"], Json::array({"Game", "Shop"})) << "no overlay left up for ever";
        EXPECT_EQ(waiting["record"]["Crystals"], 5) << "nothing paid, nothing granted";
        EXPECT_TRUE(Has(waiting["buttons"], "CrystalLow/Buy"));
    }
    // Approved in a later run: it completes then, once.
    Game again(data.path.string());
    const Json granted = again.Run("until button Play\nwait 2\nstore approve\nwait 2\nstate");
    EXPECT_EQ(granted["record"]["Crystals"], 105);
    EXPECT_EQ(again.Run("store handover\nwait 2\nstate")["record"]["Crystals"], 105) << "not granted twice";
}

TEST(ShopTest, TheShopComesBackToWhereItWasOpenedFromAndClosesOnGoingOffline) {
    struct Case {
        const char* what;
        std::string script;  // from the lobby to the shop
        Json under;          // the screens left when the shop closes
    };
    const Case cases[] = {
        {"the lobby's crystals", kOpenShop, Json::array({"Game"})},
        {"the pregame's crystals", "tap Play\nwait 1.5\ntap Crystals/Plus\nwait 1.5\n",
         Json::array({"Game", "Pregame"})},
        {"a refill without crystals", "tap Lives\nwait 1\n", Json::array({"Game", "MoreLives"})},
    };
    for (const Case& c : cases) {
        for (const bool offline : {false, true}) {
            Game game;
            // Lives below the cap so that the refill is offered.
            game.Run("pref Lives 2\n");
            std::string open = c.script;
            if (std::string(c.what) == "a refill without crystals") open += "tap Refill\nwait 1.5\n";
            const Json shop = game.Run(Lobby(R"(, "Crystals": 3)") + open + "state");
            ASSERT_EQ(shop["screens"].back(), "Shop") << c.what << shop["screens"].dump();
            const Json back = game.Run(std::string(offline ? "online off\nwait 6" : "tap Close\nwait 1.5") + "\nstate");
            Json under = c.under;
            // Offline, the lost-connection notice comes over what the shop leaves.
            if (offline) under.push_back("LostConnection");
            EXPECT_EQ(back["screens"], under) << c.what << (offline ? " offline" : "");
            if (under.size() == 1) EXPECT_TRUE(Has(back["buttons"], "Play")) << c.what << ": the lobby is back";
        }
    }
}

// A press on the pregame's crystals as it closes opens no shop over a popup on its way out, which nothing would
// bring the lobby back from: the popup takes no press once its close has begun.
TEST(ShopTest, ThePregameClosingOpensNoShop) {
    Game game;
    const Json lobby = game.Run(Lobby(R"(, "Crystals": 3)") + "tap Play\nwait 1.5\ntap Close\nstate");
    ASSERT_EQ(lobby["screens"].back(), "Pregame");
    // Where the crystals' plus is, pressed in the frame after the close.
    game.Run("tap-at 497 40");
    const Json after = game.Run("wait 2\nstate");
    EXPECT_EQ(after["screens"], Json::array({"Game"})) << after["screens"].dump();
    EXPECT_TRUE(Has(after["buttons"], "Play"));
}

TEST(ShopTest, TheOfferBuysOnlyThePackOnShowAndRecordsOnlyItsOwnPurchase) {
    {
        // The store does not sell the first pack: nothing is on show, and a press buys nothing at all.
        SaveFolder data("shop-unsold");
        std::filesystem::create_directories(data.path);
        std::ofstream(data.path / platform::PlatformConfig::kFileName)
            << R"({"storePrices": {"com.quenmar.valuepack1": null}})";
        Game game(data.path.string());
        const Json offer = game.Run(Lobby(R"(, "Crystals": 5)", 15) + "tap Offer\nwait 1\nstate");
        ASSERT_EQ(offer["screens"].back(), "FirstTimePurchase");
        const Json pressed = game.Run("tap Panel/Buy\nwait 2\nstate");
        EXPECT_FALSE(Has(pressed["texts"], "TEST PURCHASE")) << "no sheet opened";
        EXPECT_EQ(game.Store().Count("com.quenmar.adsremove", "paid") +
                      game.Store().Count("com.quenmar.adsremove", "confirmed"),
                  0);
        EXPECT_FALSE(pressed["record"]["RemoveAdsState"].get<bool>()) << "never the no-ads product";
    }
    Game game;
    game.Run(Lobby(R"(, "Crystals": 5)", 15) +
             "tap Offer\nwait 1\ntap Panel/Buy\nwait 0.5\n"
             "tap Buy\nwait 2\n" +
             kOpenShop + "tap CrystalLow/Buy\nwait 0.5\ntap Buy\nwait 2\ntap Close\nwait 1.5");
    const Json record = game.Record();
    EXPECT_EQ(record["Receipts"], ">com.quenmar.valuepack1>com.quenmar.crystal_low")
        << "each purchase once, by the screen that bought it";
    EXPECT_EQ(record["FirstTimePurchaseCount"], 1);
    EXPECT_EQ(record["ShowFirstTimePurchaseAtLevel"], 25);

    // With every pack bought, an opening closes at once and leaves the world taking presses.
    game.Run(R"(put users/me {"FirstTimePurchaseCount": 5})"
             "\nwait 2");
    CameraFocus::CanInteract = false;
    auto* ui = engine::Runtime::Current().FindObjectOfType<UIService>();
    ASSERT_NE(ui, nullptr);
    ui->ShowPopup<FirstTimePurchasePopupMediator>();
    const Json none = game.Run("wait 1\nstate");
    EXPECT_EQ(none["screens"], Json::array({"Game"}));
    EXPECT_TRUE(CameraFocus::CanInteract);
}

}  // namespace
