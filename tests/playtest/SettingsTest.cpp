// The lobby's own popups, driven by taps: the settings' switches kept across a relaunch, the id copied with its
// notice, the change of name (a name of only spaces refused before anything happens), rate-us and the terms at
// their levels, the purchase that removes the advertisements, and each control of the developer panel.
#include "GameScript.h"
#include "playtest/GameProbe.h"

#include "engine/scene/Runtime.h"
#include "game/framework/CheatService.h"
#include "game/player/AdsManager.h"
#include "game/puzzle/level/GameManager.h"
#include "game/ui/screens/SettingsPopup.h"
#include "platform/Platform.h"
#include "platform/device/Device.h"
#include "platform/preferences/Preferences.h"
#include "platform/store/StoreReview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;
using scenario::SaveFolder;

// A game run line by line, where the test also looks at the platform under it.
class Game : public scenario::Game {
public:
    explicit Game(const std::string& data = "", const std::string& content = "")
        : scenario::Game(scenario::GameOptions(data, content)) {}

    // Picks an option of the drop-down: its list opens below it, one row of 100 units (50 pixels here) an option.
    Json Choose(const std::string& dropdown, int option) {
        Run("tap " + dropdown + "\nwait 0.5");
        glm::vec2 at;
        std::string error;
        EXPECT_TRUE(playtest::GameProbe::TapPoint(engine::Runtime::Current(), dropdown, at, error)) << error;
        const float y = at.y + 25 + 4 + 50.f * static_cast<float>(option) + 25;
        return Run("tap-at " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(static_cast<int>(y)) +
                   "\nwait 0.5");
    }
};

std::string Player(const std::string& fields) {
    return R"(put users/me {"TutorialComplete": true, "TutorialStagesCompleted": 4)" + fields + "}\n";
}

// A player past the terms and the rating, in the lobby.
const std::string kLobby =
    "pref GDPR 1\n" + Player(R"(, "LastMatch2Level": 2, "Name": "Ana", "Coins": 80)") + "until button Play\nwait 2\n";

TEST(SettingsTest, TheSwitchesAreKeptAcrossARelaunchAndTheIdIsCopiedWithItsNotice) {
    SaveFolder data("settings");
    std::string id;
    {
        Game game(data.path.string());
        game.Run(kLobby + "tap Settings\nwait 1\ntap Music/Switch\ntap Sound/Switch\nwait 2\ntap CopyId\nwait 0.5");
        const Json copied = game.State();
        id = game.Platform().ThisDevice().UniqueId();
        EXPECT_EQ(game.Platform().ThisDevice().Clipboard(), "ID: " + id) << "the id as shown";
        EXPECT_TRUE(Has(copied["texts"], "ID was copied")) << copied["texts"].dump();
        EXPECT_FALSE(copied["record"]["MusicState"].get<bool>());
        EXPECT_FALSE(copied["record"]["SoundState"].get<bool>());
    }
    Game again(data.path.string());
    const Json shown = again.Run("until button Play\nwait 2\ntap Settings\nwait 2\nstate");
    EXPECT_FALSE(shown["record"]["MusicState"].get<bool>()) << "showing the popup writes nothing back";
    EXPECT_FALSE(shown["record"]["SoundState"].get<bool>());
    EXPECT_TRUE(shown["record"]["NotificationState"].get<bool>());
    EXPECT_TRUE(Has(shown["texts"], "ID: " + id));
    // Switched on again, both are kept as they are now.
    const Json on = again.Run("tap Music/Switch\ntap Sound/Switch\nwait 2\nstate");
    EXPECT_TRUE(on["record"]["MusicState"].get<bool>());
    EXPECT_TRUE(on["record"]["SoundState"].get<bool>());
    EXPECT_TRUE(on["errors"].empty()) << on["errors"].dump();
}

TEST(SettingsTest, ANameOfOnlySpacesIsRefusedBeforeAnythingHappensAndANameIsOneShortLine) {
    // A player who has not named themselves yet: the field starts empty.
    const std::string unnamed = "pref GDPR 1\n" + Player(R"(, "LastMatch2Level": 2, "Name": "")") +
                                "until button Play\nwait 2\ntap Settings\nwait 1\ntap Name\nwait 1\n";
    {
        Game game;
        const Json open = game.Run(unnamed + "state");
        EXPECT_EQ(open["screens"].back(), "ChangeName");
        EXPECT_TRUE(Has(open["buttons"], "Close")) << "the story is over: the popup may be left";
        const Json typed = game.Run("tap Field\ntype    \nwait 0.5\nstate");
        EXPECT_FALSE(Has(typed["buttons"], "Apply")) << "spaces alone do not make the button take presses";
        // Pressed all the same (the view's operation may be bound elsewhere), it does nothing at all.
        auto* view = engine::Runtime::Current().FindObjectOfType<ChangeNamePopupView>();
        ASSERT_TRUE(view);
        int told = 0;
        GameManager::Instance->onNameChanged.Add(view, [&told] { ++told; });
        view->OnApplyClicked();
        const Json blank = game.Run("wait 2\nstate");
        EXPECT_EQ(told, 0) << "no name change was told";
        EXPECT_EQ(blank["screens"].back(), "ChangeName") << "refused: the popup stays";
        EXPECT_EQ(blank["record"]["Name"], "");
        EXPECT_FALSE(ChangeNamePopupView::Name.Get().has_value()) << "nothing was kept for the speech either";
    }
    Game game;
    const Json named = game.Run(unnamed + "tap Field\ntype Margarethe von Lindenhof\ntap Apply\nwait 2\nstate");
    EXPECT_EQ(named["screens"], Json::array({"Game", "Settings"}));
    EXPECT_EQ(named["record"]["Name"], "Margarethe von Linde") << "20 characters at most";
    ASSERT_TRUE(ChangeNamePopupView::Name.Get().has_value());
    EXPECT_EQ(*ChangeNamePopupView::Name.Get(), "Margarethe von Linde");
    EXPECT_TRUE(Has(named["texts"], "Margarethe von Linde")) << "the settings follow the record";

    for (const char* name : {"", " ", "\t", "   \xE3\x80\x80", "two\nlines", "123456789012345678901"})
        EXPECT_FALSE(ChangeNamePopupView::IsAcceptable(name)) << name;
    for (const char* name : {"Ana", " Bo ", "Zo\xC3\xAB", "12345678901234567890"})
        EXPECT_TRUE(ChangeNamePopupView::IsAcceptable(name)) << name;
}

TEST(SettingsTest, RateUsAndTheTermsComeAtTheirLevelsAndAnAnswerKeepsThemAway) {
    SaveFolder data("settings");
    {
        Game game(data.path.string());
        const Json asked = game.Run(Player(R"(, "LastMatch2Level": 9)") +
                                    "until button Play\nwait 1\ntap Settings\nwait 1\ntap Close\nwait 2\nstate");
        EXPECT_EQ(asked["screens"], Json::array({"Game", "RateUs", "GDPR"})) << "both, the terms on top";
        EXPECT_FALSE(Has(asked["buttons"], "Walls")) << "no task icon over them";
        const Json accepted = game.Run("tap Privacy\ntap Accept\nwait 1\nstate");
        EXPECT_EQ(accepted["screens"], Json::array({"Game", "RateUs"}));
        EXPECT_EQ(game.Platform().Prefs().GetInt("GDPR"), 1);
        const Json rated = game.Run("tap Rate\nwait 2\nstate");
        EXPECT_EQ(rated["screens"], Json::array({"Game"}));
        EXPECT_EQ(rated["record"]["ShowRateUsAtLevel"], 118);
        EXPECT_TRUE(Has(rated["buttons"], "Walls")) << "the icons come back with the last of the two";
        EXPECT_EQ(game.Platform().Review().Requests(), 1);
        const std::vector<std::string>& links = game.Platform().ThisDevice().OpenedLinks();
        ASSERT_EQ(links.size(), 2u);
        EXPECT_EQ(links[0], "file://" + playtest::Harness::PackedFolder({}) + "/legal/privacy.html");
        EXPECT_TRUE(std::filesystem::exists(links[0].substr(7))) << "the privacy notice ships with the game";
        EXPECT_EQ(links[1], game.Platform().Config().Link("store"));
    }
    {
        Game again(data.path.string());
        const Json later = again.Run("until button Play\nwait 1\ntap Settings\nwait 1\ntap Close\nwait 2\nstate");
        EXPECT_EQ(later["screens"], Json::array({"Game"})) << "accepted and rated: neither comes back";
    }
    // Below level 3 the terms wait; at level 3 leaving them ends the game, and says so first.
    {
        Game low;
        EXPECT_EQ(low.Run(Player(R"(, "LastMatch2Level": 2)") +
                          "until button Play\ntap Settings\nwait 1\ntap Close\nwait 2\nstate")["screens"],
                  Json::array({"Game"}));
    }
    Game left;
    left.Run(Player(R"(, "LastMatch2Level": 3)") +
             "until button Play\ntap Settings\nwait 1\ntap Close\nwait 2\n"
             "tap LeaveGame\nwait 1");
    EXPECT_TRUE(left.Harness().QuitRequested());
    std::ifstream social(left.Harness().DataFolder() + "/social.jsonl");
    std::string events((std::istreambuf_iterator<char>(social)), std::istreambuf_iterator<char>());
    EXPECT_NE(events.find("GDPR_Closed"), std::string::npos) << events;
}

TEST(SettingsTest, RemoveAdsClosesThePopupBuysTheNoAdsProductAndThenTakesNoPress) {
    Game game;
    const Json shown = game.Run(kLobby + "tap Settings\nwait 1\nstate");
    ASSERT_TRUE(Has(shown["buttons"], "RemoveAds")) << shown["buttons"].dump();
    const Json sheet = game.Run("tap RemoveAds\nwait 1\nstate");
    EXPECT_FALSE(Has(sheet["screens"], "Settings")) << "the popup gives way to the purchase";
    EXPECT_TRUE(Has(sheet["texts"], "TEST PURCHASE")) << sheet["texts"].dump();
    EXPECT_TRUE(Has(sheet["texts"], "No ads")) << sheet["texts"].dump();
    game.Run("tap Buy\nwait 2");
    EXPECT_EQ(game.Platform().Prefs().GetInt("NO_ADS"), 1) << "the purchase removed the advertisements";
    const Json again = game.Run("tap Settings\nwait 1\nstate");
    EXPECT_TRUE(Has(again["screens"], "Settings"));
    EXPECT_TRUE(Has(again["texts"], "Remove ads"));
    EXPECT_FALSE(Has(again["buttons"], "RemoveAds")) << "bought once, it is not sold again";
    EXPECT_TRUE(again["errors"].empty()) << again["errors"].dump();
}

TEST(SettingsTest, ThreeQuickTapsOnTheVersionOpenTheDeveloperPanelAndASlowOneStartsAgain) {
    Game game;
    const Json slow =
        game.Run(kLobby + "tap Settings\nwait 1\ntap Version\nwait 1\ntap Version\ntap Version\nwait 0.3\nstate");
    EXPECT_FALSE(Has(slow["screens"], "Cheats")) << "the second tap came too late: it started the count again";
    const Json opened = game.Run("tap Version\nwait 1\nstate");
    EXPECT_TRUE(Has(opened["screens"], "Cheats")) << "one quick tap more makes three";
    EXPECT_TRUE(Has(opened["buttons"], "Wrench"));
    EXPECT_FALSE(Has(opened["buttons"], "Win")) << "the panel starts folded";
}

TEST(SettingsTest, EveryControlOfTheDeveloperPanelWorks) {
    // Level 9 of this folder has no tutorial.
    Game game("", TILVARO_TEST_DATA "/../../playtest/settings");
    game.Run(kLobby +
             "tap Settings\nwait 1\ntap Version\ntap Version\ntap Version\nwait 1\ntap Close\nwait 1\n"
             "tap Wrench\nwait 0.5");
    // Amounts: lives stop at the cap; coins are set as typed; what is no whole number is ignored.
    game.Choose("Kind", 2);
    Json set = game.Run("tap Amount\ntype 99\ntap Set\nwait 1\nstate");
    EXPECT_EQ(set["lives"], 5) << "lives stop at the cap";
    game.Choose("Kind", 0);
    set = game.Run("tap Amount\ntype 4\ntap Set\nwait 2\nstate");
    EXPECT_EQ(set["record"]["Coins"], 994);
    set = game.Run("tap Amount\ntype x\ntap Set\nwait 2\nstate");
    EXPECT_EQ(set["record"]["Coins"], 994) << "\"994x\" is no whole number";
    EXPECT_TRUE(set["errors"].empty()) << set["errors"].dump();
    // A difference beyond the counter's range would wrap round: it is ignored too.
    auto* cheats = engine::Runtime::Current().FindObjectOfType<CheatService>();
    ASSERT_TRUE(cheats);
    cheats->SetResourceAmount(ResourceType::Coins, -2147483000);
    EXPECT_EQ(game.Run("wait 2\nstate")["record"]["Coins"], 994);

    // The switches.
    const Json switched = game.Run("tap Vans/Switch\ntap NoAds/Switch\ntap TestAds/Switch\nwait 2\nstate");
    EXPECT_EQ(game.Platform().Prefs().GetInt("AreVansForciblyUnlocked"), 1);
    EXPECT_TRUE(switched["record"]["RemoveAdsState"].get<bool>());
    ASSERT_TRUE(AdsManager::Instance.Get());
    EXPECT_TRUE(AdsManager::Instance->TestAds());
    EXPECT_NE(game.Run("tap Inspector\nwait 0.5\nstate")["texts"].dump().find("House ads: "), std::string::npos);
    // Unfolding again reads the switches from the record and the ads manager, which agree with them.
    EXPECT_TRUE(game.Run("tap Wrench\ntap Wrench\nwait 2\nstate")["record"]["RemoveAdsState"].get<bool>());

    // Cutscenes: switched off, playing one by its key ends at once; switched on, it plays over everything with the
    // panel away until it has ended.
    game.Run("tap NoCutscenes/Switch\nwait 0.5");
    EXPECT_EQ(game.Platform().Prefs().GetInt("AreCutscenesDisabled"), 1);
    game.Choose("Key", 0);
    const Json skipped = game.Run("tap Cutscene/Play\nwait 1\nstate");
    EXPECT_FALSE(Has(skipped["screens"], "Cutscene"));
    EXPECT_TRUE(Has(skipped["buttons"], "Wrench"));
    const Json playing = game.Run("tap NoCutscenes/Switch\ntap Cutscene/Play\nwait 2\nstate");
    EXPECT_EQ(game.Platform().Prefs().GetInt("AreCutscenesDisabled"), 0);
    EXPECT_EQ(playing["screens"].back(), "Cutscene");
    EXPECT_FALSE(Has(playing["buttons"], "Wrench"));
    for (int i = 0; i < 40 && !Has(game.State()["buttons"], "Wrench"); ++i) game.Run("tap SkipAction\nwait 1");
    const Json ended = game.State();
    EXPECT_FALSE(Has(ended["screens"], "Cutscene"));
    EXPECT_TRUE(Has(ended["buttons"], "Wrench")) << "the panel comes back when the cutscene has ended";

    // In a level, lose and win end it the two ways; outside one they change nothing.
    const Json lobby = game.Run("tap Win\ntap Lose\nwait 1\nstate");
    EXPECT_EQ(lobby["screens"], Json::array({"Game", "Cheats"}));
    const Json lost = game.Run(
        "tap Wrench\nlevel 9\nuntil level Playing\ntap Wrench\ntap Lose\n"
        "until screen OutOfMoves\nstate");
    EXPECT_EQ(lost["level"]["state"], "Prefailed");
    const Json won = game.Run("tap Win\nuntil screen LevelComplete\nstate");
    EXPECT_EQ(won["screens"].back(), "LevelComplete");
    EXPECT_EQ(won["record"]["LastMatch2Level"], 3) << "the win counts: the player's next level comes";

    // The reset takes the saves and the preferences, and ends the game, whose record has no document any more;
    // the next start is a new player's, meeting the story.
    game.Run("tap Reset\nwait 2");
    EXPECT_TRUE(game.Harness().QuitRequested());
    EXPECT_TRUE(game.Run("get users/me")["value"].is_null());
    EXPECT_FALSE(game.Platform().Prefs().HasKey("GDPR"));
    const Json anew = game.Run("restart\nuntil screen Cutscene\nwait 1\nstate");
    EXPECT_EQ(anew["record"]["TutorialStagesCompleted"], 0);
    EXPECT_EQ(anew["errors"], Json::array());
}

TEST(SettingsTest, AnAmountIsAWholeNumberInTheCountersRange) {
    for (const char* text : {"", "x", "12x", "1.5", "2147483648", "-2147483649", "--3", "+5", "1 2"})
        EXPECT_FALSE(CheatService::ParseAmount(text)) << text;
    for (auto [text, value] : std::vector<std::pair<const char*, int>>{
             {"0", 0}, {"500", 500}, {" 7 ", 7}, {"-3", -3}, {"2147483647", 2147483647}})
        EXPECT_EQ(CheatService::ParseAmount(text), value) << text;
}

}  // namespace
