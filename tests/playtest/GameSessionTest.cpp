// Script sessions of the real game: it boots, signs the player in, reaches the lobby, and the state answer shows
// the lobby's screen, its controls, its texts and the record in memory; taps go through hit testing. A returning
// player fits out the first van part by part across relaunches, is paid for the finished design once, restyles a
// part, turns the camera and moves on to the second van.
#include "GameScript.h"

#include "engine/scene/Runtime.h"
#include "game/boot/BootContext.h"
#include "game/framework/NotificationManager.h"
#include "game/puzzle/level/GameManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <vector>

// The keys the start-up binds, by name alone.
class IApplicationService;
class IAddressableService;
class IFirestoreService;
class IFirebaseAnalyticsService;
class DIBuilder;
class IInternetController;
class IUserService;
class SoundBase;
class TutorialManager;
class ICutsceneEvents;
class IUIService;
class IVanUIButtonsController;
class IDataService;
class IUserNetHandler;
class ILivesTimer;
class ILivesService;
class IRewardsProvider;
class IDailyBonusService;
class ServerTime;
class IVanService;
class ICutscenesHolder;
class ICutscenesService;
class AdsManager;
class ICheatService;
class IIAPService;
class IAPHandler;
class IEventsService;
class EventController;
class PiggyBankController;
class IBoostersTimer;
class IBoostersService;
class VIPController;

namespace {

using scenario::Has;
using scenario::Json;

std::vector<Json> RunScript(const std::string& script, const std::string& data) {
    return scenario::RunScript(script, scenario::GameOptions(data));
}

// Every answer of a session was a success.
void ExpectAllOk(const std::vector<Json>& answers, const std::string& script) {
    std::istringstream lines(script);
    std::string line;
    for (const Json& answer : answers) {
        std::getline(lines, line);
        EXPECT_TRUE(answer["ok"]) << line << ": " << answer.dump();
    }
}

// The answers of the `state` lines of a session, in order.
std::vector<Json> States(const std::vector<Json>& answers) {
    std::vector<Json> states;
    for (const Json& answer : answers) {
        if (answer.contains("screens")) states.push_back(answer);
    }
    return states;
}

const Json& Part(const Json& state, const std::string& type) {
    for (const Json& part : state["van"]["parts"]) {
        if (part["type"] == type) return part;
    }
    static const Json none;
    ADD_FAILURE() << "no part " << type << " in " << state["van"].dump();
    return none;
}

double Distance(const Json& a, const Json& b) {
    double sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += (a[i].get<double>() - b[i].get<double>()) * (a[i].get<double>() - b[i].get<double>());
    return std::sqrt(sum);
}

// A part bought from its price tag: the bubble, the tray once the camera is there, a look and the buy button.
std::string Buy(const std::string& part, const std::string& look) {
    return "tap " + part + "\ntap " + part + "\nuntil button Buy\ntap \"" + look + "\"\ntap Buy\n";
}

TEST(GameSessionTest, LobbyIsReachedWithTheSignedInRecord) {
    std::string data = ::testing::TempDir() + "tilvaro-session-" + std::to_string(getpid());
    std::filesystem::remove_all(data);
    auto answers =
        RunScript("state\nuntil screen Game\nuntil button SkipAction\nstate\ntap Nope\ntap SkipAction\n", data);
    ASSERT_EQ(answers.size(), 6u);
    // Before the lobby there is no record to show, never a default one.
    EXPECT_TRUE(answers[0]["record"].is_null());
    EXPECT_FALSE(Has(answers[0]["screens"], "Game"));

    ASSERT_TRUE(answers[1]["ok"]) << answers[1].dump();
    ASSERT_TRUE(answers[2]["ok"]) << answers[2].dump();
    // A new player's lobby opens under the first-run story, which takes the screen's presses.
    const Json& lobby = answers[3];
    EXPECT_EQ(lobby["screens"], Json::array({"Game", "Cutscene"}));
    EXPECT_EQ(lobby["buttons"], Json::array({"SkipAction"}));
    ASSERT_TRUE(lobby["record"].is_object());
    EXPECT_EQ(lobby["record"]["LastMatch2Level"], 1);
    EXPECT_EQ(lobby["record"]["TutorialStagesCompleted"], 0);
    EXPECT_FALSE(lobby["record"]["UserId"].get<std::string>().empty());
    EXPECT_EQ(answers[4]["ok"], false);
    EXPECT_EQ(answers[4]["error"], "no control Nope");
    EXPECT_TRUE(answers[5]["ok"]) << answers[5].dump();

    // A relaunch on the same save folder signs the same player in.
    auto again = RunScript("until screen Game\nstate\n", data);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1]["record"]["UserId"], lobby["record"]["UserId"]);
    std::filesystem::remove_all(data);
}

TEST(GameSessionTest, AReturningPlayerFitsOutTheFirstVanAndMovesOnToTheSecond) {
    std::string data = ::testing::TempDir() + "tilvaro-renovation-" + std::to_string(getpid());
    std::filesystem::remove_all(data);

    const std::string first =
        // The parts' own scenes are watched in the renovation scenario; here the purchases follow one another.
        "pref AreCutscenesDisabled 1\n"
        "put users/me {\"TutorialComplete\":true,\"Coins\":20000}\n"
        "until screen Game\nwait 0.5\nstate\nwait 0.5\nstate\n"
        "until button Walls\nstate\n"
        "tap Walls\nstate\n"
        "tap Walls\nuntil button Buy\nstate\n"
        "tap \"Look 1\"\nstate\ntap \"Look 2\"\nstate\ntap \"Look 3\"\nstate\n"
        "tap Buy\nuntil button Play\nstate\n"
        // A preview given up puts the part back as it was; a locked van only answers with its sound.
        "tap Kitchen\ntap Kitchen\nuntil button Buy\ntap \"Look 2\"\ntap Close\nuntil button Play\nstate\n"
        "tap Vans\nuntil screen Clients\ntap Surf/Lock\nstate\ntap Close\nuntil button Play\nstate\n";
    std::vector<Json> answers = RunScript(first, data);
    ExpectAllOk(answers, first);
    std::vector<Json> states = States(answers);
    ASSERT_EQ(states.size(), 12u);
    // The van drives in and stops on its pitch, where its price tags come up.
    const Json& rest = states[2]["van"]["position"];
    bool moved = false;
    for (int i : {0, 1}) moved |= states[i]["van"].is_object() && Distance(states[i]["van"]["position"], rest) > 1;
    EXPECT_TRUE(moved) << states[0]["van"].dump() << states[1]["van"].dump();
    EXPECT_EQ(states[2]["van"]["name"], "RetroVan");
    EXPECT_TRUE(Has(states[2]["buttons"], "Kitchen")) << states[2]["buttons"].dump();
    EXPECT_FALSE(Has(states[2]["texts"], "150"));
    // The first tap opens the tag's bubble; the second flies the camera to the part and opens the tray.
    EXPECT_TRUE(Has(states[3]["texts"], "Walls") && Has(states[3]["texts"], "150")) << states[3]["texts"].dump();
    EXPECT_EQ(states[3]["screens"].back(), "Game");
    EXPECT_EQ(states[4]["screens"].back(), "Customization");
    EXPECT_EQ(states[4]["camera"]["view"], "Customisation");
    EXPECT_FALSE(states[4]["camera"]["blending"]);
    EXPECT_GT(Distance(states[4]["camera"]["position"], states[2]["camera"]["position"]), 2);
    // The tray takes every press: nothing of the lobby is reachable under it.
    EXPECT_FALSE(Has(states[4]["buttons"], "Play") || Has(states[4]["buttons"], "Camera"));
    for (int look = 0; look < 3; ++look) EXPECT_EQ(Part(states[5 + look], "Walls")["shown"], look);
    // Bought for its price; the camera is back and the lobby with it.
    const Json& bought = states[8];
    EXPECT_EQ(bought["record"]["Coins"], 20000 - 150);
    EXPECT_EQ(Part(bought, "Walls")["bought"], Json::parse("[false, false, true]"));
    EXPECT_EQ(bought["screens"], Json::parse(R"(["Game"])"));
    EXPECT_EQ(bought["camera"]["view"], "Main");
    EXPECT_TRUE(Has(bought["buttons"], "Floor")) << bought["buttons"].dump();  // the fourth part's tag comes in
    EXPECT_TRUE(Has(bought["sounds"], "new_quest")) << bought["sounds"].dump();

    EXPECT_EQ(Part(states[9], "Kitchen")["shown"], nullptr);
    EXPECT_EQ(states[9]["record"]["Coins"], 20000 - 150);
    EXPECT_EQ(states[9]["screens"], Json::parse(R"(["Game"])"));
    EXPECT_EQ(states[9]["camera"]["view"], "Main");
    EXPECT_EQ(states[10]["screens"].back(), "Clients");
    EXPECT_TRUE(Has(states[10]["sounds"], "locked_van")) << states[10]["sounds"].dump();
    EXPECT_EQ(states[11]["screens"], Json::parse(R"(["Game"])"));
    EXPECT_EQ(states[11]["van"]["name"], "RetroVan");

    // A relaunch shows the bought look; the last part finishes the van, which pays 50 crystals once.
    std::string second = "until button Kitchen\nstate\n";
    for (const char* part : {"Kitchen", "Bed", "Floor", "Lights", "Plants", "Curtains"})
        second += Buy(part, "Look 1") + "until button Play\n";
    second += Buy("Table", "Look 2") +
              "until screen DesignComplete\nstate\n"
              "tap Collect\nuntil button Play\nwait 3\nstate\n"
              // The finished van restyles for free from its complete icons.
              "tap Walls\nuntil button Buy\nstate\ntap \"Look 1\"\ntap Buy\nuntil button Play\nstate\n"
              // Camera mode: only its toggle stays, a drag turns the camera, and the toggle brings the lobby back.
              "tap Camera\nwait 2\nstate\ndrag 100 500 400 520\nstate\ntap Camera\nwait 2\nstate\n"
              "tap Vans\nuntil screen Clients\nstate\ntap Surf/Select\nuntil button Seating\nstate\n";
    answers = RunScript(second, data);
    ExpectAllOk(answers, second);
    states = States(answers);
    ASSERT_EQ(states.size(), 10u);
    EXPECT_EQ(Part(states[0], "Walls")["bought"], Json::parse("[false, false, true]"));
    EXPECT_EQ(Part(states[0], "Walls")["shown"], 2);
    EXPECT_EQ(states[0]["record"]["Coins"], 20000 - 150);

    const Json& reward = states[1];
    EXPECT_EQ(reward["screens"].back(), "DesignComplete");
    EXPECT_EQ(reward["record"]["Crystals"], 50);
    EXPECT_EQ(states[2]["record"]["Crystals"], 50);
    EXPECT_EQ(states[2]["screens"], Json::parse(R"(["Game"])"));
    EXPECT_TRUE(states[2]["van"]["complete"]);
    const int paid = 20000 - 150 - 350 - 400 - 480 - 520 - 580 - 620 - 740;
    EXPECT_EQ(states[2]["record"]["Coins"], paid);

    EXPECT_EQ(states[3]["screens"].back(), "Customization");
    EXPECT_TRUE(Has(states[3]["texts"], "Free")) << states[3]["texts"].dump();
    EXPECT_EQ(states[4]["record"]["Coins"], paid);
    EXPECT_EQ(Part(states[4], "Walls")["bought"], Json::parse("[true, false, false]"));
    EXPECT_EQ(Part(states[4], "Walls")["shown"], 0);

    const Json& camera = states[5];
    EXPECT_EQ(camera["buttons"], Json::parse(R"(["Camera"])"));
    EXPECT_NE(camera["camera"]["live"], states[4]["camera"]["live"]);
    EXPECT_GT(Distance(states[6]["camera"]["position"], camera["camera"]["position"]), 0.5);
    EXPECT_EQ(states[7]["camera"]["live"], states[4]["camera"]["live"]);
    EXPECT_TRUE(Has(states[7]["buttons"], "Play") && Has(states[7]["buttons"], "Walls")) << states[7]["buttons"].dump();

    EXPECT_TRUE(Has(states[8]["texts"], "Completed!")) << states[8]["texts"].dump();
    EXPECT_EQ(states[9]["van"]["name"], "SurfVan");
    EXPECT_EQ(states[9]["screens"], Json::parse(R"(["Game"])"));
    EXPECT_TRUE(states[9]["errors"].empty()) << states[9]["errors"].dump();

    // A finished van stays finished: the next run starts on the second van and pays nothing again.
    answers = RunScript("until button Seating\nwait 5\nstate\n", data);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2]["van"]["name"], "SurfVan");
    EXPECT_EQ(answers[2]["record"]["Crystals"], 50);
    EXPECT_EQ(answers[2]["screens"], Json::parse(R"(["Game"])"));
    std::filesystem::remove_all(data);
}

TEST(GameSessionTest, TheStartUpBindsEveryServiceAndARunOutOfLivesOpensTheRefill) {
    scenario::Game game;
    game.Run(
        "pref GDPR 1\npref Lives 0\n"
        R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4, "LastMatch2Level": 5})"
        "\nuntil button Play\nwait 1\n");
    auto* boot = engine::Runtime::Current().FindObjectOfType<BootContext>(true);
    ASSERT_TRUE(boot && boot->Container());
    const DiContainer& c = *boot->Container();
    const std::vector<std::pair<const char*, bool>> bound = {
        {"IApplicationService", c.IsBound<IApplicationService>()},
        {"IAddressableService", c.IsBound<IAddressableService>()},
        {"IFirestoreService", c.IsBound<IFirestoreService>()},
        {"IFirebaseAnalyticsService", c.IsBound<IFirebaseAnalyticsService>()},
        {"DIBuilder", c.IsBound<DIBuilder>()},
        {"IInternetController", c.IsBound<IInternetController>()},
        {"IUserService", c.IsBound<IUserService>()},
        {"SoundBase", c.IsBound<SoundBase>()},
        {"TutorialManager", c.IsBound<TutorialManager>()},
        {"ICutsceneEvents", c.IsBound<ICutsceneEvents>()},
        {"IUIService", c.IsBound<IUIService>()},
        {"IVanUIButtonsController", c.IsBound<IVanUIButtonsController>()},
        {"IDataService", c.IsBound<IDataService>()},
        {"IUserNetHandler", c.IsBound<IUserNetHandler>()},
        {"ILivesTimer", c.IsBound<ILivesTimer>()},
        {"ILivesService", c.IsBound<ILivesService>()},
        {"IRewardsProvider", c.IsBound<IRewardsProvider>()},
        {"IDailyBonusService", c.IsBound<IDailyBonusService>()},
        {"ServerTime", c.IsBound<ServerTime>()},
        {"GameManager", c.IsBound<GameManager>()},
        {"IVanService", c.IsBound<IVanService>()},
        {"ICutscenesHolder", c.IsBound<ICutscenesHolder>()},
        {"ICutscenesService", c.IsBound<ICutscenesService>()},
        {"AdsManager", c.IsBound<AdsManager>()},
        {"ICheatService", c.IsBound<ICheatService>()},
        {"IIAPService", c.IsBound<IIAPService>()},
        {"IAPHandler", c.IsBound<IAPHandler>()},
        {"NotificationManager", c.IsBound<NotificationManager>()},
        {"IEventsService", c.IsBound<IEventsService>()},
        {"EventController", c.IsBound<EventController>()},
        {"PiggyBankController", c.IsBound<PiggyBankController>()},
        {"IBoostersTimer", c.IsBound<IBoostersTimer>()},
        {"IBoostersService", c.IsBound<IBoostersService>()},
        {"VIPController", c.IsBound<VIPController>()},
    };
    EXPECT_EQ(bound.size(), 34u);
    for (const auto& [key, isBound] : bound) EXPECT_TRUE(isBound) << key;
    EXPECT_NE(NotificationManager::Instance.Get(), nullptr) << "made from its template at start-up";

    // A life asked for when none is left: the start-up's standing reaction offers the refill.
    EXPECT_FALSE(scenario::Has(game.State()["screens"], "MoreLives"));
    ASSERT_NE(GameManager::Instance.Get(), nullptr);
    EXPECT_FALSE(GameManager::Instance->CheckLife());
    const Json offer = game.Run("wait 1\nstate");
    EXPECT_EQ(offer["screens"].back(), "MoreLives") << offer["screens"].dump();
    EXPECT_TRUE(offer["errors"].empty()) << offer["errors"].dump();
}

}  // namespace
