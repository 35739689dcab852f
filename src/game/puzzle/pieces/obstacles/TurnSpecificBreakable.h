#pragma once
// An obstacle that can be broken only on every n-th move (the crosswalk sign): after each move it counts the move
// and turns breakable (explodable, and hurt by any destroyed neighbour) when the count is a multiple of
// activeOnTurn, and back when it is not. Before the first move it is as its template says. A premade piece of the
// level, pooled like every piece; it listens to the moves only while it is on the board.
#include "game/puzzle/pieces/Item.h"

class TurnSpecificBreakable : public Item {
    TILVARO_TYPE(TurnSpecificBreakable, Item)

public:
    int activeOnTurn = 2;
    engine::Ref<engine::Entity> activeSprite;
    engine::Ref<engine::Entity> inactiveSprite;
    int turnCount = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // After every move.
    void OnTurnTaken();
    void SetActiveSprite();
    void SetInactiveSprite();

private:
    void Show(bool active);
    bool subscribed_ = false;
    bool templateExplodable_ = true;
    bool templateNonColored_ = true;
};
