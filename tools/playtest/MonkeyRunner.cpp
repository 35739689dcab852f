// The monkey command: random play by a player who presses everything. Sessions of a few hundred steps, each on a
// fresh save from a random stage of progress (or, with --new-player, as a new player meeting the first-run story),
// spread over worker processes. A step taps a control that a press would reach, taps anywhere, taps twice at once,
// taps without waiting for an animation, waits, leaves the game for a while or cuts the connection. Every so often,
// and at the end, the session checks that a player can still get back to the lobby's play button, the story
// finished, by closing what is open, doing what a tutorial window shows, giving the name the story asks for and
// playing out a level; when that fails it is a lock. Every state it reads is audited as well: no balance below
// zero, no won level paid twice, no daily reward claimed twice within a day.
// Every step is a line of the script language, so a failing session prints the script that repeats it. A press that
// leaves the game (declining the terms) ends that run; the player starts the game again on the same save, which the
// script marks with a "restart" line. Each session sets the clock at its first line, so its script repeats it
// whenever it is run.
#include "playtest/Harness.h"
#include "playtest/Workers.h"

#include "engine/core/DateTime.h"

#include <fmt/format.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace playtest {

namespace {

constexpr int kStepsPerSession = 400;
constexpr int kCheckEvery = 100;
constexpr int kRecoveryTries = 120;

bool Has(const engine::Json& list, const std::string& item) {
    return list.is_array() && std::find(list.begin(), list.end(), item) != list.end();
}

// Names a player reads as the way out of a screen, tried first when getting back to the lobby.
bool LooksLikeAWayOut(const std::string& name) {
    // A switch only turns something on or off ("NoAds/Switch" on the developer panel).
    if (name.ends_with("/Switch")) return false;
    for (const char* word : {"Close", "Continue", "Back", "Leave", "Exit", "Claim", "Collect", "Next", "Ok", "OK",
                             "Skip", "No", "Later", "Home", "Quit", "GiveUp", "Apply", "Accept", "Cancel"}) {
        if (name.find(word) != std::string::npos) return true;
    }
    return false;
}

// The game logs an error when an advertisement cannot be fetched; with the connection cut by the monkey itself
// that is the expected answer, not a fault.
// The record's counts that a player spends.
constexpr const char* kBalances[] = {
    "Coins",         "Crystals",      "PreLevelBooster1", "PreLevelBooster2", "PreLevelBooster3",
    "LevelBooster1", "LevelBooster2", "LevelBooster3",    "LevelBooster4"};
constexpr std::string_view kLevelWon = "Level_Complete_";
constexpr double kSecondsADay = 86400;

bool LoggedForAnOutage(const std::string& error) {
    return error.find("Rewarded ad failed to load an ad with error : offline:") != std::string::npos;
}

// A tap on a control by its name, quoted when the name has a space ("Look 1").
std::string Tap(const std::string& name) {
    return name.find(' ') == std::string::npos ? "tap " + name : "tap \"" + name + "\"";
}

class Session {
public:
    Session(Options options, uint64_t seed, int steps) : options_(std::move(options)), random_(seed), steps_(steps) {
        if (options_.data.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("tilvaro-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
            std::filesystem::remove_all(folder_);
            std::filesystem::create_directories(folder_);
            options_.data = folder_.string();
        }
        harness_ = std::make_unique<Harness>(options_);
    }
    ~Session() {
        harness_.reset();
        if (!folder_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(folder_, ec);
        }
    }

    engine::Json Run() {
        Do("clock " + Start());
        if (!options_.newPlayer) Do(StageOfProgress());
        Do(FirstWait());
        if (!options_.newPlayer && Roll(5) == 0) NearlyFinishedVan();
        int done = 0;
        for (; done < steps_ && !locked_; ++done) {
            engine::Json state = State();
            const engine::Json& buttons = state["buttons"];
            const int roll = Roll(100);
            if (roll < 3 && Purchase(state)) {
                // done
            } else if (roll < 45 && buttons.is_array() && !buttons.empty()) {
                Do(Tap(buttons[Roll(static_cast<int>(buttons.size()))].get<std::string>()));
                Do("wait " + Seconds(0.1, 1.5));
            } else if (roll < 60) {
                Do(TapAnywhere());
                Do("wait " + Seconds(0.05, 1.0));
            } else if (roll < 68) {
                const std::string tap = TapAnywhere();
                Do(tap);
                Do(tap);
            } else if (roll < 76 && buttons.is_array() && !buttons.empty()) {
                // No wait: the next step comes in the middle of whatever the press started.
                Do(Tap(buttons[Roll(static_cast<int>(buttons.size()))].get<std::string>()));
            } else if (roll < 90) {
                Do("wait " + Seconds(0.2, 4.0));
            } else if (roll < 95) {
                Do("away " + Seconds(5, 7200));
            } else {
                online_ = !online_;
                Do(online_ ? "online on" : "online off");
                Do("wait " + Seconds(0.5, 3.0));
            }
            if ((done + 1) % kCheckEvery == 0) CheckWayBack();
        }
        if (!locked_) {
            if (!online_) Do("online on");
            CheckWayBack();
        }
        engine::Json result{{"steps", done},
                            {"errors", errors_.size()},
                            {"locks", locked_ ? 1 : 0},
                            {"levels_won", wonLevels_.size()},
                            {"daily_rewards", dailyRewards_}};
        result["screens"] = engine::Json(std::vector<std::string>(screens_.begin(), screens_.end()));
        if (!errors_.empty()) result["first_error"] = errors_.front();
        if (!errors_.empty() || locked_) result["script"] = script_;
        harness_->Quit();
        return result;
    }

private:
    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
    std::string Seconds(double from, double to) {
        double s = std::uniform_real_distribution<double>(from, to)(random_);
        return std::to_string(std::round(s * 100) / 100);
    }
    std::string TapAnywhere() { return "tap-at " + std::to_string(Roll(540)) + " " + std::to_string(Roll(960)); }

    // The session's wall clock: the one asked for, or a random hour of 2027, so that days, weeks and offers fall
    // differently from session to session.
    std::string Start() {
        if (!options_.now.empty()) return options_.now;
        engine::DateTime start = *engine::DateTime::Parse("2027-01-01T00:00:00Z");
        return (start + engine::TimeSpan::FromSeconds(3600.0 * Roll(365 * 24) + Roll(3600))).ToString();
    }

    // A random player: somewhere in the campaign, with some coins, crystals and lives, the story finished or at
    // one of its stages. The story's stages come before its second level (its start puts the player back at the
    // first), so an unfinished story goes with the level its stage reaches. Most players are early on; some are
    // anywhere up to the endless stages past the last level, and some have saved enough to finish a van.
    std::string StageOfProgress() {
        const bool storyDone = Roll(3) != 0;
        const int stage = storyDone ? 4 : Roll(4);
        const int early = 1 + Roll(10);
        const int level = storyDone ? (Roll(4) == 0 ? 1 + Roll(126) : early) : stage == 0 ? early : stage == 3 ? 2 : 1;
        const int coins = Roll(5) == 0 ? 2000 + Roll(6000) : Roll(4) * Roll(800);
        engine::Json record{{"LastMatch2Level", level},
                            {"Coins", coins},
                            {"Crystals", Roll(3) * Roll(120)},
                            {"TutorialComplete", storyDone && Roll(2) == 0},
                            {"TutorialStagesCompleted", stage}};
        Do("pref Lives " + std::to_string(Roll(6)));
        return "put users/me " + record.dump();
    }

    // A player set on the van: the price tag of a part not yet bought, twice, then a look and the buy button, each
    // once it shows. False when no such price tag shows.
    bool Purchase(const engine::Json& state) {
        const engine::Json& van = state["van"];
        if (!van.is_object() || !van["parts"].is_array()) return false;
        std::vector<std::string> open;
        for (const auto& part : van["parts"]) {
            const auto& bought = part["bought"];
            const bool any = bought.is_array() &&
                             std::any_of(bought.begin(), bought.end(), [](const engine::Json& b) { return b == true; });
            if (!any && Has(state["buttons"], part.value("object", std::string()))) open.push_back(part["object"]);
        }
        if (open.empty()) return false;
        const std::string tag = open[static_cast<size_t>(Roll(static_cast<int>(open.size())))];
        Do(Tap(tag));
        Do(Tap(tag));
        Do("wait 2");
        const std::string look = "Look " + std::to_string(1 + Roll(3));
        if (!Has(State()["buttons"], look)) return true;
        Do(Tap(look));
        Do("wait 0.3");
        if (Has(State()["buttons"], "Buy")) Do("tap Buy");
        Do("wait 1");
        return true;
    }

    // A player one part away from finishing the van shown (once the story is over): its save with every part but
    // one bought, and the game started again to read it.
    void NearlyFinishedVan() {
        const engine::Json state = State();
        const engine::Json& record = state["record"];
        const engine::Json& van = state["van"];
        if (!record.is_object() || record.value("TutorialStagesCompleted", 0) < 4 || !van.is_object()) return;
        const engine::Json& parts = van["parts"];
        if (!parts.is_array() || parts.empty()) return;
        const size_t open = static_cast<size_t>(Roll(static_cast<int>(parts.size())));
        engine::Json list = engine::Json::array();
        for (size_t i = 0; i < parts.size(); ++i) {
            engine::Json looks = engine::Json::array();
            const size_t count = parts[i]["bought"].size();
            const size_t chosen = static_cast<size_t>(Roll(static_cast<int>(std::max<size_t>(count, 1))));
            for (size_t look = 0; look < count; ++look)
                looks.push_back({{"WasBought", i != open && look == chosen}, {"WasRecustomized", false}});
            list.push_back({{"Name", parts[i]["type"]}, {"VanObjects", looks}});
        }
        const engine::Json save{{"Name", van["name"]}, {"InteriorsList", list}};
        Do("put users/me/VanSaves/" + van["name"].get<std::string>() + " " +
           engine::Json{{"save", save.dump()}}.dump());
        Do("restart");
        Do(FirstWait());
    }

    // A new player's lobby opens under the story; its play button comes later.
    std::string FirstWait() const { return options_.newPlayer ? "until screen Game" : "until button Play"; }

    engine::Json Do(const std::string& line) {
        script_.push_back(line);
        engine::Json answer = engine::Json::parse(harness_->Execute(line), nullptr, false);
        if (harness_->QuitRequested()) StartAgain();
        return answer;
    }

    void StartAgain() {
        Do("restart");
        Do(FirstWait());
    }

    // The state, read without a script line: reading changes nothing.
    engine::Json State() {
        engine::Json state = engine::Json::parse(harness_->Execute("state"), nullptr, false);
        if (state.is_discarded()) return {};
        for (const auto& screen : state["screens"]) screens_.insert(screen.get<std::string>());
        const engine::Json& errors = state["errors"];
        if (errors.is_array()) {
            for (size_t i = seenErrors_; i < errors.size(); ++i) {
                const std::string error = errors[i].get<std::string>();
                if (!LoggedForAnOutage(error)) errors_.push_back(error);
            }
            seenErrors_ = errors.size();
        }
        Audit(state);
        return state;
    }

    // What must never happen whatever the player presses: a balance below zero, a won level paid twice, a daily
    // reward claimed again before its day has passed. Each is reported like an error in the log.
    void Audit(const engine::Json& state) {
        const engine::Json& record = state["record"];
        if (record.is_object()) {
            // The first-run story starts a player again from level 1, taking back what was won: those levels may
            // be won and paid again.
            const int level = record.value("LastMatch2Level", 0);
            if (level < reachedLevel_)
                std::erase_if(wonLevels_, [level](const std::string& won) { return std::atoi(won.c_str()) >= level; });
            reachedLevel_ = level;
            for (const char* balance : kBalances) {
                const auto held = record.find(balance);
                if (held != record.end() && held->is_number() && held->get<double>() < 0)
                    errors_.push_back(fmt::format("negative balance: {} {}", balance, held->dump()));
            }
        }
        if (state["lives"].is_number() && state["lives"].get<double>() < 0)
            errors_.push_back("negative balance: lives " + state["lives"].dump());
        const auto now = engine::DateTime::Parse(state.value("now", std::string()));
        for (const auto& event : state["events"]) {
            const std::string name = event.value("name", std::string());
            if (name.starts_with(kLevelWon) && !wonLevels_.insert(name.substr(kLevelWon.size())).second)
                errors_.push_back("reward given twice: " + name);
            if (name == "daily_reward" && now) {
                // The claim came after the last state: no earlier than that, so this is the longest it can be
                // since the one before.
                if (lastDailyReward_ && (*now - *lastDailyReward_).TotalSeconds() < kSecondsADay)
                    errors_.push_back("reward given twice: daily_reward within a day of the last");
                lastDailyReward_ = previousState_;
                ++dailyRewards_;
            }
        }
        if (now) previousState_ = *now;
    }

    // Closes what is open and plays out a running level until the lobby's play button is reached again.
    void CheckWayBack() {
        // What the screen showed when a tutorial window was last followed: a window followed to no effect (its
        // target covered by a popup, say) is not followed again until something else has changed the screen.
        engine::Json followedAt;
        auto follow = [&](const engine::Json& state) {
            const engine::Json seen{state["screens"], state["buttons"], state["texts"]};
            if (seen == followedAt || !Do("follow").value("followed", false)) return false;
            followedAt = seen;
            Do("wait 1");
            return true;
        };
        for (int attempt = 0; attempt < kRecoveryTries; ++attempt) {
            engine::Json state = State();
            const engine::Json& buttons = state["buttons"];
            const engine::Json& record = state["record"];
            const bool storyDone = record.is_object() && (record.value("TutorialComplete", false) ||
                                                          record.value("TutorialStagesCompleted", 0) > 3);
            if (storyDone && Has(buttons, "Play") && Has(state["screens"], "Game") &&
                !Has(state["screens"], "Pregame") && !Has(state["screens"], "Cutscene") && state["level"].is_null())
                return;
            // The story's windows are followed, and the name it asks for is given; its purchases need the
            // connection back.
            if (!storyDone && !online_) {
                online_ = true;
                Do("online on");
            }
            if (!storyDone && follow(state)) continue;
            if (Has(buttons, "Field") && !Has(buttons, "Apply")) {
                Do("tap Field");
                Do("type Robin");
                continue;
            }
            // The story goes on in a level: the lobby's play button, then the pregame's, leads there.
            if (!storyDone && state["level"].is_null() && Has(buttons, "Play") && !Has(buttons, "SkipAction")) {
                Do("tap Play");
                Do("wait 2");
                continue;
            }
            // The developer panel closes by its own button.
            if (Has(state["screens"], "Cheats") && Has(buttons, "Off")) {
                Do("tap Off");
                Do("wait 1");
                continue;
            }
            std::vector<std::string> ways;
            if (buttons.is_array()) {
                for (const auto& b : buttons)
                    if (LooksLikeAWayOut(b.get<std::string>())) ways.push_back(b.get<std::string>());
            }
            // A level's tutorial window is done as it asks, once nothing covers the level.
            if (ways.empty() && follow(state)) continue;
            // A level is played out unless something over it asks to be answered first.
            const engine::Json& level = state["level"];
            if (ways.empty() && level.is_object() && (level["state"] == "Playing" || level["state"] == "Tutorial")) {
                Do("autoplay");
                Do("wait 2");
                continue;
            }
            if (!ways.empty()) {
                Do(Tap(ways[Roll(static_cast<int>(ways.size()))]));
            } else if (buttons.is_array() && !buttons.empty() && attempt % 3 == 2) {
                Do(Tap(buttons[Roll(static_cast<int>(buttons.size()))].get<std::string>()));
            }
            Do("wait 2");
        }
        locked_ = true;
    }

    Options options_;
    std::filesystem::path folder_;
    std::unique_ptr<Harness> harness_;
    std::mt19937_64 random_;
    int steps_;
    std::vector<std::string> script_;
    std::vector<std::string> errors_;
    size_t seenErrors_ = 0;  // of the running game's log
    std::set<std::string> screens_;
    std::set<std::string> wonLevels_;
    int reachedLevel_ = 0;                             // the record's level at the last state
    std::optional<engine::DateTime> lastDailyReward_;  // no later than the last daily reward's claim
    std::optional<engine::DateTime> previousState_;
    int dailyRewards_ = 0;
    bool locked_ = false;
    bool online_ = true;
};

}  // namespace

int RunMonkey(const Options& options, std::ostream& out) {
    const int total = std::max(1, options.steps);
    const size_t sessions = static_cast<size_t>((total + kStepsPerSession - 1) / kStepsPerSession);
    int steps = 0, errors = 0, locks = 0, levelsWon = 0, dailyRewards = 0;
    std::set<std::string> screens;
    engine::Json firstFailure;
    engine::Json firstLock;
    std::set<std::string> distinctErrors;
    engine::Json died = engine::Json::array();
    auto tally = [&](const engine::Json& line) {
        if (line.contains("died")) {
            // playtest --seed S monkey --steps N --session I runs it again alone.
            died.push_back({{"session", line["job"]}, {"died", line["died"]}});
            return;
        }
        if (line.contains("first_error")) distinctErrors.insert(line["first_error"].get<std::string>());
        steps += line.value("steps", 0);
        errors += line.value("errors", 0);
        locks += line.value("locks", 0);
        levelsWon += line.value("levels_won", 0);
        dailyRewards += line.value("daily_rewards", 0);
        for (const auto& screen : line["screens"]) screens.insert(screen.get<std::string>());
        if (line.contains("script") && firstFailure.is_null()) firstFailure = line;
        // The first locked session too, when an error came first: each failure is repeated by its own script.
        if (line.value("locks", 0) > 0 && firstLock.is_null() && line.contains("script")) firstLock = line["script"];
    };
    const bool alone = options.session >= 0 && static_cast<size_t>(options.session) < sessions;
    const bool clean = RunInWorkers(
        alone ? 1 : sessions, options.jobs,
        [&](size_t job) {
            const size_t i = alone ? static_cast<size_t>(options.session) : job;
            Options session = options;
            session.data.clear();
            const int left = total - static_cast<int>(i) * kStepsPerSession;
            return Session(session, options.seed * 7919ULL + i, std::min(kStepsPerSession, left)).Run();
        },
        tally);
    engine::Json result{{"steps", steps},
                        {"errors", errors},
                        {"locks", locks},
                        {"levels_won", levelsWon},
                        {"daily_rewards", dailyRewards}};
    result["screens"] = engine::Json(std::vector<std::string>(screens.begin(), screens.end()));
    if (!died.empty()) result["died"] = died;
    // Each failing session's first error, once: one run may find several faults.
    if (!distinctErrors.empty())
        result["errors_seen"] = engine::Json(std::vector<std::string>(distinctErrors.begin(), distinctErrors.end()));
    if (!firstFailure.is_null()) {
        if (firstFailure.contains("first_error")) result["first_error"] = firstFailure["first_error"];
        result["script"] = firstFailure["script"];
        // The game's own randomness is seeded as the run was, so the script repeats the failure.
        result["replay"] = "playtest --seed " + std::to_string(options.seed) + " script < SCRIPT";
        if (!firstLock.is_null() && firstLock != firstFailure["script"]) result["lock_script"] = firstLock;
    }
    out << result.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    const int expected = alone ? std::min(kStepsPerSession, total - options.session * kStepsPerSession) : total;
    return clean && errors == 0 && locks == 0 && steps == expected ? 0 : 1;
}

}  // namespace playtest
