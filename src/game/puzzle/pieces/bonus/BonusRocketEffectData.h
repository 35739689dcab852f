#pragma once
// A rocket's sweep: an effect object whose timeline flies its triggers (RocketTrigger) out along the line to both
// edges of the board and calls its hooks by signal. Made anew (never pooled) from DoubleBonusPrefabs/RocketEffect
// by a rocket that fires, and from RocketRocket and RocketBomb by the combinations; it ends itself when its timeline
// does. Its callback reports the end of the sweep and may come more than once: at the triggers' finish, at the end
// of the row and when the object goes.
#include "engine/scene/Component.h"
#include "engine/scene/Physics2D.h"
#include "game/puzzle/pieces/Item.h"

#include <glm/vec2.hpp>

#include <functional>
#include <utility>
#include <vector>

class RocketTrigger;
class Rocket;

class BonusRocketEffectData : public engine::Component {
    TILVARO_TYPE(BonusRocketEffectData, engine::Component)

public:
    glm::ivec2 pos{0, 0};
    // Put into the board's column blockers by BlockColumns, so those columns hold still while the effect lives.
    engine::Ref<engine::Entity> blockingObject;
    std::vector<engine::Ref<RocketTrigger>> rockets;
    engine::Ref<Rocket> rocket;  // the rocket that fired, when one did alone
    // The two pieces of a combination; they are in the pool by the time the sweep acts.
    std::vector<PieceRef> bonusItems;
    std::function<void()> callBack;
    float delayToDestroy = 0;  // the finish delay of the pieces the sweep hits
    bool doubleBonus = false;

    glm::ivec2 Pos() const { return pos; }
    // Also each trigger's lane.
    void SetPos(glm::ivec2 value);
    void SetBonusItems(Item* first, Item* second);

    void StartTriggerAllRockets();
    void FinishTriggerAllRockets();
    void OnStartColumn();
    void OnStartRow();
    void OnFinishedColumn() {}
    void OnFinishedRow();
    void SetVertical();
    // Blocks the falls in the effect's column and up to `radius` columns on each side.
    void BlockColumns(int radius);
    // The rocket-and-dynamite blast: the 3 x 3 square around the effect's cell, then seven columns blocked.
    void DoubleBomb();
    // The two-rocket launch: the bands of three columns and three rows, and the score of both with the pair's own.
    void LaunchColumns();
    void LaunchRows();
    void ShowLaunchScore();

    void OnDestroy() override;

    // A sweep or a combination's effect is still at work: a trigger armed, or an effect object alive. The end of a
    // level waits for it.
    static bool AnyEffectRunning();

private:
    void Report();
    std::vector<Item*> launchColumns_, launchRows_;
    int pairScore_ = 0;
};

// One sweeping trigger of a rocket effect. Armed by StartTrigger, it hits each piece it touches once: a piece in its
// lane (within `wide` cells of the line) takes a hit, a piece it cannot destroy but that takes a sweep's damage
// (maxOneDamage) takes obstacle damage, and a rocket it hits turns across the sweep so that it fires across it.
class RocketTrigger : public engine::Component, public engine::TriggerListener {
    TILVARO_TYPE(RocketTrigger, engine::Component)

public:
    glm::vec2 dir{1, 0};  // direction of travel, in the effect's own axes
    int wide = 1;         // lane half-width in cells
    glm::ivec2 startPos{0, 0};
    bool start = false;
    std::vector<bool> items;  // cells already hit, board width x height
    bool isVertical = false;
    engine::Ref<Rocket> rocket;
    engine::Ref<BonusRocketEffectData> thisBonusParent;
    std::vector<PieceRef> hitItems;

    engine::BoxCollider2D* Box();
    void Awake() override;
    void StartTrigger(BonusRocketEffectData* parent);
    void Finish();
    void CheckItem(engine::Collider2D* other);
    bool IsItemCollided(const Item* item) const;
    // Whether a span of rows or columns (first, count) reaches the lane around `startPos`.
    bool IsValidItem(std::pair<int, int> span, int lane) const;

    void OnTriggerEnter2D(engine::Collider2D* other) override { CheckItem(other); }
    void OnTriggerStay2D(engine::Collider2D* other) override { CheckItem(other); }
    void OnTriggerExit2D(engine::Collider2D* other) override { CheckItem(other); }

private:
    engine::Ref<engine::BoxCollider2D> box_;
};
