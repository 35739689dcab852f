// The tour command: each window and popup reached as a player reaches it, from a fresh save, and pictured. A stop
// is the screen's type name and the script lines that lead there; the picture is taken once the screen shows and
// its opening has settled.
#include "playtest/Harness.h"
#include "playtest/Workers.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace playtest {

namespace {

// One entry of the tour. The screen name does three jobs in Visit: it is looked up among the
// screens the game reports, it is printed in the answer line, and it names the picture file, so it
// must match the reported name exactly.
struct Stop {
    std::string screen;
    std::vector<std::string> lines;
};

// A player past the first-run story, which asked for the name, with coins to spend.
const char* kPlayer =
    R"(put users/me {"Name": "Robin", "TutorialComplete": true, "TutorialStagesCompleted": 4, "Coins": 2400, )"
    R"("Crystals": 60})";

// The retro van with every part but its table bought, as its save document: one purchase finishes it.
std::string AlmostFinishedVan() {
    // Builds one script line, a put command whose value is the van's save. The stop for
    // DesignComplete runs it before the lobby is reached, then buys a look for the table through
    // the game's own controls.
    engine::Json parts = engine::Json::array();
    for (const char* name : {"Walls", "Kitchen", "Bed", "Floor", "Lights", "Plants", "Curtains", "Table"}) {
        engine::Json looks = engine::Json::array();
        // Look 0 is bought for seven of the eight parts and looks 1 and 2 for none. Table has no
        // bought look at all, which leaves exactly one part to finish. Each braced list of name
        // and value pairs becomes a JSON object.
        for (int look = 0; look < 3; ++look)
            looks.push_back({{"WasBought", look == 0 && std::string(name) != "Table"}, {"WasRecustomized", false}});
        parts.push_back({{"Name", name}, {"VanObjects", looks}});
    }
    const engine::Json save{{"Name", "RetroVan"}, {"InteriorsList", parts}, {"SaveDate", "2027-03-01T09:00:00+00:00"}};
    // The save is dumped twice on purpose: the inner dump turns the document into text, and the
    // outer one stores that text as a string under "save", escaping its quotes. Neither dump
    // indents, so the command stays on a single line.
    return "put users/me/VanSaves/RetroVan " + engine::Json{{"save", save.dump()}}.dump();
}

// The same player at level 9, whose level teaches nothing on the board, past the terms and the rating.
const char* kLevelPlayer =
    R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "Coins": 2400, "Crystals": 60, )"
    R"("LastMatch2Level": 9, "ShowRateUsAtLevel": 1000, "LevelBooster2": 0})";

// The developer panel opened from the settings, folded under its wrench.
const std::vector<std::string> kOpenPanel = {
    "pref GDPR 1", kLevelPlayer, "until button Play", "tap Settings", "wait 1", "tap Version", "tap Version",
    "tap Version", "wait 1",     "tap Close",         "wait 1"};

// A Friday, when the fishing event runs: its medallion pressed on a first visit, which gives the starting tickets.
const std::vector<std::string> kAtTheLake = {"clock 2027-03-05T10:00:00Z",    "pref GDPR 1", kLevelPlayer,
                                             "until button FishingMedallion", "wait 1",      "tap FishingMedallion",
                                             "until screen FishingFreeTicket"};

// Takes the first list by value, so a shared opening such as kOpenPanel is copied and stays as it
// was for the next stop that starts with it.
std::vector<std::string> With(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// Every stop starts in a game of its own, so each script spells out the whole way from the start
// and none may count on an earlier stop. The position in this list is the job number RunTour hands
// out: a worker line with "job": 4 speaks of Shop, counting from zero.
std::vector<Stop> Stops() {
    // The common opening of the stops that begin on a board in play: the level 9 player, taken
    // straight into that level, with a second to settle.
    const std::vector<std::string> inLevel = {"pref GDPR 1", kLevelPlayer, "level 9", "until level Playing", "wait 1"};
    return {
        {"Company", {"wait 0.5"}},
        {"Loading", {"until screen Loading", "wait 0.3"}},
        {"Game", {kPlayer, "until button Play", "wait 1"}},
        {"Info", {kPlayer, "until button Play", "tap Coins/Plus", "until screen Info", "wait 1"}},
        {"Shop", {kPlayer, "until button Play", "tap Crystals/Plus", "until screen Shop", "wait 1"}},
        {"FirstTimePurchase", {kPlayer, "until button Play", "tap Offer", "until screen FirstTimePurchase", "wait 1"}},
        {"Clients", {kPlayer, "until button Play", "tap Vans", "until screen Clients", "wait 1"}},
        {"Customization",
         {kPlayer, "until button Play", "tap Walls", "wait 0.5", "tap Walls", "until screen Customization", "wait 2"}},
        {"Pregame", {kPlayer, "until button Play", "tap Play", "until screen Pregame", "wait 1"}},
        {"GameField", {kPlayer, "level 1", "wait 2"}},
        {"LostConnection", {kPlayer, "until button Play", "online off", "until screen LostConnection", "wait 1"}},
        {"MoreLives", {"pref Lives 0", kPlayer, "until button Play", "tap Play", "until screen MoreLives", "wait 1"}},
        {"LevelComplete", {kPlayer, "level 1", "autoplay", "until screen LevelComplete", "wait 2"}},
        {"DailyBonus", {kPlayer, "until button Play", "tap Daily", "until screen DailyBonus", "wait 1"}},
        {"PiggyBank", {kPlayer, "until button Play", "tap Piggy", "until screen PiggyBank", "wait 1"}},
        {"VIP", {kPlayer, "until button Play", "tap Season", "until screen VIP", "wait 2.5"}},
        {"VIPPurchase",
         {kPlayer, "until button Play", "tap Season", "until screen VIP", "wait 2.5", "tap Unlock",
          "until screen VIPPurchase", "wait 1"}},
        // On a Tuesday, when a delivery runs, for a player past the level it waits for.
        {"DeliveryEvent",
         {R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 4, "Crystals": 60})",
          "clock 2027-03-02T10:00:00Z", "until button Play", "wait 1", "tap DeliveryMedallion",
          "until screen DeliveryEvent", "wait 5"}},
        {"Settings", {kPlayer, "until button Play", "tap Settings", "until screen Settings", "wait 1"}},
        {"ChangeName",
         {kPlayer, "until button Play", "tap Settings", "until screen Settings", "wait 1", "tap Name",
          "until screen ChangeName", "wait 1"}},
        {"Cheats", With(kOpenPanel, {"tap Wrench", "wait 1"})},
        {"Cutscene", {kPlayer, "until button Play", "cutscene Hello", "wait 4"}},
        {"Waiting",
         {kPlayer, "until button Play", "tap Crystals/Plus", "until screen Shop", "wait 1", "tap CrystalLow/Buy",
          "until screen Waiting", "wait 1"}},
        {"RateUs",
         {"pref GDPR 1",
          R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 9})",
          "until button Play", "wait 1", "tap Settings", "wait 1", "tap Close", "until screen RateUs", "wait 1.5"}},
        {"GDPR",
         {R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 3})",
          "until button Play", "wait 1", "tap Settings", "wait 1", "tap Close", "until screen GDPR", "wait 1.5"}},
        {"DailyFreeIap",
         {kPlayer, "until button Play", "tap Crystals/Plus", "until screen Shop", "wait 1", "tap DailyFree",
          "until screen DailyFreeIap", "wait 1"}},
        {"OutOfMoves", With(kOpenPanel, {"level 9", "until level Playing", "tap Wrench", "tap Lose", "tap Wrench",
                                         "until screen OutOfMoves", "wait 1.5"})},
        {"QuitMatch2", With(inLevel, {"autoplay 0 3", "tap SettingsButton", "wait 1", "tap Exit",
                                      "until screen QuitMatch2", "wait 1"})},
        {"BuyBoosterts", With(inLevel, {"tap Booster2", "until screen BuyBoosterts", "wait 1"})},
        {"DeliveryEvent",
         {"clock 2027-03-02T10:00:00Z", "pref GDPR 1", kLevelPlayer, "until button DeliveryMedallion", "wait 1",
          "tap DeliveryMedallion", "until screen DeliveryEvent", "wait 5"}},
        {"FishingFreeTicket", With(kAtTheLake, {"wait 1"})},
        {"FishingEvent", With(kAtTheLake, {"wait 1", "tap Collect", "until screen FishingEvent", "wait 2"})},
        {"FishingStore", With(kAtTheLake, {"wait 1", "tap Collect", "until screen FishingEvent", "wait 2", "tap Plus",
                                           "until screen FishingStore", "wait 1"})},
        {"DesignComplete",
         {"pref AreCutscenesDisabled 1", kPlayer, AlmostFinishedVan(), "until button Play", "wait 1", "tap Table",
          "wait 0.5", "tap Table", "until screen Customization", "wait 2", "tap \"Look 1\"", "wait 0.5", "tap Buy",
          "until screen DesignComplete", "wait 2"}},
    };
}

// Looks for the name anywhere in the reported list, so another popup lying over the wanted screen
// does not fail the stop. A "screens" value that is not a list counts as not shown.
bool Shows(const engine::Json& state, const std::string& screen) {
    const engine::Json& screens = state["screens"];
    return screens.is_array() && std::find(screens.begin(), screens.end(), screen) != screens.end();
}

// Plays one stop from start to picture and returns its answer line: the screen's name with either
// "file" or "error". RunTour calls it inside a job's own process, so the harness made here shares
// nothing with other stops.
engine::Json Visit(const Options& base, const Stop& stop, const std::string& folder) {
    Options options = base;
    // Drops the caller's data setting from the copy, so the stop does not start from it; the other
    // options hold as given.
    options.data.clear();
    engine::Json line{{"screen", stop.screen}};
    Harness harness(options);
    for (const std::string& step : stop.lines) {
        // Parsing with exceptions off yields a discarded value for malformed text. That value is
        // not an object, so broken text and a non-object answer both end as "no answer" below.
        engine::Json answer = engine::Json::parse(harness.Execute(step), nullptr, false);
        // The first step that fails ends the stop, since later steps rest on it. A missing "ok"
        // reads as null, which is not true, and so counts as a failure too.
        if (!answer.is_object() || answer["ok"] != true) {
            // The failing step goes in front of the reason, as in "tap Unlock: no answer", so the
            // line alone tells where the route broke.
            line["error"] = step + ": " + (answer.is_object() ? answer.value("error", "") : "no answer");
            harness.Quit();
            return line;
        }
    }
    // Finishing the script does not prove the screen is up. Company's script is a bare wait, and
    // other scripts wait on after their screen has shown, so the state is asked for again just
    // before the picture.
    engine::Json state = engine::Json::parse(harness.Execute("state"), nullptr, false);
    if (!Shows(state, stop.screen)) {
        line["error"] = "not shown; the screens are " + state["screens"].dump();
    } else {
        // The folder and the screen's name make the path: folder "out" and screen Shop give
        // out/Shop.png.
        const std::string file = (std::filesystem::path(folder) / (stop.screen + ".png")).string();
        engine::Json shot = engine::Json::parse(harness.Execute("shot " + file), nullptr, false);
        // The picture is named in the answer only once the harness has confirmed it. RunTour
        // judges a stop by whether "error" is present, so a refused shot must set it.
        if (shot.is_object() && shot["ok"] == true)
            line["file"] = file;
        else
            line["error"] = shot.is_object() ? shot.value("error", "") : "no picture";
    }
    harness.Quit();
    return line;
}

}  // namespace

// Returns 0 when no stop reported an error and every worker ended cleanly, otherwise 1. One failed
// stop does not halt the others.
int RunTour(const Options& options, const std::string& folder, std::ostream& out) {
    std::error_code ignored;
    // With an error code passed in, this does not throw. A folder that already exists is fine, and
    // if it cannot be made the tour still runs and the stops give their own answers.
    std::filesystem::create_directories(folder, ignored);
    // Built before the workers fork, so each child inherits the same list and an index means the
    // same stop everywhere. It outlives the workers, because RunInWorkers waits for them.
    const std::vector<Stop> stops = Stops();
    int status = 0;
    // The first function runs in a child process and can hand back nothing but its returned line.
    // The second runs here in the parent, so status and out are touched by one process. Lines come
    // in the order stops finish, not in list order.
    const bool clean = RunInWorkers(
        stops.size(), options.jobs, [&](size_t i) { return Visit(options, stops[i], folder); },
        [&](const engine::Json& line) {
            if (line.contains("error")) status = 1;
            out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        });
    // A stop whose process died leaves a line with "died" and no "error", which the check above
    // passes over. Its worker then exits with 1, clean is false, and the tour still fails.
    return clean ? status : 1;
}

}  // namespace playtest
