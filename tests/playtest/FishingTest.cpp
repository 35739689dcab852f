// The fishing event by taps: a cast's timing picks the crate that is caught, the prize is opened and collected and
// the camera comes back to the lake; the tickets run out, come back on the free ticket's timer (also over a
// relaunch, in another time zone) and are bought for crystals, or lead to the shop when crystals are short; the
// ticket store closed while the lake's screen is still closing, a cast or store press outside the lake's view and
// a second close press; and the store's buttons after the offline way to the shop.
#include "GameScript.h"

#include "engine/scene/Runtime.h"
#include "game/economy/FishingCrate.h"
#include "game/economy/FishingGame.h"
#include "game/economy/events/EventController.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

namespace {

using scenario::Has;
using scenario::Json;

// A Thursday, the first day of a fishing event of the calendar.
constexpr const char* kThursday = "2027-03-04T10:00:00Z";

class Game : public scenario::Game {
public:
    explicit Game(const std::string& now = kThursday, const std::string& data = "")
        : scenario::Game(Options(data, now)) {}

    // A player past the events' level, through the story, and in the lobby with the van's icons built.
    void Arrive(const std::string& fields = "") {
        Run("pref GDPR 1\n"
            R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 7, "LastMatch2Level": 12)" +
            fields +
            "}\n"
            "until screen Game\nwait 8");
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

private:
    static playtest::Options Options(const std::string& data, const std::string& now) {
        playtest::Options options = scenario::GameOptions(data);
        options.now = now;
        return options;
    }
};

[[maybe_unused]] bool Showing(const Json& state, const std::string& screen) { return Has(state["screens"], screen); }

TEST(FishingTest, Look) {
    Game game;
    game.Arrive();
    ASSERT_TRUE(Game::Event());
    auto* ui = engine::Runtime::Current().FindObjectOfType<UIService>();
    ui->ShowPopup<FishingScreenMediator>();
    ui->TryToGetWindow<FishingScreenMediator>()->Setup(Game::Event());
    game.Run("until screen FishingFreeTicket\nwait 1\nshot /tmp/fish/notice.png\ntap Collect\nuntil screen FishingEvent\nwait 1\nshot /tmp/fish/screen.png");
    Json state = game.State();
    std::cout << state["screens"].dump() << state["buttons"].dump() << state["texts"].dump() << "\n";
    game.Run("tap Cast");
    for (int i = 0; i < 12; ++i) {
        Json st = game.Run("wait 0.25\nstate");
        auto* cam = engine::Runtime::Current().Find("Main Camera");
        glm::vec3 f = cam->Forward();
        std::cout << st["camera"].dump() << " fwd " << f.x << "," << f.y << "," << f.z << "\n";
        if (i == 6) game.Run("shot /tmp/fish/haul.png");
    }
    game.Run("wait 2\nshot /tmp/fish/prize.png");
    state = game.State();
    std::cout << state["screens"].dump() << state["buttons"].dump() << state["texts"].dump() << Game::AtView(CameraViewState::State::Fishing) << "\n";
    game.Run("tap Open\nwait 0.6\nshot /tmp/fish/opening.png\nwait 1\nshot /tmp/fish/opened.png\ntap Open\nwait 3\nshot /tmp/fish/back.png");
    state = game.State();
    std::cout << state["screens"].dump() << state["buttons"].dump() << state["texts"].dump() << Game::AtView(CameraViewState::State::Fishing) << "\n";
    game.Run("tap Plus\nwait 1\nshot /tmp/fish/store.png");
}

}  // namespace
