// The delivery event by taps: its medallion flies the camera to the delivery spot, where the free crate opens for
// nothing, the blue one for an advertisement and the plum one for its crystals; each then counts its cooldown down,
// also across a relaunch, and is ready again once it has run out. Short of crystals the shop opens and brings the
// same crates back; offline the lost-connection popup leaves the screen's buttons working. An event that has ended
// under its medallion opens nothing and leaves the lobby's controls working. Three months of weekly visits, moving
// between a zone west of UTC with a daylight-saving change and one east of it, lose no cooldown and no progress.
#include "GameScript.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;
using scenario::TimeZone;

std::string Player(const std::string& fields) {
    return "pref GDPR 1\n"
           R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 4)" +
           fields + "}\nuntil screen Game\nwait 8\n";
}
const char* kToDelivery = "tap DeliveryMedallion\nuntil screen DeliveryEvent\nwait 3\n";
// After a relaunch the lobby comes back on its own.
const char* kRelaunch = "restart\nuntil button Play\nwait 3\n";

const Json& Record(const Json& state) { return state["record"]; }
bool Reaches(const Json& state, const std::string& button) { return Has(state["buttons"], button); }
bool Shows(const Json& state, const std::string& screen) { return Has(state["screens"], screen); }
int Countdowns(const Json& state) {
    int count = 0;
    for (const auto& b : state["buttons"]) count += b.get<std::string>().find("Countdown") != std::string::npos;
    return count;
}

TEST(DeliveryEventTest, CratesOpenForFreeForAnAdvertisementAndForCrystalsAndWaitOutTheirCooldownOverARelaunch) {
    SaveFolder folder("delivery");
    scenario::Game game(scenario::GameOptions(folder.path.string()));
    const Json lobby = game.Run(Player(R"(, "Coins": 0, "Crystals": 50)") + "state");
    ASSERT_TRUE(Reaches(lobby, "DeliveryMedallion")) << lobby["buttons"].dump();
    // Never opened: every crate is ready, each with its own way.
    const Json fresh = game.Run(std::string(kToDelivery) + "state");
    EXPECT_EQ(fresh["camera"]["view"], "Delivery");
    for (const char* way : {"Open", "Watch", "Buy", "Back", "Plus"}) EXPECT_TRUE(Reaches(fresh, way)) << way;
    EXPECT_TRUE(Has(fresh["texts"], "30"));

    const Json free = game.Run("tap Open\nwait 1\nstate");
    EXPECT_GT(Record(free)["Coins"].get<int>(), 0);
    EXPECT_EQ(Record(free)["Crystals"], 50);
    EXPECT_TRUE(Has(free["texts"], "3 H ")) << free["texts"].dump();

    const Json watched = game.Run("tap Watch\nwait 1\nstate");
    EXPECT_TRUE(Has(watched["texts"], "Advertisement"));
    EXPECT_GT(Record(watched)["Coins"].get<int>() + Record(watched)["Crystals"].get<int>(),
              Record(free)["Coins"].get<int>() + 50);
    game.Run("wait 6\ntap Close\nwait 1");

    const Json bought = game.Run("tap Buy\nwait 1\nstate");
    EXPECT_EQ(Record(bought)["Crystals"].get<int>(), Record(watched)["Crystals"].get<int>() - 30);
    bool reported = false;
    for (const auto& event : bought["events"])
        reported |=
            event["name"] == "goods_purchase_with_gems" || event.dump().find("deliverycrate") != std::string::npos;
    EXPECT_TRUE(reported) << bought["events"].dump();
    EXPECT_EQ(Countdowns(bought), 3);
    // A press on a counting crate only jiggles it.
    const Json jiggled = game.Run("tap Canvas/Countdown\nwait 0.5\nstate");
    EXPECT_EQ(Record(jiggled)["Coins"], Record(bought)["Coins"]);

    // Back in the lobby; a relaunch later the crates still count.
    const Json back = game.Run("tap Back\nuntil button Play\nwait 2\nstate");
    EXPECT_EQ(back["camera"]["view"], "Main");
    EXPECT_FALSE(Shows(back, "DeliveryEvent"));
    const Json relaunched = game.Run(std::string(kRelaunch) + kToDelivery + "state");
    EXPECT_EQ(Countdowns(relaunched), 3) << relaunched["buttons"].dump();
    EXPECT_FALSE(Reaches(relaunched, "Open"));

    // Four hours on only the free crate is ready again; a day on all three are.
    const Json later = game.Run("tap Back\nuntil button Play\nclock 2027-03-01T14:00:10Z\n" + std::string(kRelaunch) +
                                kToDelivery + "state");
    EXPECT_TRUE(Reaches(later, "Open"));
    EXPECT_EQ(Countdowns(later), 2);
    const Json nextDay = game.Run("tap Back\nuntil button Play\nclock 2027-03-02T10:30:00Z\n" + std::string(kRelaunch) +
                                  kToDelivery + "state");
    EXPECT_EQ(Countdowns(nextDay), 0);
    EXPECT_TRUE(Reaches(nextDay, "Buy"));
}

TEST(DeliveryEventTest, ShortOfCrystalsTheShopOpensAndBringsTheSameCratesBackAndOfflineTheButtonsStayUsable) {
    scenario::Game game;
    const Json there = game.Run(Player(R"(, "Crystals": 10)") + kToDelivery + "state");
    const Json shop = game.Run("tap Buy\nuntil screen Shop\nwait 1\nstate");
    EXPECT_FALSE(Shows(shop, "DeliveryEvent"));
    EXPECT_EQ(Record(shop)["Crystals"], 10);
    const Json returned = game.Run("tap Close\nuntil screen DeliveryEvent\nwait 2\nstate");
    EXPECT_EQ(returned["camera"]["view"], "Delivery");
    for (const auto& text : there["texts"]) EXPECT_TRUE(Has(returned["texts"], text)) << text;
    EXPECT_TRUE(Reaches(returned, "Back") && Reaches(returned, "Plus"));

    // The store offline: the lost connection is told, and the screen's buttons answer again once it is closed.
    game.Run("online off\nuntil screen LostConnection\nwait 1\ntap Close\nwait 1");
    const Json offline = game.Run("tap Plus\nuntil screen LostConnection\nwait 1\nstate");
    EXPECT_FALSE(Shows(offline, "Shop"));
    const Json after = game.Run("tap Close\nwait 1\nstate");
    EXPECT_TRUE(Reaches(after, "Back") && Reaches(after, "Plus")) << after["buttons"].dump();
    const Json home = game.Run("tap Back\nuntil button Play\nwait 1\nstate");
    EXPECT_FALSE(Shows(home, "DeliveryEvent"));
}

TEST(DeliveryEventTest, TheStoreClosedWhileTheScreenClosesBringsTheScreenBackWhole) {
    scenario::Game game;
    game.Run(Player(R"(, "Crystals": 10)") + kToDelivery);
    // The shop opens over the screen's closing; closing it at once takes the screen back mid-animation.
    const Json back = game.Run("tap Plus\nwait 0.2\ntap Close\nwait 2\nstate");
    ASSERT_TRUE(Shows(back, "DeliveryEvent")) << back["screens"].dump();
    EXPECT_TRUE(Reaches(back, "Back") && Reaches(back, "Plus")) << back["buttons"].dump();
    EXPECT_TRUE(Has(back["texts"], "Fresh crates for the camp!"));
}

// The crystals crate pressed, short of crystals, as the screen still opens, and again through the shop as it opens:
// the second press finds the screen already on its way out and leaves it alone, so the shop's close brings it back.
TEST(DeliveryEventTest, ACratePressedAgainWhileTheShopOpensLeavesTheScreenToComeBack) {
    scenario::Game game;
    game.Run(Player(R"(, "Crystals": 0)") +
             "until button DeliveryMedallion\nwait 1\ntap DeliveryMedallion\nwait 0.15\n"
             "tap Buy\nwait 0.77\ntap Canvas/Buy\nwait 0.35\ntap Close\nwait 3");
    const Json back = game.State();
    ASSERT_TRUE(Shows(back, "DeliveryEvent")) << back["screens"].dump();
    EXPECT_TRUE(Reaches(back, "Back")) << back["buttons"].dump();
}

TEST(DeliveryEventTest, TheMedallionOfAnEventThatHasEndedOpensNothingAndLeavesTheLobbyUsable) {
    scenario::Game game;
    // Thursday, a minute before the delivery ends at midnight.
    const Json lobby = game.Run("clock 2027-03-04T23:59:00Z\n" + Player("") + "state");
    ASSERT_TRUE(Reaches(lobby, "DeliveryMedallion")) << lobby["buttons"].dump();
    const Json ended = game.Run("wait 62\ntap DeliveryMedallion\nwait 3\nstate");
    EXPECT_TRUE(Has(ended["texts"], "Ended")) << ended["texts"].dump();
    EXPECT_FALSE(Shows(ended, "DeliveryEvent"));
    EXPECT_NE(ended["camera"]["view"], "Delivery");
    // The gate was left open: the next guarded control still answers.
    const Json vans = game.Run("tap Vans\nuntil screen Clients\nstate");
    EXPECT_TRUE(Shows(vans, "Clients"));
}

TEST(DeliveryEventTest, ThreeMonthsOfVisitsAcrossZonesAndAClockChangeLoseNoCooldown) {
    SaveFolder folder("delivery");
    TimeZone zone("PST8PDT");
    scenario::Game game(scenario::GameOptions(folder.path.string()));
    game.Run(Player(R"(, "Coins": 0)"));
    int coins = 0;
    // Every other Monday noon UTC from March to May: the daylight-saving change in California falls on 14 March.
    const char* mondays[] = {"2027-03-01", "2027-03-15", "2027-03-29", "2027-04-12",
                             "2027-04-26", "2027-05-10", "2027-05-24"};
    int visit = 0;
    for (const char* monday : mondays) {
        SCOPED_TRACE(monday);
        const bool west = visit++ % 2 == 0;
        TimeZone::Set(west ? "PST8PDT" : "UTC-10");
        const Json there =
            game.Run("clock " + std::string(monday) + "T12:00:00Z\n" + kRelaunch + kToDelivery + "state");
        ASSERT_TRUE(Reaches(there, "Open")) << there["buttons"].dump();
        const Json opened = game.Run("tap Open\nwait 1\nstate");
        EXPECT_GT(Record(opened)["Coins"].get<int>(), coins);
        coins = Record(opened)["Coins"].get<int>();
        // Moved to the other side of the world an hour and a half later, the crate still has its hours to go.
        TimeZone::Set(west ? "UTC-10" : "PST8PDT");
        const Json moved = game.Run("tap Back\nuntil button Play\nclock " + std::string(monday) + "T13:30:00Z\n" +
                                    kRelaunch + kToDelivery + "state");
        EXPECT_FALSE(Reaches(moved, "Open"));
        EXPECT_TRUE(Has(moved["texts"], "2 H ")) << moved["texts"].dump();
        EXPECT_EQ(Record(moved)["Coins"], coins);
        game.Run("tap Back\nuntil button Play");
    }
    // Every week's event kept its own stored progress.
    const Json first = game.Run("get users/me/Events/Delivery-2027-03-01");
    EXPECT_NE(first["value"].dump().find("Delivery-2027-03-01"), std::string::npos) << first.dump();
}

}  // namespace
