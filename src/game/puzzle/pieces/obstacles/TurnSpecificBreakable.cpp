/*
 * Switches an obstacle between breakable and unbreakable by counting finished moves. Awake saves
 * the template's two flags, OnEnable restores them and starts listening, and OnTurnTaken passes
 * the outcome of each move to Show, which keeps flags and sprites together.
 */
#include "game/puzzle/pieces/obstacles/TurnSpecificBreakable.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/LevelManager.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(TurnSpecificBreakable)
void TurnSpecificBreakable::Describe(engine::TypeBuilder<TurnSpecificBreakable>& t) {
    t.Field("activeOnTurn", &TurnSpecificBreakable::activeOnTurn)
        .Field("activeSprite", &TurnSpecificBreakable::activeSprite)
        .Field("inactiveSprite", &TurnSpecificBreakable::inactiveSprite);
}

void TurnSpecificBreakable::Awake() {
    Item::Awake();
    // Saved before Show can overwrite the live flags, or a reused object would start in the state
    // it last had.
    templateExplodable_ = explodable;
    templateNonColored_ = nonColoredObstacle;
}

void TurnSpecificBreakable::OnEnable() {
    Item::OnEnable();
    // Every use of the pooled object starts as the template is, counting from its first move on the board.
    turnCount = 0;
    explodable = templateExplodable_;
    nonColoredObstacle = templateNonColored_;
    if (activeSprite) activeSprite->SetActive(explodable);
    if (inactiveSprite) inactiveSprite->SetActive(!explodable);
    // The flag keeps one registration per stay on the board, so a move is counted once.
    if (!subscribed_) LevelManager::OnAfterMove.Add(this, &TurnSpecificBreakable::OnTurnTaken);
    subscribed_ = true;
}

void TurnSpecificBreakable::OnDisable() {
    Item::OnDisable();
    if (subscribed_) LevelManager::OnAfterMove.Remove(this, &TurnSpecificBreakable::OnTurnTaken);
    subscribed_ = false;
}

void TurnSpecificBreakable::OnTurnTaken() {
    ++turnCount;
    // With activeOnTurn 3, moves 1 and 2 give false, 3 true, 4 false. The lower bound of 1 avoids
    // a division by zero.
    const bool active = turnCount % std::max(1, activeOnTurn) == 0;
    // Compared before Show overwrites explodable.
    const bool turned = active != explodable;
    Show(active);
    if (turned && animator) animator->SetTrigger("turn");
}

void TurnSpecificBreakable::SetActiveSprite() { Show(true); }
void TurnSpecificBreakable::SetInactiveSprite() { Show(false); }

void TurnSpecificBreakable::Show(bool active) {
    explodable = active;
    nonColoredObstacle = active;
    if (activeSprite) activeSprite->SetActive(active);
    if (inactiveSprite) inactiveSprite->SetActive(!active);
}
