#pragma once
// Decides which tutorial runs and when, and shows its windows one after another: the in-level tutorial of a level
// once the level reaches PrepareTutorial, the pre-game tutorial of the current level when the pregame popup opens,
// and an intro tutorial when a cutscene asks for its id. Each window is a new TutorialGamePopup, which prepares the
// board, waits for the player and asks for the next window. The manager also owns the one-second touch lock that
// follows each hidden window.
//
// A scene service: the boot context makes it from its template and binds it for the whole run. Instance points at
// it, and the game manager keeps it for the popups, the cutscenes and the lobby.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/level/GameState.h"
#include "game/puzzle/tutorial/TutorialSettings.h"

#include <string>
#include <vector>

namespace engine {
class EventSystem;
}

class GameManager;
class IFirebaseAnalyticsService;
class IUserService;
class Injection;
class TutorialGamePopup;

class TutorialManager : public engine::Component {
    TILVARO_TYPE(TutorialManager, engine::Component)

public:
    static inline engine::Static<TutorialManager*> instance;
    static constexpr float kTouchLockSeconds = 1.0f;

    TutorialSettings* tutorialSettings = nullptr;
    std::vector<TutorialLevel> tutorialLevels;
    int index = -1;
    // The tutorial being shown; null before the first.
    const TutorialLevel* tut = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<engine::Ref<TutorialGamePopup>> gamePopups;
    engine::Ref<engine::EventSystem> eventSystem;
    IUserService* userService = nullptr;
    IFirebaseAnalyticsService* analyticsService = nullptr;

    void Inject(Injection& in);
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowNextTutorial();
    void CheckGameState(GameState state);
    void CheckTutorial();
    void PreLevelPopupOpened();
    void IntroPopupOpened(int id);
    void SetTutorialIndex(int value) { index = value; }
    void SetLevelManagerEvents();
    bool ListensToLevel() const { return subscribedToLevel_; }
    void Unsubscribe();
    void StartGame();
    // inLevel: the window belongs to the running level's own tutorial and may set the level's state.
    void ShowTutorialPopup(const TutorialLevelDescription& window, bool isIntroTutorial, bool inLevel = false);
    void CloseAllTutorialPopups();
    void CheckClosePopup(TutorialGamePopup* popup);
    void ShowRecustomizationLevelPopup();
    bool IsVanCheckChange() const;
    std::vector<int> GetTutorialLevels() const;
    void StartDisableTouch();
    void EndDisableTouch();
    // Blocks every tap for delayTime of game time; a new lock restarts the full time.
    void DelayTouchDisable(float delayTime);
    void LauncTutorial(const TutorialLevel& level);
    // True when no in-level tutorial belongs to the running level.
    static bool IsCurrentLevelTutorial();

private:
    engine::Routine TouchLock(float seconds);
    void Launch(const TutorialLevel* level);
    engine::RoutineHandle touchLock_;
    bool subscribedToLevel_ = false;
    // A tutorial handed over from outside, kept while it shows.
    TutorialLevel launched_;
};
