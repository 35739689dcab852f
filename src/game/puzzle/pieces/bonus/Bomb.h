#pragma once
// The dynamite bonus piece: it blasts the 3 x 3 square around it (the board's DestroyAround), with two dynamites
// blasting 9 x 9 and a dynamite with a rocket sweeping wide lines. Lives in the pool like every piece.
#include "game/puzzle/pieces/BonusItem.h"

#include <glm/vec2.hpp>

class Bomb : public BonusItem {
    TILVARO_TYPE(Bomb, BonusItem)

public:
    void ActivateBonus(bool byTouch, std::function<void()> callback) override;
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override;
    // Two dynamites: the partner flies onto this one and the pair's effect (DoubleBonusPrefabs/BombBomb) blasts the
    // 9 x 9 square around the cell this one had when the pair began. Runs on the board.
    engine::Routine AnimateBombBomb(Item* secondBonus, std::function<void()> callback, float time);

private:
    static engine::Routine BombBombCor(PieceRef first, PieceRef secondBonus, std::function<void()> callback,
                                       float time);
};

// The two-dynamite effect's hook: the effect's timeline calls ActivateDoubleBonus at the moment of the blast. The
// pair's pieces are back in the pool by then, so the effect keeps their cell and references itself. Lives on the
// effect object, which ends itself.
class DoubleBombEffect : public engine::Component {
    TILVARO_TYPE(DoubleBombEffect, engine::Component)

public:
    glm::ivec2 pos{0, 0};
    PieceRef first, second;
    std::function<void()> callBack;

    // The blast: the board's sweep for the pair around the kept cell.
    void ActivateDoubleBonus();
    void OnDestroy() override;
};
