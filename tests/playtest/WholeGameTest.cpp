// The whole game as one player plays it, by taps from an empty save folder: the first-run story, every level of the
// campaign from the lobby's play button (a lost level tried again as a player would, with the lives there are, the
// wait for the next one or a refill bought with crystals), every van of the van list renovated in turn from its
// price tags with the coins the levels pay, each client's scenes watched, the daily bonus and the running events
// collected, the game closed and started again on the same save after minutes, nights and days, and a few stages of
// the endless run past the last level. Along the way the log stays free of errors, no balance goes below zero, the
// level only moves on, every van finishes, each reward is paid once (the record always holds what the player was
// paid and spent, relaunches included) and the screens a player meets are met.
#include "GameScript.h"

#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "game/cutscenes/CutscenesAsset.h"
#include "game/puzzle/level/Level.h"
#include "game/vans/VanTypes.h"
#include "game/vans/VansConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using scenario::Has;
using scenario::Json;

constexpr int kDesignReward = 50;  // crystals, once a van
constexpr int kCrystalPrice = 50;  // of five more moves, and of a refill of lives
constexpr double kLifeSeconds = 1800;
constexpr int kEndlessStages = 3;

// What the campaign's content says, read once: a relaunch makes the game's resources anew.
struct Campaign {
    struct Reward {
        int coins = 0, crystals = 0;
    };
    std::vector<Reward> levels;  // index 0 is level 1
    std::vector<std::string> vans;
    std::set<std::string> scenes;  // the cutscene library's keys

    static Campaign Read() {
        Campaign campaign;
        for (int n = 1; engine::Resources::Exists(Level::PathOf(n)); ++n) {
            const Level* level = engine::Resources::Load<Level>(Level::PathOf(n));
            campaign.levels.push_back({level->GetReward(LevelHandle::RewardType::Coins),
                                       level->GetReward(LevelHandle::RewardType::Crystals)});
        }
        if (const auto* library = engine::Resources::Load<CutscenesAsset>("config/Cutscenes"))
            for (const std::string& key : library->AllKeys()) campaign.scenes.insert(key);
        if (VansConfig* config = engine::Resources::Load<VansConfig>("config/VansConfig"))
            for (const VanContainer& van : config->VansContainers()) campaign.vans.push_back(VanTypeName(van.Type()));
        return campaign;
    }
};

int Count(const Json& record, const char* field) {
    return record.is_object() && record[field].is_number() ? record[field].get<int>() : 0;
}

class Player : public scenario::Game {
public:
    using Game::Game;

    // Each line of `script`; a line that fails is a fault unless the caller allows it. The answer to the last.
    Json Do(const std::string& script, bool mayFail = false) {
        Json answer;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            answer = Json::parse(harness_.Execute(line));
            if (!mayFail) EXPECT_TRUE(answer["ok"].get<bool>()) << line << ": " << answer.dump().substr(0, 2000);
        }
        return answer;
    }

    // The state, checked: no error logged, no balance below zero, the level never back.
    Json Look() {
        Json state = Do("state");
        for (const Json& screen : state["screens"]) screens.insert(screen.get<std::string>());
        for (const Json& event : state["events"]) ++events[event["name"].get<std::string>()];
        const Json& errors = state["errors"];
        for (size_t i = errorsSeen_; i < errors.size(); ++i) ADD_FAILURE() << "logged: " << errors[i].dump();
        errorsSeen_ = errors.size();
        const Json& record = state["record"];
        if (record.is_object()) {
            for (const char* field : {"Coins", "Crystals", "PreLevelBooster1", "PreLevelBooster2", "PreLevelBooster3",
                                      "LevelBooster1", "LevelBooster2", "LevelBooster3", "LevelBooster4"})
                EXPECT_GE(Count(record, field), 0) << field;
            EXPECT_GE(Count(record, "LastMatch2Level"), level_) << "the level went back";
            level_ = std::max(level_, Count(record, "LastMatch2Level"));
        }
        if (state["lives"].is_number()) EXPECT_GE(state["lives"].get<int>(), 0);
        return state;
    }

    // The purses as the player's own account keeps them, against the record.
    void ExpectPurses(const Json& state, const std::string& when) {
        EXPECT_EQ(Count(state["record"], "Coins"), coins) << when;
        EXPECT_EQ(Count(state["record"], "Crystals"), crystals) << when;
    }
    // What the record holds now becomes the account, after something that pays what the player cannot foresee
    // (a daily bonus, an event's crate); it may only have grown.
    void Adopt(const Json& state, const std::string& what) {
        EXPECT_GE(Count(state["record"], "Coins"), coins) << what;
        EXPECT_GE(Count(state["record"], "Crystals"), crystals) << what;
        coins = Count(state["record"], "Coins");
        crystals = Count(state["record"], "Crystals");
    }

    static bool Free(const Json& state) {
        return state["screens"] == Json::array({"Game"}) && Has(state["buttons"], "Play") && state["level"].is_null();
    }

    // Answers whatever stands over the lobby until it is free: the story's lines and windows, the terms, the
    // rating, offers, a due daily bonus. False when it never gets there.
    bool Settle() {
        for (int step = 0; step < 400; ++step) {
            const Json state = Look();
            if (Free(state) && Count(state["record"], "TutorialStagesCompleted") >= 4) return true;
            Answer(state);
        }
        ADD_FAILURE() << "the lobby never came free: " << Look().dump().substr(0, 3000);
        return false;
    }

    void Answer(const Json& state) {
        const Json& screens = state["screens"];
        const Json& buttons = state["buttons"];
        const std::string top = screens.empty() ? "" : screens.back().get<std::string>();
        const Json& level = state["level"];
        if (level.is_object() && (level["state"] == "Playing" || level["state"] == "Tutorial")) {
            // Only the story's own first level is played from here.
            Do("autoplay");
            return;
        }
        // The lobby's popups that come at given levels: the level each first came at.
        for (const char* popup : {"GDPR", "RateUs", "FirstTimePurchase"})
            if (Has(screens, popup)) firstAt.emplace(popup, Count(state["record"], "LastMatch2Level"));
        if (top == "DailyBonus") {
            ClaimDailyBonus(state);
            return;
        }
        if (Has(buttons, "Field") && !Has(buttons, "Apply")) {
            Do("tap Field");
            Do("type Robin");
        } else if (Has(buttons, "Apply")) {
            Do("tap Apply");
        } else if (!Do("follow")["followed"].get<bool>()) {
            // In the story its level is played; past it, the lobby's play button is the caller's to press.
            const bool story = Count(state["record"], "TutorialStagesCompleted") < 4;
            std::vector<std::string> ways = {"SkipAction", "Continue", "Accept", "Collect", "Close"};
            if (story) ways.insert(ways.begin() + (top == "Pregame" ? 0 : 5), "Play");
            for (const std::string& next : ways) {
                if (!Has(buttons, next)) continue;
                Do("tap " + next);
                break;
            }
        }
        Do("wait 0.4");
    }

    // A due bonus claimed: the calendar moves on a day, and a second press pays nothing more.
    void ClaimDailyBonus(const Json& due) {
        const int day = Count(due["record"], "DailyRewardDay");
        Do("tap Claim\nwait 1.5");
        const Json claimed = Look();
        EXPECT_NE(Count(claimed["record"], "DailyRewardDay"), day) << "the claim moved the calendar on";
        Adopt(claimed, "the daily bonus");
        ++bonuses;
        // One claim a day, relaunches or not.
        const int64_t today = engine::DateTime::Now().Ticks() / engine::TimeSpan::FromDays(1).Ticks();
        EXPECT_TRUE(claimDays_.insert(today).second) << "a second daily bonus on one day";
        Do("tap Claim", true);
        Do("wait 1");
        ExpectPurses(Look(), "the daily bonus pressed again");
        for (int i = 0; i < 20 && Has(Look()["screens"], "DailyBonus"); ++i) {
            Do(Has(Look()["buttons"], "Collect") ? "tap Collect" : "tap Close", true);
            Do("wait 1");
        }
        ExpectPurses(Look(), "the daily bonus collected");
    }

    // The story from its first line to a free lobby.
    void PlayStory() {
        Do("until screen Game");
        for (int step = 0; step < 600; ++step) {
            const Json state = Look();
            if (Free(state) && Count(state["record"], "TutorialStagesCompleted") >= 4) break;
            Answer(state);
        }
        const Json lobby = Look();
        ASSERT_EQ(Count(lobby["record"], "TutorialStagesCompleted"), 4) << lobby.dump().substr(0, 3000);
        coins = Count(lobby["record"], "Coins");
        crystals = Count(lobby["record"], "Crystals");
    }

    // Frames until one of the screens shows; its name, or "" after `seconds`.
    std::string UntilScreen(const std::vector<std::string>& names, double seconds = 20) {
        for (double t = 0; t < seconds; t += 0.25) {
            const Json state = Look();
            for (const std::string& name : names)
                if (Has(state["screens"], name)) return name;
            Do("wait 0.25");
        }
        return "";
    }

    // A life to play with: waited for, the game left aside, or, by a player tired of waiting twice, a refill
    // bought with crystals.
    void GetALife() {
        Json state = Look();
        if (state["lives"].is_number() && state["lives"].get<int>() > 0) return;
        if (crystals >= kCrystalPrice && waitedSinceRefill_ >= 2) {
            waitedSinceRefill_ = 0;
            Do("tap Lives");
            if (UntilScreen({"MoreLives"}) == "MoreLives") {
                Do("wait 1\ntap Refill\nwait 2");
                crystals -= kCrystalPrice;
                ++refills;
                state = Look();
                ExpectPurses(state, "a refill");
                EXPECT_EQ(state["lives"], Count(state["record"], "MaxHealth")) << "a refill fills every life";
                Settle();
                return;
            }
        }
        Do("away " + std::to_string(kLifeSeconds));
        Do("wait 1");
        state = Look();
        ++lifeWaits;
        ++waitedSinceRefill_;
        EXPECT_GE(state["lives"].get<int>(), 1) << "half an hour away brings a life";
        Settle();
    }

    enum class Outcome { Won, Lost, NoLife };

    // The next level from a free lobby: the lobby's play button, the pregame popup's (its tutorial followed first),
    // the board played by the bot; out of moves, five more are bought when the goals are nearly met and crystals
    // allow. Ends in a free lobby.
    Outcome PlayLevel(int& played) {
        const Json lobby = Look();
        const int number = Count(lobby["record"], "LastMatch2Level");
        const int stage = Count(lobby["record"], "EocMatch2LevelsCompleted");
        Do("tap Play");
        const std::string shown = UntilScreen({"Pregame", "MoreLives"});
        if (shown != "Pregame") {
            EXPECT_EQ(shown, "MoreLives") << "the lobby's play button opened nothing";
            Settle();
            return Outcome::NoLife;
        }
        Do("wait 1");
        // The pregame names the level, or past the numbered run the stage.
        const std::string title = number < static_cast<int>(campaign.levels.size()) ? "Level " + std::to_string(number)
                                                                                    : "Stage " + std::to_string(stage);
        EXPECT_TRUE(Has(Look()["texts"], title)) << title;
        for (int i = 0; i < 6 && Do("follow")["followed"].get<bool>(); ++i) Do("wait 1");
        Do("tap Play");
        Do("until screen GameField");
        Do("until level Playing", true);
        played = Look()["level"].value("number", 0);
        int bought = 0;
        for (;;) {
            const Json result = Do("autoplay");
            const std::string how = result.value("result", "");
            EXPECT_TRUE(result["grid"].is_null()) << result["grid"];
            if (how == "won") {
                EXPECT_EQ(UntilScreen({"LevelComplete"}), "LevelComplete");
                Do("wait 1");
                const Json won = Look();
                if (number <= static_cast<int>(campaign.levels.size()) && number == played) {
                    const Campaign::Reward& reward = campaign.levels[static_cast<size_t>(number - 1)];
                    coins += reward.coins;
                    crystals += reward.crystals;
                    ExpectPurses(won, "level " + std::to_string(number) + " won");
                } else {
                    Adopt(won, "a stage won");
                }
                Do("tap Continue");
                Settle();
                const Json after = Look();
                ExpectPurses(after, "the lobby after level " + std::to_string(number));
                if (number < static_cast<int>(campaign.levels.size()))
                    EXPECT_EQ(Count(after["record"], "LastMatch2Level"), number + 1);
                else
                    EXPECT_EQ(Count(after["record"], "EocMatch2LevelsCompleted"), stage + 1);
                return Outcome::Won;
            }
            if (how == "out_of_moves") {
                Do("until screen OutOfMoves\nwait 1");
                Look();
                int left = 0;
                for (const Json& goal : result["goals"]) left += std::max(0, goal["count"].get<int>());
                if (bought < 2 && left <= 6 && crystals >= 2 * kCrystalPrice) {
                    Do("tap Pay\nwait 2");
                    crystals -= kCrystalPrice;
                    ++bought;
                    ++continues;
                    ExpectPurses(Look(), "five more moves");
                    continue;
                }
                Do("tap GiveUp\nwait 2");
            } else {
                EXPECT_EQ(how, "lost") << result.dump();
                if (how != "lost") return Outcome::Lost;
                Do("until screen QuitMatch2\nwait 1\ntap Close\nwait 2");
            }
            ++losses;
            Settle();
            ExpectPurses(Look(), "after a lost level");
            return Outcome::Lost;
        }
    }

    // The price tag of a part: named for the part's object, or, for an icon made since, for the words of its
    // label ("Seating Area").
    std::string Tag(const Json& part) {
        std::string label;
        for (const char c : part["type"].get<std::string>()) {
            if (std::isupper(static_cast<unsigned char>(c)) && !label.empty()) label += ' ';
            label += c;
        }
        const std::string object = part["object"].get<std::string>();
        for (int step = 0; step < 120; ++step) {
            const Json buttons = Look()["buttons"];
            if (Has(buttons, object)) return object;
            if (Has(buttons, label)) return label;
            Do("wait 0.25");
        }
        ADD_FAILURE() << "no price tag for " << object;
        return object;
    }

    // Buys the current van's parts in their order while the coins allow, watching each part's scene; the last
    // part's design-complete popup pays its crystals. True when the van is finished.
    bool Renovate() {
        Json state = Look();
        const Json& van = state["van"];
        if (!van.is_object()) return false;
        const Json parts = van["parts"];
        for (size_t p = 0; p < parts.size(); ++p) {
            int looks = 0;
            for (const Json& look : parts[p]["bought"]) looks += look.get<bool>();
            EXPECT_LE(looks, 1) << "a part bought twice";
            if (looks > 0) continue;
            const int price = parts[p]["price"].get<int>();
            if (coins < price) return false;
            const std::string tag = "\"" + Tag(parts[p]) + "\"";
            const int look = static_cast<int>(p % 3);
            Do("tap " + tag + "\ntap " + tag + "\nuntil button Buy\ntap \"Look " + std::to_string(look + 1) +
               "\"\ntap Buy");
            const bool last = p + 1 == parts.size();
            // The client's scene of the part plays once when the library has one; the last part always has one,
            // the client's send-off with the van handed over.
            const size_t watched = WatchUntilBack(last);
            EXPECT_EQ(watched, campaign.scenes.count(parts[p]["cutsceneKey"].get<std::string>())) << tag;
            if (last) EXPECT_EQ(watched, 1u) << "no send-off";
            scenesWatched += watched;
            coins -= price;
            ++partsBought;
            // The finished design pays its crystals as its popup opens.
            if (last) crystals += kDesignReward;
            state = Look();
            ExpectPurses(state, "bought " + tag);
            EXPECT_EQ(state["van"]["parts"][p]["bought"][look], true) << tag;
            if (last) {
                Do("tap Collect\nuntil button Play\nwait 2");
                state = Look();
                ExpectPurses(state, "the design complete");
                EXPECT_TRUE(state["van"]["complete"]) << state["van"]["name"];
                Settle();
                return true;
            }
            Settle();
        }
        return state["van"]["complete"].get<bool>();
    }

    // The van list opens the next van, row `index`.
    void OpenVan(size_t index, const std::string& name) {
        Do("tap Vans\nuntil screen Clients\nwait 1");
        Look();
        const std::string row = VanListRow(index);
        ASSERT_TRUE(row.ends_with("/Select")) << row;
        Do("tap " + row);
        UntilVan(name);
        Settle();
    }

    // The running events the lobby's medallions show: the delivery's free crate opened, the fishing tickets cast
    // and their crates collected, the season's free rows reached claimed. Each pays once: a crate then waits out
    // its cooldown, a row takes no second press.
    void VisitEvents() {
        const Json lobby = Look();
        if (Has(lobby["buttons"], "DeliveryMedallion")) Delivery();
        if (Has(Look()["buttons"], "FishingMedallion")) Fishing();
        if (Has(Look()["buttons"], "Season")) Season();
    }

    void Delivery() {
        Do("tap DeliveryMedallion");
        if (UntilScreen({"DeliveryEvent"}) == "DeliveryEvent") {
            Do("wait 3");
            if (Has(Look()["buttons"], "Open")) {
                Do("tap Open\nwait 1");
                const Json opened = Look();
                Adopt(opened, "the delivery's free crate");
                EXPECT_FALSE(Has(opened["buttons"], "Open")) << "the free crate waits out its cooldown";
                ++eventRewards;
            }
            Do("tap Back\nuntil button Play\nwait 1");
        }
        Settle();
        ExpectPurses(Look(), "back from the delivery");
    }

    // The tickets the fishing screen shows, beside its title.
    static int Tickets(const Json& state) {
        const Json& texts = state["texts"];
        for (size_t i = 0; i + 1 < texts.size(); ++i)
            if (texts[i] == "Fishing" && !texts[i + 1].get<std::string>().empty() &&
                std::isdigit(static_cast<unsigned char>(texts[i + 1].get<std::string>()[0])))
                return std::stoi(texts[i + 1].get<std::string>());
        return 0;
    }

    void Fishing() {
        Do("tap FishingMedallion");
        const std::string shown = UntilScreen({"FishingFreeTicket", "FishingEvent"});
        if (shown == "FishingFreeTicket") {
            Do("wait 1\ntap Collect");
            UntilScreen({"FishingEvent"});
        }
        if (!shown.empty()) {
            Do("until button Cast\nwait 0.5");
            for (int cast = 0; cast < 8 && Tickets(Look()) > 0; ++cast) {
                const int tickets = Tickets(Look());
                // Every cast lands a crate: set down on the jetty, opened, collected, and the lake's screen is back.
                Do("tap Cast\nuntil button Open\nwait 1");
                for (int tap = 0; tap < 8 && Has(Look()["buttons"], "Open"); ++tap) Do("tap Open\nwait 1.5");
                Do("until screen FishingEvent\nuntil button Cast\nwait 0.5");
                const Json back = Look();
                EXPECT_EQ(Tickets(back), tickets - 1) << "a cast spends one ticket";
                Adopt(back, "a fishing crate");
                ++eventRewards;
            }
            Do("tap Close\nuntil button Play\nwait 1");
        }
        Settle();
        ExpectPurses(Look(), "back from the lake");
    }

    void Season() {
        Do("tap Season");
        if (UntilScreen({"VIP"}) == "VIP") {
            Do("wait 2.5");
            for (int claim = 0; claim < 30; ++claim) {
                std::string row;
                const Json rows = Look()["buttons"];
                for (const Json& button : rows)
                    if (button.get<std::string>().ends_with("/Free")) row = button.get<std::string>();
                if (row.empty()) break;
                Do("tap \"" + row + "\"\nwait 3");
                const Json claimed = Look();
                Adopt(claimed, "a season row");
                EXPECT_FALSE(Has(claimed["buttons"], row)) << row << " claimed once";
                ++eventRewards;
            }
            Do("tap VIPPopup/Panel/Close\nwait 2");
        }
        Settle();
        ExpectPurses(Look(), "back from the season");
    }

    // The game left in the background for `hours`, and brought back.
    void Away(double hours) {
        const Json before = Look();
        Do("away " + std::to_string(hours * 3600) + "\nwait 3");
        ++absences;
        Settle();
        const Json after = Look();
        ExpectPurses(after, "back after hours away");
        EXPECT_EQ(after["record"]["LastMatch2Level"], before["record"]["LastMatch2Level"]);
        EXPECT_EQ(after["lives"], Count(after["record"], "MaxHealth")) << "hours away fill the lives";
    }

    // The game closed and started again on the same save, `hours` later.
    void Relaunch(double hours) {
        const Json before = Look();
        Do("restart");
        if (hours > 0) Do("clock " + (engine::DateTime::UtcNow() + engine::TimeSpan::FromHours(hours)).ToString());
        Do("until screen Game");
        Do("wait 6");
        ++relaunches;
        Settle();
        const Json after = Look();
        ExpectPurses(after, "relaunched");
        EXPECT_EQ(after["record"]["LastMatch2Level"], before["record"]["LastMatch2Level"]);
        EXPECT_EQ(after["van"]["name"], before["van"]["name"]);
        EXPECT_EQ(after["van"]["complete"], before["van"]["complete"]);
    }

    Campaign campaign;
    std::set<std::string> screens;
    std::map<std::string, int> firstAt;
    std::map<std::string, int> events;  // analytics events by name, how many were sent
    int coins = 0, crystals = 0;
    int bonuses = 0, refills = 0, lifeWaits = 0, continues = 0, losses = 0, partsBought = 0, relaunches = 0,
        absences = 0, eventRewards = 0, scenesWatched = 0;

private:
    size_t errorsSeen_ = 0;
    std::set<int64_t> claimDays_;
    int waitedSinceRefill_ = 0;  // waits for a life since the last refill
    int level_ = 0;
};

TEST(WholeGameTest, APlayerGoesFromAnEmptySaveThroughEveryLevelAndVanIntoTheEndlessStages) {
    scenario::SaveFolder folder("whole");
    Player player(scenario::GameOptions(folder.path.string()));
    const engine::DateTime start = engine::DateTime::UtcNow();
    player.PlayStory();
    player.campaign = Campaign::Read();
    const Campaign& campaign = player.campaign;
    ASSERT_GE(campaign.levels.size(), 120u);
    ASSERT_EQ(campaign.vans.size(), 11u);
    ASSERT_TRUE(player.Settle());
    const int last = static_cast<int>(campaign.levels.size());
    const int first = Count(player.Look()["record"], "LastMatch2Level");

    size_t van = 0;
    int wins = 0, stages = 0;
    int64_t visited = 0;
    std::map<std::string, int> numberedRun;  // the analytics events sent until the endless run began
    std::vector<int> levelsPlayed;
    for (int tries = 0; tries < 2000 && (van < campaign.vans.size() || stages < kEndlessStages); ++tries) {
        // Whatever the coins allow of the vans, in their order.
        while (van < campaign.vans.size()) {
            SCOPED_TRACE(campaign.vans[van]);
            if (!player.Renovate()) break;
            if (++van < campaign.vans.size()) player.OpenVan(van, campaign.vans[van]);
        }
        if (van >= campaign.vans.size() && stages >= kEndlessStages) break;
        // Once a day the events are visited.
        const int64_t today = engine::DateTime::UtcNow().Ticks() / engine::TimeSpan::FromDays(1).Ticks();
        if (today != visited) {
            visited = today;
            player.VisitEvents();
        }
        player.GetALife();
        int played = 0;
        const int before = Count(player.Look()["record"], "LastMatch2Level");
        if (before >= last && numberedRun.empty()) numberedRun = player.events;
        const Player::Outcome outcome = player.PlayLevel(played);
        if (outcome != Player::Outcome::Won) continue;
        ++wins;
        if (before >= last)
            ++stages;
        else
            levelsPlayed.push_back(played);
        // Now and then the game is closed: started again at once, the next morning, or days later.
        if (wins % 40 == 0)
            player.Relaunch(24 * 3 + 5);
        else if (wins % 9 == 0)
            player.Relaunch(14);
        else if (wins % 5 == 0)
            player.Relaunch(0);
        else if (wins % 7 == 0)
            player.Away(6);
        // The first fault ends the play, so that what follows it does not bury it.
        if (::testing::Test::HasFailure()) break;
    }

    // Every level after the story's was won once, in its order; the numbered run ends with the win of the level
    // before the last, which is the first stage of the endless run (the last level comes back among its stages).
    std::vector<int> expected;
    for (int n = first; n < last; ++n) expected.push_back(n);
    EXPECT_EQ(levelsPlayed, expected) << ::testing::PrintToString(levelsPlayed);
    EXPECT_EQ(van, campaign.vans.size());
    EXPECT_GE(stages, kEndlessStages);
    const Json end = player.Look();
    EXPECT_EQ(Count(end["record"], "LastMatch2Level"), last);
    const double days = (engine::DateTime::UtcNow() - start).TotalSeconds() / 86400;
    EXPECT_GE(days, 14) << "weeks of play";
    // Each level of the numbered run told of its win once, relaunches or not.
    for (int n = first; n < last; ++n) EXPECT_EQ(numberedRun["Level_Complete_" + std::to_string(n)], 1) << n;
    // The terms are asked for once the third level is reached, the rating from the ninth and the first-time offer
    // from the fifteenth, also after a first run full of scenes.
    EXPECT_EQ(player.firstAt["GDPR"], 3);
    EXPECT_EQ(player.firstAt["RateUs"], 9);
    EXPECT_EQ(player.firstAt["FirstTimePurchase"], 15);
    for (const char* screen :
         {"Cutscene", "ChangeName", "Customization", "GameField", "Pregame", "LevelComplete", "Clients",
          "DesignComplete", "DailyBonus", "DeliveryEvent", "FishingEvent", "VIP", "OutOfMoves"})
        EXPECT_TRUE(player.screens.count(screen)) << screen;
    std::cout << "wins " << wins << ", losses " << player.losses << ", continues " << player.continues << ", refills "
              << player.refills << ", waits for a life " << player.lifeWaits << ", parts " << player.partsBought
              << ", relaunches " << player.relaunches << ", absences " << player.absences << ", scenes "
              << player.scenesWatched << ", daily bonuses " << player.bonuses << ", event rewards "
              << player.eventRewards << ", coins " << player.coins << ", crystals " << player.crystals << ", days "
              << days << "\n";
}

}  // namespace
