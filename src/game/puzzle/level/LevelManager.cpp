// The level controller's states, level start, events and counters. The move is in LevelMove.cpp; the end of the
// level, the reshuffle and the pre-level boosters in LevelEnd.cpp.
#include "game/puzzle/level/LevelManager.h"
#include "engine/assets/AssetCodecs.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/CanvasGroup.h"
#include "game/puzzle/board/BonusMatchesSettings.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/Popup.h"
#include "game/puzzle/level/PopupManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/level/TrailEffect.h"
#include "game/puzzle/pieces/PieceParts.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"
#include "game/puzzle/tutorial/TutorialManager.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <algorithm>

namespace {
// DemoButton::Click writes the same key on the map; both spellings must stay equal.
constexpr const char* kDebugLevelKey = "DebugLevelStart";

// Gives null when there is no platform or it is not open, so callers must test the result.
platform::Preferences* Prefs() {
    platform::Platform* p = platform::Platform::Current();
    return p && p->IsOpen() ? &p->Prefs() : nullptr;
}

void Play(const std::string& name) {
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(name);
}
}  // namespace

TILVARO_DEFINE_TYPE(LevelManager)
void LevelManager::Describe(engine::TypeBuilder<LevelManager>& t) {
    using L = LevelManager;
    t.Field("moves", &L::moves)
        .Field("score", &L::score)
        .Field("speed", &L::speed)
        .Field("mainCanvasGroup", &L::mainCanvasGroup)
        .Field("characterAnimator", &L::characterAnimator)
        .Field("skipWIn", &L::skipWIn)
        .Field("regenText", &L::regenText)
        .Field("SettingsButton", &L::SettingsButton)
        .Field("winTrail", &L::winTrail)
        .Field("movesCounterTarget", &L::movesCounterTarget)
        .Field("boostButtons", &L::boostButtons)
        .Operation("SkipWin", &L::SkipWin)
        .Operation("DisableSettings", &L::DisableSettings);
}

void LevelManager::Awake() {
    if (LevelManager* current = Instance.Get(); current && current != this) {
        // A second controller removes its own entity and leaves the first in charge. It returns
        // before loading any settings.
        engine::Runtime::Current().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    bonusMatch = engine::Resources::Load<BonusMatchesSettings>("Settings/BonusMatchesSettings");
    gameSettings = engine::Resources::Load<GameSettings>("Settings/GameSettings");
}

// Settles the level number, finds the board and popup manager, then loads the level. The field has
// to be found before the AI setting is passed to it.
void LevelManager::Start() {
    GameManager* gm = GameManager::Instance.Get();
    platform::Preferences* prefs = Prefs();
    if (prefs && prefs->HasKey(kDebugLevelKey)) {
        levelNum = prefs->GetInt(kDebugLevelKey, 1);
        if (gm) gm->SetCurrentLevel(levelNum);
        // The requested level counts for one start only; with the key gone, the next start takes
        // the game manager's level again.
        prefs->DeleteKey(kDebugLevelKey);
    } else if (gm) {
        levelNum = gm->GetCurrentLevel();
    }
    debugSettings = engine::Resources::Load<DebugSettings>("Settings/DebugSettings");
    field = engine::Runtime::Current().FindObjectOfType<Field>();
    if (field && debugSettings) field->SetAI(debugSettings->AI);
    popupManager = engine::Runtime::Current().FindObjectOfType<PopupManager>();
    LoadLevel(levelNum, 0, 0);
    if (popupManager) popupManager->SetInGameCamera();
    // The buttons woke before the level number was settled: their locks follow the level now played.
    UpdateLevelBoosters();
}

// Fills the counters and the board from the level record. A missing record is replaced by level 1,
// and levelNum follows so that logs and labels name the level really played; the game manager's
// own number is not touched.
void LevelManager::LoadLevel(int num, int overrideColor, int overrideMoves) {
    if (!engine::Resources::Exists<Level>(Level::PathOf(num))) {
        engine::Log::Error("Level {} is missing; playing level 1", num);
        num = 1;
        levelNum = 1;
    }
    level = engine::Resources::Load<Level>(Level::PathOf(num));
    if (!level) return;
    if (moves) moves->SetValue(overrideMoves != 0 ? overrideMoves : level->moves);
    maxColors = overrideColor != 0 ? overrideColor : level->colors;
    if (!field) field = engine::Runtime::Current().FindObjectOfType<Field>();
    if (field) field->LoadLevel(level);
    // Raised once the moves, the colours and the board are in place, so handlers can read them. On
    // the first load levelLoaded is still false while they run.
    OnLevelLoaded.Raise();
    levelLoaded = true;
    GameManager::isAdRewardClaimed = false;
}

void LevelManager::Update() {
    if (debugSettings && debugSettings->enableShortcuts) {
        auto pressed = [](engine::Key key) {
            // A shortcut left at Unknown never fires.
            return key != engine::Key::Unknown && engine::Input::KeyPressedThisFrame(key);
        };
        if (pressed(debugSettings->Regen)) SetGameState(GameState::Regen);
        if (pressed(debugSettings->Win)) SetGameState(GameState::PreWin);
        if (pressed(debugSettings->Lose)) SetGameState(GameState::Prefailed);
        if (pressed(debugSettings->Restart)) RestartLevel();
    }
    // Any press during the bonus show speeds the game clock up a hundredfold. PreWinAnimation sets
    // it back at its end, and OnDestroy does so if the level is left earlier.
    if (gameState_ == GameState::PreWinAnimation && engine::Input::PointerPressedThisFrame())
        engine::Time::SetTimeScale(100);
}

void LevelManager::OnDestroy() {
    // What the level started ends with it: its routines and tweens die with its objects, a sped-up bonus show
    // leaves no fast clock behind, and an armed booster does not carry into the lobby.
    if (engine::Time::TimeScale() != 1) engine::Time::SetTimeScale(1);
    GameManager* gm = GameManager::Instance.Get();
    // Only the controller that holds Instance clears it, so the duplicate removed in Awake does
    // not unregister the one in use.
    if (Instance.Get() == this) Instance = nullptr;
    if (gm) {
        gm->boostTypesGame.clear();
        gm->OnMatch2LevelDestroyed();
    }
}

// The new state is stored first, then announced, and only then are its entry actions run, so
// handlers already see it through GetGameState. Setting the current state again is not filtered
// out: the event and the entry actions repeat.
void LevelManager::SetGameState(GameState state) {
    gameState_ = state;
    OnGamestateChanged.Raise(state);
    RunStateEntry(gameState_);
}

// Starts what belongs to a state on entering it. A level normally goes from Prepare through
// CameraAnimation and PrepareTutorial to Playing, each step set by the one before. States without
// a case, such as PreWin, Pause and Tutorial, start nothing here.
void LevelManager::RunStateEntry(GameState state) {
    GameManager* gm = GameManager::Instance.Get();
    switch (state) {
        case GameState::Prepare:
            ShowStartPopup();
            Play("start_level");
            break;
        case GameState::Playing:
            if (gm) gm->ShowMatch2Game();
            // Playing is entered again after every reshuffle; the flag keeps the boosters to the
            // first time.
            if (!boostSetup) StartRoutine(SetBoosts());
            break;
        case GameState::GameOver: {
            int points = score ? score->GetValue() : 0;
            engine::Log::Info("Lost level {}  score{} stars {}", levelNum, points, EarnedStars(points));
            if (gm) {
                gm->HideMatch2Game();
                gm->onFailed.Raise();
            }
            break;
        }
        case GameState::Win:
            // The manager is looked up when the wait ends rather than captured now, because it may
            // be gone by then.
            StartRoutine(WinAnimationWait([] {
                if (GameManager* manager = GameManager::Instance.Get()) manager->GetRewardComplete();
            }));
            break;
        case GameState::Prefailed: {
            int points = score ? score->GetValue() : 0;
            // Goes out at once with the failed flag set, before the wait below has judged the
            // goals again.
            WinLoseEvent.Raise(points, EarnedStars(points), moves ? moves->GetValue() : 0, true);
            StartRoutine(WinAnimationWait([this] {
                // Effects that were still running may have completed the last goal, so the goals
                // are tested once more. Here an empty goal list counts as done, unlike in
                // CheckMovesAndTargets: a level without goals that runs out of moves enters
                // Prefailed and goes on from here to Win.
                if (AllTargetsDone(true)) {
                    SetGameState(GameState::Win);
                } else if (GameManager* manager = GameManager::Instance.Get()) {
                    manager->HideMatch2Game();
                    manager->onPrefailed.Raise();
                }
            }));
            break;
        }
        case GameState::PreWinAnimation: {
            int points = score ? score->GetValue() : 0;
            WinLoseEvent.Raise(points, EarnedStars(points), moves ? moves->GetValue() : 0, false);
            if (skipWIn) skipWIn->SetActive(true);
            preWinAnimation = StartRoutine(PreWinAnimation());
            break;
        }
        case GameState::Regen: DoRegenLevel(0.3f, false); break;
        case GameState::PrepareTutorial:
            // The tutorial manager takes the level on from here; a game without one plays at once. A level begun
            // without the play press that makes the manager listen is handed to it here, or it would wait for ever.
            if (!gm || !gm->tutorialManager)
                SetGameState(GameState::Playing);
            else if (!gm->tutorialManager->ListensToLevel())
                gm->tutorialManager->CheckGameState(GameState::PrepareTutorial);
            break;
        case GameState::CameraAnimation:
            if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayMatch2Music();
            SlideCameraOntoBoard();
            break;
        default: break;
    }
}

void LevelManager::ShowStartPopup() {
    PopupManager* popups = popupManager ? popupManager.Get() : PopupManager::Instance.Get();
    // Without a start popup to wait for, the level goes straight on to the camera's slide.
    Popup* shown = popups && popups->play2 ? Popup::Show(popups->play2, false,
                                                         [] {
                                                             // The popup's callback carries no pointer to this
                                                             // controller; it asks Instance, which is null once
                                                             // the level has been destroyed.
                                                             if (LevelManager* lm = Instance.Get())
                                                                 lm->SetGameState(GameState::CameraAnimation);
                                                         })
                                           : nullptr;
    if (!shown) SetGameState(GameState::CameraAnimation);
}

void LevelManager::SlideCameraOntoBoard() {
    CameraHandler* camera = field ? field->GetCameraHandler() : nullptr;
    // Without a board or camera there is no slide whose end could set the next state, so it is set
    // here; otherwise the level would stay in CameraAnimation.
    if (!camera) {
        SetGameState(GameState::PrepareTutorial);
        return;
    }
    camera->CameraShowAnimation([] {
        if (LevelManager* lm = Instance.Get()) lm->SetGameState(GameState::PrepareTutorial);
    });
}

bool LevelManager::EffectsRunning() const { return BonusRocketEffectData::AnyEffectRunning(); }

// Spends the first armed booster on the tapped piece and empties the whole list. A booster button
// that no longer exists is skipped, but the list is cleared all the same, so nothing stays armed
// for the next tap.
void LevelManager::ApplyArmedBooster(Item* item) {
    GameManager* gm = GameManager::Instance.Get();
    if (!gm) return;
    engine::Ref<BoostButton> first = gm->boostTypesGame.empty() ? nullptr : gm->boostTypesGame.front();
    if (first) BoostButton::ProceedBoost(first.Get(), item);
    gm->boostTypesGame.clear();
}

void LevelManager::UpdateLevelBoosters() {
    for (auto& button : boostButtons) {
        if (!button) continue;
        button->UpdateCount();
        button->UpdateState();
    }
}

// The button passed in keeps its selection; null unselects them all. The armed list is emptied in
// either case, so a booster to be armed must be added after this call, not before it.
void LevelManager::UnselectLevelBoosters(BoostButton* exeptionButton) {
    for (auto& button : boostButtons) {
        if (!button) continue;
        if (button->selected && button.Get() != exeptionButton) button->selected = false;
        button->UpdateState();
    }
    if (GameManager* gm = GameManager::Instance.Get()) gm->boostTypesGame.clear();
}

// The move is taken and the piece converted on arrival, not at launch. If the piece has gone by
// then, the move is still spent and nothing is converted.
void LevelManager::LaunchTrail(PieceRef target) {
    auto arrive = [this](Item* reached) {
        if (moves) moves->DecrementValue(1);
        if (reached && reached->GetEntity().ActiveInHierarchy())
            if (auto* changer = reached->GetEntity().GetComponent<ItemTypeChanger>()) changer->SetBomb(false);
    };
    // The trail starts at the set target or, failing that, at the moves counter itself.
    engine::Entity* from = movesCounterTarget ? movesCounterTarget.Get() : (moves ? &moves->GetEntity() : nullptr);
    // With no trail template or no starting point the arrival happens at once, so the bonus show
    // still gets its dynamite.
    if (!winTrail || !from) {
        arrive(target.Get());
        return;
    }
    engine::Entity* trail = engine::Runtime::Current().Instantiate(*winTrail, GetEntity().Parent(), true);
    trail->SetPosition(from->Position());
    if (auto* effect = trail->GetComponent<TrailEffect>()) {
        // The target has to be set before the animation starts, since the effect flies towards it.
        effect->target = target;
        effect->StartAnim(arrive);
    } else {
        arrive(target.Get());
    }
}

void LevelManager::RestartLevel() {
    GameManager* gm = GameManager::Instance.Get();
    if (gm && gm->lives && gm->lives->GetValue() <= 0) gm->LivesOut.Raise();
}

void LevelManager::DisableSettings() {
    if (SettingsButton) SettingsButton->SetActive(false);
}

void LevelManager::SkipWin() {
    if (gameState_ == GameState::PreWinAnimation) engine::Time::SetTimeScale(100);
}

// Both parameters are taken by value because the coroutine keeps them across the wait; a reference
// could point at an object the caller has already destroyed.
engine::Routine LevelManager::WaitAction(float time, std::function<void()> action) {
    co_await engine::Seconds(time);
    if (action) action();
}

void LevelManager::DelayedCall(float sec, std::function<void()> callback) {
    StartRoutine(WaitAction(sec, std::move(callback)));
}

void LevelManager::DestroySpriteEvent(const engine::Sprite* spr, glm::vec2 pos, Item* item,
                                      std::function<void(bool)> action) {
    OnDestroySprite.Raise(spr, pos, item, std::move(action));
}

void LevelManager::UpdateTargets() {
    for (auto& target : targetObjects) {
        if (TargetObject* widget = target.Get()) widget->UpdateTargetFromField();
    }
}

// Without a loaded level there are no star limits to compare with, and the result is 0.
int LevelManager::EarnedStars(int scoreValue) const { return level ? level->stars.GetEarnedStars(scoreValue) : 0; }

// The caller decides what an empty list means, since all_of would call it done.
// CheckMovesAndTargets passes false, the second test in Prefailed true.
bool LevelManager::AllTargetsDone(bool emptyCountsAsDone) const {
    if (targetObjects.empty()) return emptyCountsAsDone;
    // A goal whose widget is gone counts as not done, so a lost widget cannot win the level by
    // itself.
    return std::all_of(targetObjects.begin(), targetObjects.end(),
                       [](const engine::Ref<TargetObject>& t) { return t && t->IsDone(); });
}
