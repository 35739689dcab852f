// The fishing event by taps: a cast's timing picks the crate that is caught, the prize is opened and collected and
// the camera comes back to the lake; the tickets run out, come back on the free ticket's timer (also over a
// relaunch, in another time zone) and are bought for crystals, or lead to the shop when crystals are short; the
// ticket store closed while the lake's screen is still closing, a cast or store press outside the lake's view and
// a second close press; and the store's buttons after the offline way to the shop.
#include "GameScript.h"
#include "playtest/GameProbe.h"

#include "engine/scene/Runtime.h"
#include "game/economy/FishingCrate.h"
#include "game/economy/FishingGame.h"
#include "game/economy/events/EventController.h"
#include "game/economy/events/EventMedallion.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;
using scenario::TimeZone;

// A Thursday, the first day of a fishing event of the calendar.
constexpr const char* kThursday = "2027-03-04T10:00:00Z";

// The prize crate set down on the jetty, if one is there.
FishingCrate* Prize() {
    for (FishingCrate* crate : engine::Runtime::Current().FindObjectsOfType<FishingCrate>()) {
        if (crate->CollectionType() == FishingCrate::FishingCollectionType::ShownAsPrize) return crate;
    }
    return nullptr;
}

class Game : public scenario::Game {
public:
    explicit Game(const std::string& now = kThursday, const std::string& data = "")
        : scenario::Game(Options(data, now)) {}

    // A player past the events' level, through the story, not yet asked for a rating, and in the lobby with the
    // van's icons built.
    void Arrive(const std::string& fields = "") {
        Run("pref GDPR 1\n"
            R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 7, "LastMatch2Level": 12, )"
            R"("ShowRateUsAtLevel": 99)" +
            fields +
            "}\n"
            "until screen Game\nwait 8");
        // A new day's bonus opens by itself over the lobby; taken, it goes.
        if (Has(State()["screens"], "DailyBonus")) Run("tap Claim\nwait 1.5\ntap Collect\nwait 2");
    }

    // The running fishing event of the calendar.
    static FishingEventData* Event() {
        EventController* controller = EventController::Manager;
        if (!controller) return nullptr;
        for (EventData* event : controller->GetActiveEvents()) {
            if (auto* fishing = dynamic_cast<FishingEventData*>(event)) return fishing;
        }
        return nullptr;
    }
    static FishingScreenMediator* Screen() {
        auto* ui = engine::Runtime::Current().FindObjectOfType<UIService>();
        return ui ? ui->TryToGetWindow<FishingScreenMediator>() : nullptr;
    }
    static MetronomeUI* Needle() { return engine::Runtime::Current().FindObjectOfType<MetronomeUI>(); }
    static bool AtView(CameraViewState::State state) {
        CameraViewState* view = CameraFocus::viewState;
        return view && view->state == state;
    }
    static int Tickets() {
        FishingScreenMediator* screen = Screen();
        EventProgressState* progress = screen ? screen->Progress() : nullptr;
        return progress && !progress->Progresses.empty() ? progress->Progresses[0].progress : -1;
    }
    static engine::DateTime FreeTicketAt() {
        FishingScreenMediator* screen = Screen();
        EventProgressState* progress = screen ? screen->Progress() : nullptr;
        return progress && !progress->Progresses.empty() ? progress->Progresses[0].dateTime : engine::DateTime();
    }
    static int Crystals(const Json& state) { return state["record"]["Crystals"].get<int>(); }

    // Opens the running fishing event as its medallion does.
    // By the lobby's medallion, which takes the press once the stored progress has been read.
    void OpenFishing() {
        EXPECT_TRUE(Until([] { return EventController::Manager && EventController::Manager->IsRestored(); }));
        ASSERT_TRUE(Event());
        Run("until button FishingMedallion\ntap FishingMedallion");
    }
    // Frames until `done` holds; false after `seconds` of game time.
    template <typename F>
    bool Until(F done, double seconds = 30) {
        for (double t = 0; t < seconds; t += 1 / 30.0) {
            if (done()) return true;
            Run("wait 0.0333");
        }
        return done();
    }
    // Waits for the moment a tap stops the needle within a few degrees of `target`, taps Cast and answers where
    // the needle stopped.
    float CastAt(float target) {
        MetronomeUI* dial = Needle();
        EXPECT_TRUE(dial);
        if (!dial) return 0;
        // A tap lands a frame after it is made: the needle moves a frame's turn meanwhile.
        const float lead = dial->speed / 30;
        Until([&] {
            float next = dial->NeedleAngle() + (dial->movingRight ? lead : -lead);
            return !dial->isStopped && std::abs(next - target) <= lead / 2 + 0.01f;
        });
        Run("tap Cast");
        EXPECT_TRUE(dial->isStopped);
        return dial->NeedleAngle();
    }
    // Opens the prize crate, collects it, and waits for the lake's screen to come back.
    void Collect() {
        EXPECT_TRUE(Until(
            [] { return Prize() && AtView(CameraViewState::State::FishingClaim) && !CameraFocus::IsBlending(); }));
        Run("tap Open");
        EXPECT_TRUE(Until([] { return Prize() && Prize()->HasOpened(); }, 3));
        Run("tap Open\nuntil screen FishingEvent\nuntil button Cast");
    }
    // Casts and collects.
    float CastAndCollect(float target) {
        float stopped = CastAt(target);
        Collect();
        return stopped;
    }

private:
    static playtest::Options Options(const std::string& data, const std::string& now) {
        playtest::Options options = scenario::GameOptions(data);
        options.now = now;
        return options;
    }
};

bool Showing(const Json& state, const std::string& screen) { return Has(state["screens"], screen); }

// Which of the event's crates the needle's angle lands: the narrowest zone that holds it.
int CrateAt(float angle) {
    MetronomeUI* dial = Game::Needle();
    std::optional<MetronomeUI::Prize> zone = dial ? dial->GetLandedSegmentPrize(angle) : std::nullopt;
    return zone ? zone->fishingCrateNumber : -1;
}

TEST(FishingTest, ACastsTimingPicksTheCrateAndTicketsRunOutAndAreBought) {
    Game game;
    game.Arrive(R"(, "Crystals": 150)");
    // An event never opened is ready: its medallion's dot is lit.
    auto* medallion = engine::Runtime::Current().FindObjectOfType<FishingMedallion>();
    ASSERT_NE(medallion, nullptr);
    EXPECT_TRUE(medallion->NotificationShown());
    game.OpenFishing();
    // The first visit: three tickets, told by the notice, the next free one due in an hour.
    game.Run("until screen FishingFreeTicket\ntap Collect\nuntil screen FishingEvent\nuntil button Cast");
    EXPECT_EQ(Game::Tickets(), 3);
    const engine::DateTime due = Game::FreeTicketAt();
    EXPECT_NEAR((due - engine::DateTime::UtcNow()).TotalSeconds(), 3600, 30);

    const char* crates[] = {"SeaCrate", "Chest", "GoldenChest"};
    int tickets = 3;
    for (float target : {0.f, 38.f, -15.f}) {
        Json before = game.State();
        float stopped = game.CastAt(target);
        const int expected = CrateAt(stopped);
        // One ticket spent and saved before the camera reaches the water.
        EXPECT_EQ(Game::Tickets(), --tickets);
        // The flight to the water ends well within the four seconds before the camera moves on; the screen is
        // gone once its closing has played.
        double flight = 0.5;
        game.Run("wait 0.5");
        EXPECT_FALSE(Showing(game.State(), "FishingEvent"));
        EXPECT_TRUE(game.Until(
            [&] {
                flight += 1 / 30.0;
                return Prize() != nullptr;
            },
            4));
        EXPECT_LT(flight, 3.0);
        FishingCrate* prize = Prize();
        ASSERT_TRUE(prize);
        EXPECT_EQ(prize->GetEntity().Name().rfind(crates[expected], 0), 0u) << "stopped at " << stopped;
        // The prize's set is paid as it is shown.
        const Crate& crate = Game::Event()->Crates[expected];
        int crystals = 0;
        for (const EventReward& reward : crate.PossibleRewards[prize->RewardNumber()].eventRewards)
            crystals += reward.rewardType == RewardType::Crystals ? reward.rewardCount : 0;
        game.Run("wait 1");
        EXPECT_EQ(Game::Crystals(game.State()), Game::Crystals(before) + crystals);
        game.Collect();
    }
    // Aimed at the gold, the centre, and at the two outer bands: each its own crate.
    EXPECT_EQ(Game::Tickets(), 0);
    EXPECT_EQ(Game::FreeTicketAt(), due);  // casts do not move the free ticket

    // No tickets: the cast button opens the store, which sells five for 100 crystals.
    game.Run("tap Cast\nuntil screen FishingStore\nwait 0.5");
    Json state = game.State();
    EXPECT_FALSE(Showing(state, "FishingEvent"));
    const int crystals = Game::Crystals(state);
    ASSERT_GE(crystals, 100);
    game.Run("tap Buy\nuntil screen FishingEvent\nuntil button Cast\nwait 1.5");
    state = game.State();
    EXPECT_EQ(Game::Crystals(state), crystals - 100);
    EXPECT_TRUE(Has(state["texts"], "5"));
    EXPECT_EQ(Game::Tickets(), 5);
    EXPECT_NEAR((Game::FreeTicketAt() - engine::DateTime::UtcNow()).TotalSeconds(), 3600, 5);
    bool reported = false;
    for (const Json& event : state["events"]) reported |= event.dump().find("fishingtickets") != std::string::npos;
    EXPECT_TRUE(reported) << state["events"].dump();

    // Short of crystals the buy goes to the shop and takes nothing; the shop's close brings the store back.
    game.Run(R"(put users/me {"Crystals": 40})");
    game.Run("wait 1.5\ntap Plus\nuntil screen FishingStore\nwait 0.5\ntap Buy\nuntil screen Shop\nwait 1");
    EXPECT_EQ(Game::Crystals(game.State()), 40);
    EXPECT_EQ(Game::Tickets(), 5);
    game.Run("tap Close\nuntil screen FishingStore\nwait 0.5\ntap Close\nuntil screen FishingEvent\nuntil button Cast");
    EXPECT_EQ(Game::Tickets(), 5);
}

// The medallion pressed while the camera still blends back from camera mode: the lobby's controls, brought back by the
// end of that blend, stay away from the lake's screen, whose close takes the player home.
TEST(FishingTest, TheLobbysControlsStayAwayFromTheLakeReachedInTheMiddleOfABlend) {
    Game game;
    game.Arrive();
    game.Run("until button FishingMedallion\ntap Camera\nwait 2\ntap Camera\nwait 0.1");
    ASSERT_TRUE(Has(game.State()["buttons"], "FishingMedallion"));
    game.Run("tap FishingMedallion\nuntil screen FishingFreeTicket\nwait 1\ntap Collect\nuntil button Cast\nwait 2");
    const Json lake = game.State();
    EXPECT_FALSE(Has(lake["buttons"], "Lives")) << lake["buttons"].dump();
    EXPECT_FALSE(Has(lake["buttons"], "Play")) << lake["buttons"].dump();
    const Json home = game.Run("tap Close\nuntil button Play\nwait 1\nstate");
    EXPECT_FALSE(Has(home["screens"], "FishingEvent"));
}

TEST(FishingTest, TheLakesButtonsActOnlyThereAndAlwaysComeBack) {
    Game game;
    game.Arrive(R"(, "Crystals": 20)");
    game.OpenFishing();
    game.Run("until screen FishingFreeTicket\ntap Collect\nuntil screen FishingEvent\nuntil button Cast\nwait 0.5");

    // The store closed while the lake's screen is still playing its closing: the screen takes itself back.
    game.Run("tap Plus\nuntil screen FishingStore\nwait 0.0333\ntap Panel/Close\nwait 1");
    Json state = game.State();
    EXPECT_TRUE(Showing(state, "FishingEvent")) << state["screens"].dump();
    EXPECT_FALSE(Showing(state, "FishingStore"));
    EXPECT_TRUE(Has(state["buttons"], "Cast") && Has(state["buttons"], "Plus")) << state["buttons"].dump();

    // Offline, the store's way to more crystals is the lost-connection popup; back at the lake both buttons work.
    game.Run(
        "online off\nuntil screen LostConnection\nwait 0.5\ntap Close\nwait 1\ntap Plus\nuntil screen "
        "FishingStore\nwait 0.5\ntap Buy\nuntil screen LostConnection\nwait 1");
    game.Run("tap Close\nwait 1");
    EXPECT_TRUE(Showing(game.State(), "FishingStore"));
    game.Run("tap Close\nuntil screen FishingEvent\nuntil button Plus\nuntil button Cast\nonline on");
    EXPECT_EQ(Game::Tickets(), 3);

    // A cast hides the screen: neither the store nor a second cast answers while it closes and the camera flies
    // (the buttons slide away too fast for a tap; pressed all the same).
    game.Run("tap Cast");
    auto* view = engine::Runtime::Current().FindObjectOfType<FishingEventScreenView>();
    ASSERT_TRUE(view);
    view->OpenStore();
    view->TryCast();
    game.Run("wait 0.2");
    view->OpenStore();
    view->TryCast();
    game.Run("wait 1");
    state = game.State();
    EXPECT_FALSE(Showing(state, "FishingStore"));
    EXPECT_EQ(Game::Tickets(), 2);
    game.Collect();
    EXPECT_EQ(Game::Tickets(), 2);

    // Two quick presses on close: one flight home, the lobby back once, the lake hidden.
    int arrivals = 0;
    CameraViewState::Find(CameraViewState::State::Main)->OnReachedViewTarget.Add(&arrivals, [&arrivals] {
        ++arrivals;
    });
    // The second press reaches the screen as a bound control or a second finger would, though its controls lock.
    game.Run("tap Close");
    view->CloseClicked.Raise();
    game.Run("until button Play\nwait 4");
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(Game::AtView(CameraViewState::State::Main));
    EXPECT_FALSE(engine::Runtime::Current().Find("Fishing Scene"));
    state = game.State();
    EXPECT_TRUE(Showing(state, "Game"));
    EXPECT_FALSE(Showing(state, "FishingEvent"));
}

// Opens the event and answers whether the free-ticket notice came first (then collected).
bool Visit(Game& game) {
    game.OpenFishing();
    EXPECT_TRUE(game.Until(
        [] {
            Json screens = playtest::GameProbe::Screens(engine::Runtime::Current());
            return Has(screens, "FishingFreeTicket") || Has(screens, "FishingEvent");
        },
        10));
    bool notice = Showing(game.State(), "FishingFreeTicket");
    if (notice) game.Run("wait 0.5\ntap Collect");
    // The screen's opening ends with the world's gate open.
    game.Run("until screen FishingEvent\nuntil button Cast\nwait 0.5");
    return notice;
}

double SecondsUntil(engine::DateTime when) { return (when - engine::DateTime::UtcNow()).TotalSeconds(); }

TEST(FishingTest, TicketsComeBackOnTheirTimerAcrossRelaunchesZonesAndDaylightSaving) {
    SaveFolder data("fishing");
    const std::string first = "Fishing-2027-03-04";
    engine::DateTime due;
    {
        // Los Angeles, Thursday noon: the first visit's three tickets, all cast.
        TimeZone zone("America/Los_Angeles");
        Game game("2027-03-04T20:00:00Z", data.path.string());
        game.Arrive();
        ASSERT_EQ(Game::Event()->Name(), first);
        EXPECT_TRUE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 3);
        due = Game::FreeTicketAt();
        EXPECT_NEAR(SecondsUntil(due), 3600, 30);
        for (int i = 0; i < 3; ++i) game.CastAndCollect(0);
        EXPECT_EQ(Game::Tickets(), 0);
        EXPECT_EQ(Game::FreeTicketAt(), due);
        game.Run("wait 2");
    }
    {
        // Brisbane, twenty minutes on: the same event with no tickets, so the cast goes to the store.
        TimeZone zone("Australia/Brisbane");
        Game game("2027-03-04T20:20:00Z", data.path.string());
        game.Arrive();
        EXPECT_FALSE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 0);
        EXPECT_EQ(Game::FreeTicketAt(), due);
        game.Run("tap Cast\nuntil screen FishingStore\nwait 0.5\ntap Panel/Close\nuntil screen FishingEvent");
        EXPECT_EQ(Game::Tickets(), 0);
    }
    {
        // An hour and ten minutes after the first visit: one free ticket, not two, and the next an hour away.
        TimeZone zone("Australia/Brisbane");
        Game game("2027-03-04T21:10:00Z", data.path.string());
        game.Arrive();
        EXPECT_TRUE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 1);
        EXPECT_NEAR(SecondsUntil(Game::FreeTicketAt()), 3600, 30);
        game.Run("wait 2");
    }
    {
        // The next week's event in Los Angeles, half an hour before the clocks go forward: a fresh three.
        TimeZone zone("America/Los_Angeles");
        Game game("2027-03-14T09:30:00Z", data.path.string());
        game.Arrive();
        ASSERT_EQ(Game::Event()->Name(), "Fishing-2027-03-11");
        EXPECT_TRUE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 3);
        due = Game::FreeTicketAt();
        EXPECT_NEAR(SecondsUntil(due), 3600, 30);
        for (int i = 0; i < 3; ++i) game.CastAndCollect(0);
        game.Run("wait 2");
    }
    {
        // Twenty minutes later the local clock reads an hour and twenty minutes on; the ticket still waits.
        TimeZone zone("America/Los_Angeles");
        Game game("2027-03-14T09:52:00Z", data.path.string());
        game.Arrive();
        EXPECT_FALSE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 0);
        EXPECT_EQ(Game::FreeTicketAt(), due);
    }
    {
        TimeZone zone("America/Los_Angeles");
        Game game("2027-03-14T10:31:00Z", data.path.string());
        game.Arrive();
        EXPECT_TRUE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 1);
        game.Run("wait 2");
    }
    {
        // Three months on, in Brisbane: a new event starts afresh, and the old ones keep what they had.
        TimeZone zone("Australia/Brisbane");
        Game game("2027-06-03T02:00:00Z", data.path.string());
        game.Arrive();
        EXPECT_TRUE(Visit(game));
        EXPECT_EQ(Game::Tickets(), 3);
        game.Run("wait 2");
        Json stored = game.Run("get users/me/Events/" + first);
        const std::string save = stored["value"]["save"].get<std::string>();
        EventProgressState state = EventProgressState::FromJson(save);
        ASSERT_EQ(state.Progresses.size(), 1u);
        EXPECT_EQ(state.Progresses[0].progress, 1);
    }
}

}  // namespace
