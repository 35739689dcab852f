// The harness's level commands: starting a level the way a player does, tapping board cells, and the bot that
// plays a level by taps, seeing only what a player sees (the pieces on the board and the goals).
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"
#include "game/ui/screens/PregamePopup.h"
#include "game/ui/screens/RateUsPopup.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"
#include "playtest/Bot.h"
#include "playtest/GameProbe.h"
#include "playtest/Harness.h"

#include "engine/ui/EventSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include <cmath>

namespace playtest {

namespace {
constexpr double kReachSeconds = 120;

bool Quiet() {
    LevelManager* level = LevelManager::Instance.Get();
    Field* field = level ? level->field.Get() : nullptr;
    return field && !field->AnyPieceFalling() && !level->fallingAnimation;
}

// Taps reach the board while a level plays and while a tutorial window waits for the player.
bool InPlay(const std::string& state) { return state == "Playing" || state == "Tutorial"; }
}  // namespace

bool Harness::FollowTutorial() {
    // A player does what the window shows: presses the control it lifts, or taps the piece its finger points at.
    glm::vec2 at;
    if (!GameProbe::TutorialPoint(*RuntimeOf(), at)) return false;
    TapView(at);
    return true;
}

void Harness::TapView(glm::vec2 at) {
    engine::Input::QueuePointer({0, engine::PointerPhase::Down, at});
    Frames(1);
    engine::Input::QueuePointer({0, engine::PointerPhase::Up, at});
    Frames(1);
}

int Harness::StartLevel(int number) {
    if (number < 1) throw CommandError{"a level number is 1 or more"};
    Frames(0);
    const int limit = static_cast<int>(kReachSeconds / kFrameSeconds);
    glm::vec2 play;
    std::string error;
    int ran = 0;
    while (!GameProbe::TapPoint(*RuntimeOf(), "Play", play, error)) {
        if (ran++ >= limit) throw CommandError{"the lobby's play button never came: " + error};
        // The popups the lobby opens at given levels are answered on the way: the terms accepted, the rating
        // put off.
        glm::vec2 answer;
        std::string unused;
        auto shown = [](const engine::Component* view) { return view && view->GetEntity().ActiveInHierarchy(); };
        if (shown(RuntimeOf()->FindObjectOfType<GDPRPopupView>()) &&
            GameProbe::TapPoint(*RuntimeOf(), "Accept", answer, unused)) {
            TapView(answer);
        } else if (shown(RuntimeOf()->FindObjectOfType<RateUsPopupView>()) &&
                   GameProbe::TapPoint(*RuntimeOf(), "Close", answer, unused)) {
            TapView(answer);
        }
        Frames(1);
    }
    // The level controller takes a level chosen for this press from the preferences, and forgets it at once.
    Platform().Prefs().SetInt("DebugLevelStart", number);
    TapView(play);
    // The lobby's press opens the pregame popup; its own play button starts the level. A pregame tutorial asks for
    // its booster first: the harness presses it as asked and then presses it again, so that the level starts with
    // the boosters the script chose and no other.
    bool pregamePlayed = false;
    engine::Ref<BoostButton> asked;
    bool askedWasSelected = false;
    for (ran = 0; !InPlay(GameProbe::LevelState()); ++ran) {
        if (ran >= limit) throw CommandError{"level " + std::to_string(number) + " never reached play"};
        auto* pregame = RuntimeOf()->FindObjectOfType<PregamePopupView>();
        if (!pregamePlayed && pregame && pregame->GetEntity().ActiveInHierarchy()) {
            auto* window = RuntimeOf()->FindObjectOfType<TutorialGamePopup>();
            if (window && !window->IsHiding()) {
                engine::Entity* lifted = window->hightLightedUIObject.Get();
                BoostButton* booster = lifted ? lifted->GetComponent<BoostButton>() : nullptr;
                const bool selected = booster && booster->selected;
                if (FollowTutorial() && booster) {
                    asked = booster;
                    askedWasSelected = selected;
                }
                if (window->IsHiding()) continue;
                Frames(1);
                continue;
            }
            if (asked && asked->selected != askedWasSelected) {
                if (GameProbe::TapPoint(*RuntimeOf(), asked->GetEntity().Name(), play, error)) {
                    TapView(play);
                    asked = nullptr;
                    continue;
                }
            } else if (GameProbe::TapPoint(*RuntimeOf(), "Play", play, error)) {
                TapView(play);
                pregamePlayed = true;
                continue;
            }
        }
        Frames(1);
    }
    return number;
}

engine::Json Harness::Autoplay(const AutoplayOptions& options) {
    engine::Json answer;
    Frames(0);
    if (GameProbe::LevelState().empty()) throw CommandError{"no level runs"};
    engine::Random choices(engine::Random::Rules().Next());
    const double start = engine::Time::NowPrecise();
    int taps = 0;
    int idle = 0;                        // taps that spent no move
    int startMoves = -1, movesLeft = 0;  // the moves counter at the start, and as last seen in play
    int score = 0;                       // the score as last seen
    std::string lastState;
    std::string result;
    engine::Json grid = nullptr;
    engine::Json lastGoals = nullptr;  // the goals as last seen in play
    int covered = 0;                   // tries in a row that found the board covered
    auto elapsed = [&] { return engine::Time::NowPrecise() - start; };
    for (;;) {
        const std::string state = GameProbe::LevelState();
        if (state.empty()) {
            // The level has gone (a won level goes from PreWin through Win to the lobby in one frame): its last
            // state tells how.
            result = lastState == "Win" || lastState == "PreWin" ? "won"
                     : lastState == "GameOver"                   ? "lost"
                                                                 : "out_of_moves";
            break;
        }
        lastState = state;
        if (LevelManager* running = LevelManager::Instance.Get()) {
            if (running->GetGameState() == GameState::Playing) {
                lastGoals = GameProbe::Level()["goals"];
                if (running->moves) movesLeft = running->moves->GetValue();
                if (startMoves < 0) startMoves = movesLeft;
            }
            if (running->score) score = running->score->GetValue();
        }
        if (state == "Win") {
            result = "won";
            break;
        }
        if (state == "GameOver") {
            result = "lost";
            break;
        }
        // The offer of more moves stands over a level out of moves until the player answers it.
        if (state == "Prefailed") {
            const engine::Json screens = GameProbe::Screens(*RuntimeOf());
            if (std::find(screens.begin(), screens.end(), "OutOfMoves") != screens.end()) {
                result = "out_of_moves";
                break;
            }
        }
        if (elapsed() > options.limitSeconds) {
            result = "stuck";
            break;
        }
        if (options.leaveAfter >= 0 && elapsed() > options.leaveAfter) {
            result = "left";
            break;
        }
        if (!InPlay(state)) {
            Frames(1);
            continue;
        }
        if (state == "Tutorial" && Quiet() && FollowTutorial()) {
            ++taps;
            Frames(3);
            continue;
        }
        const bool hurry = choices.Value() < options.tapDuringFalls;
        if (!hurry && !Quiet()) {
            Frames(1);
            continue;
        }
        engine::Json level = GameProbe::Level();
        // With no move left, or every goal met, a player waits for the level to end.
        const engine::Json& goals = level["goals"];
        const bool allMet = !goals.empty() && std::all_of(goals.begin(), goals.end(), [](const engine::Json& goal) {
            return goal["count"].get<int>() <= 0;
        });
        if (level["moves"].get<int>() <= 0 || allMet) {
            Frames(1);
            continue;
        }
        std::optional<glm::ivec2> cell = Bot::Choose(level, choices);
        if (!cell) {
            Frames(3);  // no move to see: the board reshuffles itself
            continue;
        }
        glm::vec2 at;
        std::string error;
        if (!GameProbe::CellPoint(cell->x, cell->y, at, error)) throw CommandError{error};
        // Something of the interface over the board (a popup, a notice) takes the press: a player waits for it or
        // answers it, and a board covered for long ends the play.
        if (!engine::EventSystem::RaycastAll(at).empty()) {
            if (++covered * 3 * kFrameSeconds > kCoveredSeconds) {
                result = "covered";
                break;
            }
            Frames(3);
            continue;
        }
        covered = 0;
        LevelManager* lm = LevelManager::Instance.Get();
        const int before = lm && lm->moves ? lm->moves->GetValue() : 0;
        TapView(at);
        ++taps;
        lm = LevelManager::Instance.Get();
        if (lm && lm->moves && lm->moves->GetValue() == before) ++idle;
        if (LevelManager* lm = LevelManager::Instance.Get(); lm && lm->field && grid.is_null()) {
            std::string why;
            if (!lm->field->GridsAgree(&why)) grid = why;
        }
    }
    answer["result"] = result;
    answer["taps"] = taps;
    answer["idle_taps"] = idle;
    // The moves used until play ended, net of those the level gave back: the level's moves less what was left.
    answer["spent"] = startMoves < 0 ? 0 : startMoves - movesLeft;
    answer["score"] = score;
    answer["seconds"] = std::round(elapsed() * 10) / 10;
    answer["grid"] = grid;
    answer["goals"] = lastGoals;
    return answer;
}

}  // namespace playtest
