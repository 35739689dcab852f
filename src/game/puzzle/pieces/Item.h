#pragma once
// The base of every piece on the board: plain coloured pieces, obstacles, overlays and bonus pieces. A piece object
// lives in the object pool (ObjectPooler); the board takes it out, places it and enters it in its grid, and the piece
// gives itself back when its last hit finishes it. The class owns what every piece shares: colour, hit points, its
// place in the grids, the tap, the flood fill that finds its group, falling into free cells, the two-step
// destruction (a hit, then the finish with effect, score, goal report and pool return) and its drawing order.
//
// A piece held across a wait may have gone back to the pool and been handed out again as another piece: code that
// waits keeps a PieceRef, which reads as empty once the piece has left the board.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Physics2D.h"
#include "game/puzzle/level/Level.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class SortingGroup;
class SpriteRenderer;
class Template;
struct Sprite;
}  // namespace engine

class BonusItem;
class ColorComponent;
class LayeredBlock;
class OverlapItem;

class Item : public engine::Component, public engine::TapListener {
    TILVARO_TYPE(Item, engine::Component)

public:
    // Set by a goal widget when it counts the piece; cleared when the piece goes back to the pool.
    bool destroyed = false;
    // A rocket's sweep that cannot destroy the piece still damages it as an obstacle.
    bool maxOneDamage = false;
    BonusItemTypes itemType = BonusItemTypes::Item;
    bool damagedThisTurn = false;
    // The picture that flies to the goals; the first sprite renderer's when empty.
    const engine::Sprite* collectedSprite = nullptr;
    std::vector<engine::Ref<engine::SpriteRenderer>> sr;
    std::vector<engine::Ref<ColorComponent>> colorComponent;

    // Template flags.
    bool canBePooled = true;  // cleared: the pool never hands this copy out again
    bool explodable = true;   // bonus effects may destroy it
    bool fixedPosition = false;
    bool matchable = false;
    bool anyColor = false;
    bool destroyOnBottomRow = false;  // destroyed and activated when it rests on a bottom cell
    bool coloredObstacle = false;     // damaged by a neighbour of its own colour
    bool nonColoredObstacle = false;  // damaged by any neighbour
    bool destroyObstaclesAround = false;
    bool canFallThrough = false;
    bool fallAfter = false;
    bool fallAnimated = false;
    bool touchable = true;

    int hp = 0;
    std::vector<engine::Ref<BonusItem>> damagingBonusesThisTurn;
    glm::ivec2 size{1, 1};  // cells covered; pos is the top-left one
    std::string appearSoundName, activateSoundName, explosionSoundName, targetAnimationFinishName;
    int localMatches = 0;
    int bonusNum = 0;
    bool premadeFromEditor = false;
    int index = 0;
    glm::ivec2 pos{0, 0};
    engine::Ref<BonusItem> bonus;
    int latestMoveCounter = 0;
    bool simpleItem = false;  // a plain piece that counts toward a bonus
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::SortingGroup> sortingGroup;
    int score = 100;
    int layerMultiplicator = 0;
    const engine::Template* itemsParticles = nullptr;
    std::string sortingLayerName;
    int sortingLayerOrder = 0;
    engine::Ref<LayeredBlock> layeredBlock;
    glm::vec3 saveScale{1, 1, 1};
    bool falling = false;
    bool canTouch = true;  // a move starts only from such a piece
    glm::vec2 targetPosition{-100, -100};
    engine::RoutineHandle moveToCor;
    float startTimeGlobal = 0;  // game time at which the current fall chain began; 0 when not falling
    int latestMoveCounterMatch = 0;
    // Taken by a running move (flying onto its group's new bonus piece): no longer part of any group.
    bool inMove = false;

    // Raised on a tap and on a hit.
    engine::Event<> OnPress, OnDestroyEvent;
    // Raised when the piece is finished, with its first sprite. (The engine's OnDestroy hook takes the plain name.)
    engine::Event<const engine::Sprite*> OnDestroyed;
    engine::Event<int> OnSetLayer;
    engine::Event<int> OnMatch;

    // How often a piece counts as the same one: a pool generation, advanced each time the piece leaves the board.
    uint32_t Generation() const { return generation_; }

    virtual int Hp() const { return hp; }
    virtual void SetHp(int value) { hp = value; }
    // 999 for an any-colour piece, else the first colour component's colour, else -1000.
    virtual int Color() const;
    virtual void SetColor(int value);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTapDown() override { ActivateItem(); }

    // The tap: handed to the level controller in Playing or Tutorial when the piece is touchable (or a booster is
    // armed) and the pointer is not over the interface.
    virtual void ActivateItem();
    // One hit; see the piece base's rules (overlay first, once per move, layers, then the finish).
    virtual void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                                  const std::string& effectName = "", bool destroyAround = false);
    void DestroyItemFinish(float delay = 0, bool noEffect = false, const std::string& effectName = "",
                           bool noScore = false);
    // The once-per-move rule: true (and this move recorded) when the piece may take a hit now, that is when it has
    // taken none since the level's move counter last advanced.
    bool AcceptHit();
    // The hit of a piece that loses a layer a hit: once its hit points are spent any hit finishes it, else a hit
    // the once-per-move rule accepts takes one through `DestroyObstacle`.
    void DestroyLayeredStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                             bool destroyAround);
    // Damage from a neighbouring destruction: a plain hit when the piece is an obstacle that reacts to the cause.
    virtual void DestroyObstacle(Item* itemDestroyed);
    void DestroyObstaclesAround();
    void DestroyObstacles(bool destroyAround);
    void DestroyObstacles(Item* item);
    virtual void Rotate(const glm::vec3& eulerDegrees);
    // The board has made this piece from a level block: kinds read what the block says of them (moves granted,
    // hit points).
    virtual void OnPremade(const LevelBlock& block) {}

    // The group scan: floods this piece's group into the level controller's matchedSquares and returns its size.
    int CheckMatches();
    void CheckMatches(int color);
    void ResetBonusIcon() { OnMatch.Raise(0); }

    // Looks for free cells below and starts the fall.
    void CheckBelow(int itemX, int itemY);
    void MoveTo();
    // Follows another piece while it falls (overlays that move with their piece).
    void MoveTo(Item* destPosItem);
    void StopFall();

    void PutBackIntoPool(float delay);
    void DeleteDelay();

    void SetLayer(int layer, const std::string& layerName);
    void BackupLayer();
    void RestoreLayer();

    void SqueezeAnimation(std::function<void()> squeeze, std::function<void()> unsqueeze, float duration);
    void UnSqueezeAnimation(std::function<void()> callback, float duration);

    std::vector<Item*> GetHorizontalLineList() const;
    std::vector<Item*> GetVerticalLineList() const;
    bool IsOverlapFixed() const;
    // The overlay on this piece's cell, or null.
    OverlapItem* overlapItem() const;
    // A layered piece is finished only by the hit that takes its last layer.
    bool HasLayersLeft() const;
    // The picture that flies to the goals.
    const engine::Sprite* CollectedSprite() const;
    const engine::Sprite* FirstSprite() const;

protected:
    // The destruction effect (the named pooled effect, else itemsParticles), tinted with a colour, at a point.
    void PlayEffect(const std::string& effectName, int colour, glm::vec3 where);
    // The piece's own effect where it is, in its colour (a lost layer shows it too).
    void PlayEffect();

    // The template's scale, which squeezes return to (overlapping squeezes never shrink a piece for good).
    glm::vec3 templateScale_{1, 1, 1};

private:
    engine::Routine MoveToCor(glm::vec2 destPos, int serial);
    engine::Routine FollowCor(engine::Ref<Item> other, uint32_t generation);
    engine::Routine DeleteDelayCor(float delay);
    void SetSortingOrder(int order, const std::string& layerName);
    void OnFinished(const engine::Sprite*);

    uint32_t generation_ = 0;
    int moveSerial_ = 0;
};

// A reference to a piece that reads as empty once the piece has left the board (gone back to the pool, or been
// destroyed), even if the pool has handed the same object out again since.
class PieceRef {
public:
    PieceRef() = default;
    PieceRef(Item* item);  // NOLINT(google-explicit-constructor): a piece converts to its reference
    Item* Get() const;
    explicit operator bool() const { return Get() != nullptr; }
    Item* operator->() const { return Get(); }
    bool operator==(const PieceRef& other) const { return ref_ == other.ref_ && generation_ == other.generation_; }

private:
    engine::Ref<Item> ref_;
    uint32_t generation_ = 0;
};
