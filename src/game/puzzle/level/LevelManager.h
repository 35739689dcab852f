#pragma once
// Runs one puzzle level: loads the level record and hands it to the board, owns the level's moves and score
// counters, keeps the game state and runs each state's entry actions, starts a move when a piece is tapped, tests
// goals and moves, runs the end of the level and the reshuffle, and raises the level's events. Part of the puzzle
// object that the game manager makes for each level and destroys with it, so every level starts afresh; reached
// through Instance.
//
// Everything the level starts (moves, goal flights, tweens, delayed calls) runs on objects of the puzzle and ends
// with it; the static events outlive it, and their handlers detach themselves.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/level/GameState.h"
#include "game/puzzle/pieces/Item.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class CanvasGroup;
class Template;
struct Sprite;
}  // namespace engine

class BonusMatchesSettings;
class BoostButton;
class DebugSettings;
class Field;
class GameSettings;
class GUICounter;
class Level;
class PopupManager;
class TargetObject;

// One recorded group: its pieces in the order the flood found them.
struct Matches {
    std::vector<Item*> items;
};

class LevelManager : public engine::Component {
    TILVARO_TYPE(LevelManager, engine::Component)

public:
    static inline engine::Static<LevelManager*> Instance;

    // The level's events; handlers run in the order added and stay until their owner removes them.
    static inline engine::StaticEvent<GameState> OnGamestateChanged;
    static inline engine::StaticEvent<> OnLevelLoaded;
    static inline engine::StaticEvent<Item*> OnItemTouched;
    static inline engine::StaticEvent<> OnStartMove;
    static inline engine::StaticEvent<> FirstMoveEnded;
    static inline engine::StaticEvent<> OnAfterMove;
    // The destroyed piece's picture, its position, the piece and a callback a counting goal calls with false.
    static inline engine::StaticEvent<const engine::Sprite*, glm::vec2, Item*, std::function<void(bool)>>
        OnDestroySprite;
    // Score, stars earned for it, moves left, and whether the level failed.
    static inline engine::StaticEvent<int, int, int, bool> WinLoseEvent;

    int levelNum = 1;
    Level* level = nullptr;
    int maxColors = 4;
    engine::Ref<GUICounter> moves;
    engine::Ref<GUICounter> score;
    int moveCounter = 0;       // moves made, also raised by every bonus firing
    int moveAfterCounter = 0;  // moves completed after the board settled
    std::vector<Matches> matches;
    std::vector<Item*> matchedSquares;
    std::vector<PieceRef> destroyingBonusesList;
    float speed = 20;
    BonusMatchesSettings* bonusMatch = nullptr;
    GameSettings* gameSettings = nullptr;
    DebugSettings* debugSettings = nullptr;
    engine::Ref<Field> field;
    engine::Ref<PopupManager> popupManager;
    std::vector<engine::Ref<TargetObject>> targetObjects;
    std::vector<engine::Ref<BoostButton>> boostButtons;
    engine::Ref<engine::CanvasGroup> mainCanvasGroup;
    engine::Ref<engine::Animator> characterAnimator;
    engine::Ref<engine::Entity> skipWIn;
    engine::Ref<engine::Entity> regenText;
    engine::Ref<engine::Entity> SettingsButton;
    const engine::Template* winTrail = nullptr;
    engine::Ref<engine::Entity> movesCounterTarget;  // where the bonus show's trails start
    bool wasFirstMove = false;
    float cooldown = 0;
    bool boostSetup = false;
    engine::RoutineHandle preWinAnimation;
    float animatingBonusAppearances = 0;
    bool fallingAnimation = false;
    bool levelLoaded = false;
    // The world position of the last tapped piece; the score bar's stars start there.
    glm::vec3 lastTouchPosition{0, 0, 0};

    GameState GetGameState() const { return gameState_; }
    void SetGameState(GameState state);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Loads and starts a level; 0 in an override keeps the record's own value.
    void LoadLevel(int num, int overrideColor, int overrideMoves);
    void SetGameover() { SetGameState(GameState::GameOver); }
    void RestartLevel();
    void DisableSettings();
    void UpdateLevelBoosters();
    void UnselectLevelBoosters(BoostButton* exeptionButton);
    void SkipWin();
    engine::Routine WaitAction(float time, std::function<void()> action);
    void DelayedCall(float sec, std::function<void()> callback);

    // The move.
    // A tap that reached the controller; a piece reaching the bottom row comes here too, without spending an
    // armed booster.
    void ActivateItem(Item* itemMatching, bool byPlayer = true);
    engine::Routine ActivateItemAndMatch(PieceRef itemMatching);
    void AddMatches();
    void FinishDestroy();

    // The end of the level.
    void CheckMovesAndTargets();
    engine::Routine WinAnimationWait(std::function<void()> action);
    void DoRegenLevel(float time, bool isShowText);
    engine::Routine RegenLevel(float time, bool isShowText);
    engine::Routine PreWinAnimation();
    engine::Routine SetBoosts();
    void CheckNoMatches();

    // Level events and counters.
    static void DestroySpriteEvent(const engine::Sprite* spr, glm::vec2 pos, Item* item,
                                   std::function<void(bool)> action);
    void ShowScorePop(int scoreValue, glm::vec3 position) {}
    void UpdateTargets();

    // Stars earned by a score on this level.
    int EarnedStars(int scoreValue) const;
    bool AllTargetsDone(bool emptyCountsAsDone) const;

    // Tapped bonus pieces whose activation has not ended, and booster hits not yet landed: the end test waits for
    // them before it judges, besides the board's own quiet conditions.
    int pendingBonusFinishes = 0;
    int pendingBoosterHits = 0;

private:
    void RunStateEntry(GameState state);
    // The start of a level: the start popup, whose hide begins the camera's slide onto the board, after which the
    // tutorials (or play) begin.
    void ShowStartPopup();
    void SlideCameraOntoBoard();
    bool BoardQuiet() const;
    // A bonus effect is still sweeping the board (a rocket's triggers, a combination's effect object).
    bool EffectsRunning() const;
    void EndMove();
    void ApplyArmedBooster(Item* item);
    // One trail of the bonus show, from the moves counter to a piece, which turns into a dynamite on arrival.
    void LaunchTrail(PieceRef target);

    GameState gameState_ = GameState::Prepare;
};
