/*
 * Steps through a tutorial with two shared values: tut, the record being shown, and index, the
 * window within it. Game manager events, a level state change or a direct launch choose the record
 * and put index back to -1; ShowNextTutorial then moves on by one and either builds that window
 * from its template or finishes the tutorial. Windows on screen are tracked in gamePopups so that
 * they can be closed together. A level with nothing to teach goes straight to StartGame, which
 * sets it to Playing.
 */
#include "game/puzzle/tutorial/TutorialManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/DiContainer.h"
#include "game/player/IFirebaseAnalyticsService.h"
#include "game/player/IUserService.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/tutorial/TutorialGamePopup.h"

#include <algorithm>

namespace {
// The window template of a description that names none.
constexpr const char* kDefaultWindow = "Puzzle/TutorialWindow";
}  // namespace

TILVARO_DEFINE_TYPE(TutorialManager)
void TutorialManager::Describe(engine::TypeBuilder<TutorialManager>& t) {
    t.Operation("ShowNextTutorial", &TutorialManager::ShowNextTutorial)
        .Operation("StartDisableTouch", &TutorialManager::StartDisableTouch)
        .Operation("EndDisableTouch", &TutorialManager::EndDisableTouch)
        .Operation("DelayTouchDisable", &TutorialManager::DelayTouchDisable);
}

void TutorialManager::Inject(Injection& in) {
    in(userService);
    in(analyticsService);
}

void TutorialManager::Awake() {
    instance = this;
    tutorialSettings = engine::Resources::Load<TutorialSettings>("Settings/TutorialSettings");
    // This is a copy of the settings' list, and tut points at elements inside it. Adding or
    // removing entries while a tutorial shows would leave tut dangling. Without settings the list
    // stays empty and no level finds a tutorial.
    if (tutorialSettings) tutorialLevels = tutorialSettings->tutorials;
    eventSystem = engine::Runtime::Current().FindObjectOfType<engine::EventSystem>(true);
}

void TutorialManager::Start() {
    index = -1;
    gameManager = GameManager::Instance.Get();
    // Without a game manager none of the events below are heard, so level states are not followed
    // either: that subscription is made from onGameStart.
    if (!gameManager) return;
    gameManager->onGameStart.Add(this, &TutorialManager::SetLevelManagerEvents);
    gameManager->onPreLevelPopupOpened.Add(this, &TutorialManager::PreLevelPopupOpened);
    gameManager->onMatch2LevelDestroyed.Add(this, &TutorialManager::Unsubscribe);
    gameManager->sendTutorialId.Add(this, &TutorialManager::IntroPopupOpened);
    gameManager->onSetTutorialIndex.Add(this, &TutorialManager::SetTutorialIndex);
}

void TutorialManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
    // The event is static and can outlive this component, so its handler has to be removed here.
    LevelManager::OnGamestateChanged.Remove(this, &TutorialManager::CheckGameState);
    // A lock must not outlive the manager: the interface would stay dead.
    EndDisableTouch();
}

void TutorialManager::SetLevelManagerEvents() {
    // Play pressed twice before the level went would otherwise hear each state twice.
    if (subscribedToLevel_) return;
    subscribedToLevel_ = true;
    LevelManager::OnGamestateChanged.Add(this, &TutorialManager::CheckGameState);
}

void TutorialManager::Unsubscribe() {
    // Clearing the flag together with the handler lets the next onGameStart subscribe again; a
    // flag left true would make SetLevelManagerEvents return early.
    subscribedToLevel_ = false;
    LevelManager::OnGamestateChanged.Remove(this, &TutorialManager::CheckGameState);
}

void TutorialManager::CheckGameState(GameState state) {
    if (state != GameState::PrepareTutorial) return;
    // ShowNextTutorial increments before it reads, so -1 makes window 0 the first one shown.
    index = -1;
    CheckTutorial();
}

// Stages replay the levels under their own numbers: what a level taught once is not taught again there.
static bool PlaysStages() {
    GameManager* game = GameManager::Instance.Get();
    return game && game->PlaysStages();
}

void TutorialManager::CheckTutorial() {
    LevelManager* lm = LevelManager::Instance.Get();
    if (!lm) return;
    const TutorialLevel* found = nullptr;
    for (const TutorialLevel& entry : tutorialLevels) {
        // Leaving the loop with nothing found leads to StartGame below, so a stage still begins to
        // play.
        if (PlaysStages()) break;
        if (entry.level == lm->levelNum && !entry.preGameTutorial && !entry.introTutorial) {
            found = &entry;
            break;
        }
    }
    Field* field = Field::Instance.Get();
    // A field with ai set skips the tutorial even when the level has one.
    if (!found || (field && field->ai)) {
        StartGame();
        return;
    }
    tut = found;
    ShowNextTutorial();
}

void TutorialManager::PreLevelPopupOpened() {
    if (PlaysStages()) return;
    // With no game manager the search runs for level 0. When no entry matches, tut and index keep
    // their values.
    const int current = gameManager ? gameManager->GetCurrentLevel() : 0;
    for (const TutorialLevel& entry : tutorialLevels) {
        if (entry.preGameTutorial && entry.level == current) {
            Launch(&entry);
            return;
        }
    }
}

void TutorialManager::IntroPopupOpened(int id) {
    for (const TutorialLevel& entry : tutorialLevels) {
        // For intro entries the level field holds the id sent with the event, not a level number,
        // which is why searches by level number leave these entries out.
        if (entry.introTutorial && entry.level == id) {
            Launch(&entry);
            return;
        }
    }
}

void TutorialManager::Launch(const TutorialLevel* level) {
    tut = level;
    index = -1;
    ShowNextTutorial();
}

void TutorialManager::LauncTutorial(const TutorialLevel& level) {
    // The caller's record may not outlive the tutorial.
    launched_ = level;
    Launch(&launched_);
}

// Shows the window after the current one, or ends the tutorial when there is none. With two
// windows, index goes from -1 to 0 and 1, each showing a window; the next call makes it 2, which
// fails the size check and falls through to the ending.
void TutorialManager::ShowNextTutorial() {
    ++index;
    // Only an in-level tutorial steers the level; a pre-game or intro one leaves a running level's state alone.
    const bool inLevel = tut && !tut->preGameTutorial && !tut->introTutorial;
    if (tut && index < static_cast<int>(tut->windows.size())) {
        if (LevelManager* lm = LevelManager::Instance.Get(); lm && inLevel) lm->SetGameState(GameState::SwitchTutorial);
        // Windows of a pre-game tutorial are not closed here or at the end, unlike those of the
        // other kinds.
        if (!tut->preGameTutorial) CloseAllTutorialPopups();
        ShowTutorialPopup(tut->windows[static_cast<size_t>(index)], tut->introTutorial, inLevel);
        return;
    }
    // A window whose end did not close it (one that waited for a move, say) goes with the tutorial.
    if (tut && !tut->preGameTutorial) CloseAllTutorialPopups();
    if (analyticsService) analyticsService->HandleTutorialFinish("start_game");
    // A call with no tutorial at all also starts the level, while the end of a pre-game or intro
    // tutorial leaves its state untouched.
    if (!tut || inLevel) StartGame();
}

void TutorialManager::StartGame() {
    if (LevelManager* lm = LevelManager::Instance.Get()) lm->SetGameState(GameState::Playing);
}

void TutorialManager::ShowTutorialPopup(const TutorialLevelDescription& window, bool isIntroTutorial, bool inLevel) {
    const std::string path = window.tutorialPopup.empty() ? kDefaultWindow : window.tutorialPopup;
    // Checked first because the loaded template is dereferenced below.
    if (!engine::Resources::Exists<engine::Template>(path)) {
        engine::Log::Error("Tutorial: no window template \"{}\"", path);
        return;
    }
    Popup* made = Popup::GetPopupTutorial(*engine::Resources::Load<engine::Template>(path), true);
    auto* popup = dynamic_cast<TutorialGamePopup*>(made);
    if (!popup) {
        engine::Log::Error("Tutorial: the template \"{}\" is no tutorial window", path);
        // The popup already exists when the cast fails, so it is destroyed at once instead of
        // staying on screen untracked.
        if (made) engine::Runtime::Current().DestroyImmediate(&made->GetEntity());
        return;
    }
    // Listed before it is filled and shown, so CloseAllTutorialPopups can reach it from its first
    // moment.
    gamePopups.emplace_back(popup);
    popup->Fill(window, isIntroTutorial, inLevel);
    popup->Show(false, nullptr);
}

void TutorialManager::CloseAllTutorialPopups() {
    // The list is moved out before the loop, so a CheckClosePopup call made during Hide edits the
    // emptied member and not the vector being walked.
    auto popups = std::move(gamePopups);
    gamePopups.clear();
    for (auto& popup : popups)
        if (popup) popup->Hide();
}

void TutorialManager::CheckClosePopup(TutorialGamePopup* popup) {
    // Also drops references whose window is already gone. Only the list changes; the window itself
    // is neither hidden nor destroyed.
    gamePopups.erase(
        std::remove_if(gamePopups.begin(), gamePopups.end(),
                       [popup](const engine::Ref<TutorialGamePopup>& p) { return !p || p.Get() == popup; }),
        gamePopups.end());
}

void TutorialManager::ShowRecustomizationLevelPopup() {
    if (tutorialSettings) ShowTutorialPopup(tutorialSettings->tutorialRecustomizationLevelDescription, true, false);
}

bool TutorialManager::IsVanCheckChange() const {
    // The range check matters because index is -1 before the first window and equals the window
    // count after the last.
    return tut && index >= 0 && index < static_cast<int>(tut->windows.size()) &&
           tut->windows[static_cast<size_t>(index)].vanCheckChange;
}

// Returns the level field of every entry in list order, with duplicates kept and intro ids mixed
// in with level numbers.
std::vector<int> TutorialManager::GetTutorialLevels() const {
    std::vector<int> out;
    for (const TutorialLevel& entry : tutorialLevels) out.push_back(entry.level);
    return out;
}

void TutorialManager::StartDisableTouch() {
    // Looks again if the reference is empty, for instance when Awake found no event system.
    if (!eventSystem) eventSystem = engine::Runtime::Current().FindObjectOfType<engine::EventSystem>(true);
    if (eventSystem) eventSystem->SetEnabled(false);
}

void TutorialManager::EndDisableTouch() {
    if (eventSystem) eventSystem->SetEnabled(true);
}

void TutorialManager::DelayTouchDisable(float delayTime) {
    // Stopping the old routine keeps its EndDisableTouch from cutting the new lock short. With
    // one-second locks begun at 0 and 0.4 s, touch returns at 1.4 s, not at 1 s.
    touchLock_.Stop();
    touchLock_ = StartRoutine(TouchLock(delayTime));
}

engine::Routine TutorialManager::TouchLock(float seconds) {
    StartDisableTouch();
    co_await engine::Seconds(seconds);
    EndDisableTouch();
    touchLock_ = {};
}

bool TutorialManager::IsCurrentLevelTutorial() {
    LevelManager* lm = LevelManager::Instance.Get();
    TutorialManager* manager = instance.Get();
    // Stages count as having no tutorial, in line with CheckTutorial, and so does a missing level
    // or manager.
    if (!lm || !manager || PlaysStages()) return true;
    return std::none_of(manager->tutorialLevels.begin(), manager->tutorialLevels.end(), [lm](const TutorialLevel& e) {
        return e.level == lm->levelNum && !e.preGameTutorial && !e.introTutorial;
    });
}
