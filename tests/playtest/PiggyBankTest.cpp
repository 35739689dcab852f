// The piggy bank by taps: it fills by won levels, opens by itself once when full, pays its rewards with its price
// taken through its crystals and moves on to the next level; the last one emptied takes the piggy away for good;
// an emptying cut short by quitting has paid all the same; short of crystals it opens the shop, which brings it
// back, and offline it tells of the lost connection.
#include "GameScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;

// Level 6 of this folder is won at its first move.
const std::string kQuickWins = TILVARO_TEST_DATA "/../../playtest/piggy";

class Game : public scenario::Game {
public:
    explicit Game(const std::string& data = "") : scenario::Game(scenario::GameOptions(data, kQuickWins)) {}
};

std::string Player(const std::string& fields) {
    return "pref GDPR 1\n"
           R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 6)" +
           fields + "}\nuntil screen Game\nwait 8\n";
}

const Json& Record(const Json& state) { return state["record"]; }
bool Showing(const Json& state, const std::string& screen) { return Has(state["screens"], screen); }

TEST(PiggyBankTest, ItFillsByWinsOpensByItselfOncePaysOutAndMovesOn) {
    Game game;
    const Json filling =
        game.Run(Player(R"(, "Crystals": 250, "Coins": 0, "CurrentPiggyBankMatch2LevelsCompleted": 4)") +
                 "tap Piggy\nwait 1\nstate");
    EXPECT_TRUE(Has(filling["texts"], "4 / 5")) << filling["texts"].dump();
    EXPECT_TRUE(Has(filling["texts"], "x450") && Has(filling["texts"], "x500") && Has(filling["texts"], "x1"));
    // Not full yet: the press only tells how it fills.
    const Json told = game.Run("tap Buy\nwait 1\nstate");
    EXPECT_TRUE(Has(told["texts"], "Every level you win drops coins in. A full piggy can be broken open."));
    EXPECT_EQ(Record(told)["Crystals"], 250);
    EXPECT_EQ(Record(told)["CurrentPiggyBankLevel"], 0);

    // The fifth win fills it; back in the lobby it opens by itself, once.
    const Json full = game.Run(
        "tap Close\nwait 1\nlevel 6\nautoplay\nuntil screen LevelComplete\nwait 2\n"
        "tap Continue\nwait 6\nstate");
    ASSERT_TRUE(Showing(full, "PiggyBank")) << full["screens"].dump();
    EXPECT_TRUE(Has(full["texts"], "Full"));
    EXPECT_EQ(Record(full)["CurrentPiggyBankMatch2LevelsCompleted"], 5);
    EXPECT_TRUE(Record(full)["PiggyBankShown"].get<bool>());
    const Json dismissed = game.Run("tap Close\nwait 1\ntap Settings\nwait 1\ntap Close\nwait 3\nstate");
    EXPECT_FALSE(Showing(dismissed, "PiggyBank")) << "closed by the player, it does not come back by itself";

    // Emptied: 450 crystals less the price of 200, 500 coins and a hammer; the next level shows empty.
    const int coins = Record(dismissed)["Coins"].get<int>();
    const Json paid = game.Run("tap Piggy\nwait 1\ntap Buy\nwait 4\nstate");
    EXPECT_EQ(Record(paid)["Crystals"], 250 - 200 + 450);
    EXPECT_EQ(Record(paid)["Coins"], coins + 500);
    EXPECT_EQ(Record(paid)["LevelBooster1"], 1);
    EXPECT_EQ(Record(paid)["CurrentPiggyBankLevel"], 1);
    EXPECT_EQ(Record(paid)["CurrentPiggyBankMatch2LevelsCompleted"], 0);
    EXPECT_FALSE(Record(paid)["PiggyBankShown"].get<bool>());
    EXPECT_TRUE(Has(paid["texts"], "0 / 8")) << paid["texts"].dump();
    EXPECT_TRUE(Has(paid["texts"], "x700") && Has(paid["texts"], "60m")) << "the next level's rewards";
    EXPECT_TRUE(Has(paid["texts"], "2")) << "its level, counted from 1";
    // A second press in the same opening buys nothing: the next piggy is not full.
    const Json again = game.Run("tap Buy\nwait 2\nstate");
    EXPECT_EQ(Record(again)["Crystals"], 500);
    EXPECT_TRUE(again["errors"].empty()) << again["errors"].dump();
}

TEST(PiggyBankTest, AnEmptyingCutShortByQuittingHasPaidInFull) {
    SaveFolder data("piggy");
    {
        Game game(data.path.string());
        game.Run(Player(R"(, "Crystals": 300, "Coins": 0, "CurrentPiggyBankLevel": 1, "PiggyBankShown": true, )"
                        R"("CurrentPiggyBankMatch2LevelsCompleted": 9)") +
                 "tap Piggy\nwait 1\ntap Buy");
        game.Quit();  // while the piggy bursts, before any icon has flown
    }
    Game again(data.path.string());
    const Json state = again.Run("until screen Game\nwait 2\nstate");
    EXPECT_EQ(Record(state)["Crystals"], 300 - 300 + 700);
    EXPECT_EQ(Record(state)["Coins"], 800);
    EXPECT_EQ(Record(state)["CurrentPiggyBankLevel"], 2);
    EXPECT_GT(Record(state)["InfinityLivesEndTime"]["$time"].get<int64_t>(),
              Record(state)["LastTimePiggyPurchased"]["$time"].get<int64_t>())
        << "the hour of infinite lives runs on from the purchase";
}

TEST(PiggyBankTest, TheLastLevelEmptiedTakesThePiggyAwayForGood) {
    SaveFolder data("piggy");
    {
        Game game(data.path.string());
        const Json last = game.Run(Player(R"(, "Crystals": 600, "CurrentPiggyBankLevel": 4, "PiggyBankShown": true, )"
                                          R"("CurrentPiggyBankMatch2LevelsCompleted": 15)") +
                                   "tap Piggy\nwait 1\ntap Buy\nwait 5\nstate");
        EXPECT_FALSE(Showing(last, "PiggyBank")) << "it closes itself once the rewards have flown";
        EXPECT_FALSE(Has(last["buttons"], "Piggy"));
        EXPECT_EQ(Record(last)["CurrentPiggyBankLevel"], 5);
        EXPECT_EQ(Record(last)["Crystals"], 600 - 600 + 1800);
    }
    // Beyond the last level there is nothing to show: the button stays away, and a win counts without a fault.
    Game game(data.path.string());
    const Json after = game.Run(
        "until screen Game\nwait 8\nlevel 6\nautoplay\nuntil screen LevelComplete\nwait 2\n"
        "tap Continue\nwait 6\nstate");
    EXPECT_FALSE(Has(after["buttons"], "Piggy"));
    EXPECT_FALSE(Showing(after, "PiggyBank"));
    EXPECT_EQ(Record(after)["CurrentPiggyBankMatch2LevelsCompleted"], 1);
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
}

TEST(PiggyBankTest, ShortOfCrystalsItOpensTheShopOrOfflineTellsOfTheLostConnection) {
    Game game;
    const Json shown = game.Run(Player(R"(, "Crystals": 199, "PiggyBankShown": true, )"
                                       R"("CurrentPiggyBankMatch2LevelsCompleted": 5)") +
                                "tap Piggy\nwait 1\ntap-at 270 60\nwait 1\nstate");
    EXPECT_TRUE(Showing(shown, "PiggyBank")) << "the backdrop does not close it";
    // Online, the shop opens in its place and brings it back when it closes.
    const Json shop = game.Run("tap Buy\nwait 2\nstate");
    EXPECT_EQ(shop["screens"], Json::array({"Game", "Shop"}));
    const Json back = game.Run("tap Close\nwait 2\nstate");
    EXPECT_EQ(back["screens"], Json::array({"Game", "PiggyBank"}));
    EXPECT_TRUE(Has(back["texts"], "Full"));
    // Going offline tells of it at once; closed, the popup is there again, and buying tells of it once more.
    const Json reopened = game.Run("online off\nwait 5\ntap Close\nwait 2\nstate");
    ASSERT_EQ(reopened["screens"], Json::array({"Game", "PiggyBank"}));
    const Json offline = game.Run("tap Buy\nwait 2\nstate");
    EXPECT_TRUE(Showing(offline, "LostConnection")) << offline["screens"].dump();
    EXPECT_EQ(Record(offline)["Crystals"], 199);
    EXPECT_EQ(Record(offline)["CurrentPiggyBankLevel"], 0);
}

}  // namespace
