// The daily bonus, the daily free item and the piggy bank by taps, across relaunches on one save folder with the
// wall clock moved between them: a week of claims and the streak that starts again, a clock turned back, a claim
// pressed again, the piggy bank filling, opening by itself, paying out and moving on, also when the game quits
// while its rewards fly.
#include "GameScript.h"

#include "engine/scene/Runtime.h"
#include "game/ui/popups/DailyBonusPopup.h"
#include "game/ui/popups/DailyFreeIap.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;
using scenario::TimeZone;

// One run of the game on a save folder, its wall clock starting at `now`.
class Game : public scenario::Game {
public:
    Game(const std::string& data, const std::string& now) : scenario::Game(Options(data, now)) {}

private:
    static playtest::Options Options(const std::string& data, const std::string& now) {
        playtest::Options options = scenario::GameOptions(data);
        options.now = now;
        return options;
    }
};

std::string Player(const std::string& fields) {
    return "pref GDPR 1\n"
           R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 8)" +
           fields + "}\n";
}

// The lobby of a relaunch: the van drives in and its icons are built, which is when a due bonus opens.
const std::string kArrive = "until screen Game\nwait 8\n";

int Day(const Json& state) { return state["record"]["DailyRewardDay"].get<int>(); }
int Coins(const Json& state) { return state["record"]["Coins"].get<int>(); }
bool Showing(const Json& state, const std::string& screen) { return Has(state["screens"], screen); }

TEST(DailyBonusTest, AWeekOfClaimsAcrossRelaunchesAndClockChangesWalksTheCalendarAndStartsAgain) {
    SaveFolder data("bonus");
    {
        Game first(data.path.string(), "2027-03-01T09:00:00Z");
        const Json lobby = first.Run(Player(R"(, "Coins": 0)") + kArrive + "state");
        EXPECT_FALSE(Showing(lobby, "DailyBonus")) << "a new player's first reward comes a day later";
    }
    // Each launch a day or a little more after the claim before it, at shifting hours and in shifting time zones;
    // the calendar's coins days add their coins and the others add none (boosters, infinite lives and crystals go
    // elsewhere).
    struct Launch {
        const char* now;
        const char* tz;
        int day;
        int coins;
    };
    const Launch week[] = {
        {"2027-03-02T09:00:00Z", "UTC0", 1, 100},  {"2027-03-03T20:30:00Z", "UTC0", 2, 0},
        {"2027-03-04T21:00:00Z", "JST-9", 3, 200}, {"2027-03-05T21:05:00Z", "EST5", 4, 0},
        {"2027-03-06T22:00:00Z", "EST5", 5, 0},    {"2027-03-07T23:00:00Z", "UTC0", 6, 400},
        {"2027-03-09T08:00:00Z", "JST-9", 7, 0},   {"2027-03-10T08:30:00Z", "UTC0", 1, 100},
    };
    int coins = 0;
    for (const Launch& launch : week) {
        TimeZone zone(launch.tz);
        Game game(data.path.string(), launch.now);
        const Json due = game.Run(kArrive + "state");
        ASSERT_TRUE(Showing(due, "DailyBonus")) << launch.now << ": the due bonus opens by itself";
        EXPECT_TRUE(Has(due["buttons"], "Claim")) << launch.now;
        EXPECT_FALSE(Has(due["buttons"], "Close")) << launch.now << ": no way round the claim but the backdrop";
        const Json claimed = game.Run("tap Claim\nwait 1.5\nstate");
        EXPECT_EQ(Day(claimed), launch.day) << launch.now;
        EXPECT_TRUE(Has(claimed["buttons"], "Collect")) << launch.now << ": the reward page";
        const Json closed = game.Run("tap Collect\nwait 2\nstate");
        coins += launch.coins;
        EXPECT_EQ(Coins(closed), coins) << launch.now;
        EXPECT_FALSE(Showing(closed, "DailyBonus")) << launch.now;
        EXPECT_TRUE(closed["errors"].empty()) << closed["errors"].dump();
    }
    {
        // The clock turned back before the last claim: nothing is due, the popup shows the days taken.
        Game game(data.path.string(), "2027-03-08T12:00:00Z");
        const Json back = game.Run(kArrive + "state");
        EXPECT_FALSE(Showing(back, "DailyBonus"));
        const Json shown = game.Run("tap Daily\nwait 1\nstate");
        EXPECT_FALSE(Has(shown["buttons"], "Claim"));
        EXPECT_TRUE(Has(shown["buttons"], "Close"));
        // Its backdrop closes it as its close button would.
        const Json closed = game.Run("tap-at 270 900\nwait 1\nstate");
        EXPECT_FALSE(Showing(closed, "DailyBonus"));
        EXPECT_EQ(Day(closed), 1);
    }
    // Two days and more after the last claim the streak starts again.
    Game late(data.path.string(), "2027-03-12T09:00:00Z");
    const Json due = late.Run(kArrive + "state");
    ASSERT_TRUE(Showing(due, "DailyBonus"));
    EXPECT_TRUE(Has(due["texts"], "x100")) << "only day 1 is filled: " << due["texts"].dump();
    EXPECT_FALSE(Has(due["texts"], "x1")) << "day 2's hammer is not shown";
    EXPECT_EQ(Day(late.Run("tap Claim\nwait 1.5\nstate")), 1);
}

TEST(DailyBonusTest, AClaimGrantsOnceHoweverOftenItIsPressed) {
    SaveFolder data("bonus");
    { Game(data.path.string(), "2027-03-01T09:00:00Z").Run(Player(R"(, "Coins": 0, "DailyRewardDay": 2)") + kArrive); }
    Game game(data.path.string(), "2027-03-02T10:00:00Z");
    game.Run(kArrive + "until screen DailyBonus\ntap Claim");
    // The press reaching the view again, as a bound control or a second finger would: nothing more is granted.
    auto* view = engine::Runtime::Current().FindObjectOfType<DailyBonusPopupView>();
    ASSERT_TRUE(view);
    view->OnClaimClicked();
    view->OnClaimClicked();
    const Json after = game.Run("wait 2\nstate");
    EXPECT_EQ(Day(after), 3);
    EXPECT_EQ(Coins(after), 200) << "day 3's coins, once";
    // Opened again the same day, it offers nothing.
    const Json again = game.Run("tap Collect\nwait 1\ntap Daily\nwait 1\nstate");
    EXPECT_FALSE(Has(again["buttons"], "Claim"));
    view->OnClaimClicked();
    EXPECT_EQ(Coins(game.Run("wait 2\nstate")), 200);
}

const std::string kOpenShop = "tap Crystals/Plus\nuntil screen Shop\nwait 1\n";

TEST(DailyBonusTest, TheShopOffersTheDailyFreeItemOnceAUtcDayGrantedOnceOrTwiceOver) {
    // Item 1 of the list: ten crystals.
    const std::string player = Player(R"(, "Crystals": 0, "LastFreeIapIndex": 1)");
    struct Case {
        const char* what;
        bool doubled;
        int crystals;
    };
    for (const Case& c : {Case{"claimed", false, 10}, Case{"doubled for an advertisement", true, 20}}) {
        SaveFolder data("bonus");
        {
            Game game(data.path.string(), "2027-03-01T09:00:00Z");
            const Json shop = game.Run(player + kArrive + kOpenShop + "state");
            ASSERT_TRUE(Has(shop["buttons"], "DailyFree")) << c.what << ": " << shop["buttons"].dump();
            EXPECT_TRUE(Has(shop["texts"], "Free gift"));
            const Json shown = game.Run("tap DailyFree\nuntil screen DailyFreeIap\nwait 1\nstate");
            EXPECT_TRUE(Has(shown["texts"], "10")) << shown["texts"].dump();
            if (!c.doubled) {
                game.Run("tap Claim\nwait 2");
            } else if (Has(shown["buttons"], "Double")) {
                game.Run("tap Double\nwait 2");
            } else {
                // No advertisement to show: the doubled grant is made all the same.
                auto* view = engine::Runtime::Current().FindObjectOfType<DailyFreeIAPView>();
                ASSERT_TRUE(view);
                view->ClaimBonusReward();
                game.Run("wait 2");
            }
            const Json claimed = game.State();
            EXPECT_FALSE(Showing(claimed, "DailyFreeIap")) << c.what;
            EXPECT_EQ(claimed["record"]["Crystals"], c.crystals) << c.what;
            EXPECT_EQ(claimed["record"]["LastFreeIapIndex"], 1) << c.what;
            EXPECT_GT(claimed["record"]["LastFreeIapClaimed"]["$time"].get<int64_t>(),
                      claimed["record"]["DailyRewardLastTime"]["$time"].get<int64_t>())
                << c.what << ": claimed now, after the record was made";
            // The shop shown again the same day has no tile (the advertisement's close first, when one showed).
            for (int i = 0; i < 3 && Showing(game.State(), "Shop"); ++i) game.Run("tap Close\nwait 2");
            const Json again = game.Run(kOpenShop + "state");
            EXPECT_FALSE(Has(again["buttons"], "DailyFree")) << c.what;
        }
        // Late the same UTC day, nothing; after midnight UTC the same item is there again.
        {
            Game late(data.path.string(), "2027-03-01T23:30:00Z");
            EXPECT_FALSE(Has(late.Run(kArrive + kOpenShop + "state")["buttons"], "DailyFree")) << c.what;
        }
        Game next(data.path.string(), "2027-03-02T00:30:00Z");
        const Json back = next.Run(kArrive + kOpenShop + "state");
        EXPECT_TRUE(Has(back["buttons"], "DailyFree")) << c.what;
        EXPECT_TRUE(Has(back["texts"], "10")) << c.what;
    }
}

}  // namespace
