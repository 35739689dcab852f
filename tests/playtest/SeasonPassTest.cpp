// The season pass by taps: won levels fill it, a row is claimed once, the paid track asks for the pass, and the
// pass bought on the test sheet opens the paid rows reached and gives 8 lives until its season ends, over a
// relaunch; its receipt is recorded once, and only for the pass. A season that has ended opens no popup. And three
// months in two zones, with a change to summer time and a move between them, lose nothing of the pass.
#include "GameScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;
using scenario::TimeZone;

// Level 6 of this folder is won at its first move.
const std::string kQuickWins = TILVARO_TEST_DATA "/../../playtest/piggy";
constexpr const char* kPass = "com.quenmar.vipseasonpass";

class Game : public scenario::Game {
public:
    explicit Game(const std::string& data = "", const std::string& now = "2027-03-10T10:00:00Z")
        : scenario::Game(Options(data, now)) {}
    Json Record() { return State()["record"]; }

private:
    static playtest::Options Options(const std::string& data, const std::string& now) {
        playtest::Options options = scenario::GameOptions(data, kQuickWins);
        options.now = now;
        return options;
    }
};

// A player past the story whose daily bonus is not due in these months, so that nothing opens over the lobby.
std::string Player(const std::string& fields = "") {
    return "pref GDPR 1\n"
           R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 6, )"
           R"("Coins": 0, "Crystals": 0, "DailyRewardLastTime": {"$time": 639658944000000000})" +
           fields + "}\nuntil screen Game\nwait 8\n";
}

// The lobby's season medallion opens the popup, whose doors take a second to open.
const std::string kOpenPass = "tap Season\nuntil screen VIP\nwait 2\n";
const std::string kClosePass = "tap VIPPopup/Panel/Close\nwait 2\n";
const std::string kWin = "level 6\nautoplay\nuntil screen LevelComplete\nwait 2\ntap Continue\nwait 6\n";

const Json& Pass(const Json& state) { return state["record"]["VIPProgress"]; }
bool Showing(const Json& state, const std::string& screen) { return Has(state["screens"], screen); }
int Receipts(const Json& record, const std::string& id) {
    const std::string text = record["Receipts"].is_string() ? record["Receipts"].get<std::string>() : "";
    int count = 0;
    for (size_t at = text.find(id); at != std::string::npos; at = text.find(id, at + 1)) ++count;
    return count;
}

TEST(SeasonPassTest, WinsFillThePassRowsAreClaimedOnceAndThePassGivesEightLivesUntilTheSeasonEnds) {
    SaveFolder folder("season");
    {
        Game game(folder.path.string());
        // The first opening gives the first XP: level 1 opens on both tracks.
        const Json opened = game.Run(Player() + kOpenPass + "state");
        ASSERT_TRUE(Showing(opened, "VIP")) << opened["screens"].dump();
        EXPECT_EQ(Pass(opened)["currentLevel"], 1);
        EXPECT_EQ(Pass(opened)["freeStates"][0], 1);
        EXPECT_TRUE(Has(opened["texts"], "0/2")) << opened["texts"].dump();
        EXPECT_TRUE(Has(opened["texts"], "21d")) << "the season ends with March";

        // Claimed once: level 1's free 100 coins, and the row takes no second press.
        const Json claimed = game.Run("tap \"Level 1/Free\"\nwait 3\nstate");
        EXPECT_EQ(claimed["record"]["Coins"], 100);
        EXPECT_EQ(Pass(claimed)["freeStates"][0], 2);
        EXPECT_FALSE(Has(claimed["buttons"], "Free")) << claimed["buttons"].dump();

        // Two wins reach level 2.
        const Json won = game.Run(kClosePass + kWin + kWin + kOpenPass + "state");
        EXPECT_EQ(Pass(won)["currentLevel"], 2);
        EXPECT_EQ(Pass(won)["freeStates"][1], 1);

        // The paid row reached asks for the pass; bought on the test sheet, both paid rows reached open.
        const Json offered = game.Run("tap \"Level 1/Pass\"\nuntil screen VIPPurchase\nwait 1\nstate");
        EXPECT_TRUE(Has(offered["texts"], "$7.99")) << offered["texts"].dump();
        const Json bought = game.Run("tap VIPPurchasePopup/Panel/Buy\nwait 0.5\ntap Buy\nwait 3\nstate");
        EXPECT_TRUE(Pass(bought)["vip"].get<bool>());
        EXPECT_EQ(Pass(bought)["vipStates"][0], 1);
        EXPECT_EQ(Pass(bought)["vipStates"][1], 1);
        EXPECT_EQ(Pass(bought)["vipStates"][2], 0);
        EXPECT_EQ(bought["record"]["MaxHealth"], 8);
        EXPECT_EQ(Receipts(bought["record"], kPass), 1);
        EXPECT_TRUE(bought["record"]["IsSpender"].get<bool>());

        // Level 1's paid reward: 20 crystals, once; level 2's row still waits.
        const Json paid = game.Run("tap \"Level 1/Pass\"\nwait 3\nstate");
        EXPECT_EQ(paid["record"]["Crystals"], 20);
        EXPECT_EQ(Pass(paid)["vipStates"][0], 2);
        EXPECT_EQ(Pass(paid)["vipStates"][1], 1);

        // Another product bought later records no receipt of the pass.
        const Json shop = game.Run(kClosePass +
                                   "tap Crystals/Plus\nuntil screen Shop\nwait 1\n"
                                   "tap CrystalLow/Buy\nwait 0.5\ntap Buy\nwait 2\nstate");
        EXPECT_EQ(Receipts(shop["record"], kPass), 1) << shop["record"]["Receipts"].dump();
    }
    {
        // A relaunch keeps the pass and its lives.
        Game game(folder.path.string(), "2027-03-20T10:00:00Z");
        const Json back = game.Run("until screen Game\nwait 8\nstate");
        EXPECT_TRUE(Pass(back)["vip"].get<bool>());
        EXPECT_EQ(Pass(back)["vipStates"][0], 2);
        EXPECT_EQ(back["record"]["MaxHealth"], 8);
        EXPECT_EQ(back["lives"], 8) << "ten days away fill the lives up to the pass's cap";

        // April: a new season without the pass, and the cap back at 5.
        const Json april = game.Run("clock 2027-04-01T00:00:05Z\nwait 3\nstate");
        EXPECT_FALSE(Pass(april)["vip"].get<bool>());
        EXPECT_EQ(Pass(april)["currentLevel"], 0);
        EXPECT_EQ(april["record"]["MaxHealth"], 5);
    }
}

TEST(SeasonPassTest, ASeasonThatHasEndedOpensNoPopupAndLeavesTheLobbyPressable) {
    Game game;
    // Long past every season this run knows of: the medallion still stands, but opens nothing.
    const Json ended = game.Run(Player() + "clock 2027-09-01T10:00:00Z\ntap Season\nwait 3\nstate");
    EXPECT_FALSE(Showing(ended, "VIP")) << ended["screens"].dump();
    const Json pressable = game.Run("tap Play\nuntil screen Pregame\nstate");
    EXPECT_TRUE(Showing(pressable, "Pregame"));
}

TEST(SeasonPassTest, ThreeMonthsInTwoZonesLoseNothingOfThePass) {
    SaveFolder folder("season");
    // March in the Pacific zone (summer time begins on the 14th): the pass bought and a row claimed.
    {
        TimeZone pacific("PST8PDT,M3.2.0,M11.1.0");
        Game game(folder.path.string(), "2027-03-10T18:00:00Z");
        const Json march = game.Run(Player() + kOpenPass +
                                    "tap \"Level 1/Free\"\nwait 3\n"
                                    "tap \"Level 1/Pass\"\nuntil screen VIPPurchase\nwait 1\n"
                                    "tap VIPPurchasePopup/Panel/Buy\nwait 0.5\ntap Buy\nwait 3\nstate");
        ASSERT_TRUE(Pass(march)["vip"].get<bool>());
        const Json summer = game.Run("clock 2027-03-15T18:00:00Z\nwait 2\nrestart\nuntil screen Game\nwait 8\nstate");
        EXPECT_TRUE(Pass(summer)["vip"].get<bool>()) << "summer time is no new season";
        EXPECT_EQ(Pass(summer)["freeStates"][0], 2);
    }
    // A move to UTC+10 in March's last days, and a relaunch there in its last local hour.
    {
        TimeZone east("AEST-10");
        Game game(folder.path.string(), "2027-03-30T02:00:00Z");
        const Json moved = game.Run("until screen Game\nwait 8\nstate");
        EXPECT_TRUE(Pass(moved)["vip"].get<bool>()) << "a move between zones is no new season";
        EXPECT_EQ(Pass(moved)["freeStates"][0], 2);
        EXPECT_EQ(moved["record"]["MaxHealth"], 8);
        const Json lastHour = game.Run("clock 2027-03-31T13:30:00Z\nrestart\nuntil screen Game\nwait 8\nstate");
        EXPECT_TRUE(Pass(lastHour)["vip"].get<bool>()) << "23:30 on the last local day is still March";
        // April's season begins at local midnight: fresh, and the XP of April's wins is kept.
        const Json april = game.Run("clock 2027-03-31T14:00:05Z\nwait 3\n" + kWin + "state");
        EXPECT_FALSE(Pass(april)["vip"].get<bool>());
        EXPECT_EQ(april["record"]["MaxHealth"], 5);
        EXPECT_EQ(Pass(april)["currentLevel"], 1);
    }
    // Back west for May: April's progress came along until May began; May starts fresh again.
    {
        TimeZone pacific("PST8PDT,M3.2.0,M11.1.0");
        Game game(folder.path.string(), "2027-04-20T18:00:00Z");
        const Json back = game.Run("until screen Game\nwait 8\nstate");
        EXPECT_EQ(Pass(back)["currentLevel"], 1) << "April's level, after the move back";
        const Json may = game.Run("clock 2027-05-02T18:00:00Z\nrestart\nuntil screen Game\nwait 8\nstate");
        EXPECT_EQ(Pass(may)["currentLevel"], 0);
        EXPECT_FALSE(Pass(may)["vip"].get<bool>());
    }
}

}  // namespace
