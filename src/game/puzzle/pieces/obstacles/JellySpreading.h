#pragma once
// Spreading jelly (oil): an overlay that freezes the piece under it (the piece joins no group and is hurt by any
// destroyed neighbour, which reaches the jelly through it) and, after every move in which no jelly was hit, grows
// onto one plain neighbour of one jelly. Made by the board from the level or by the spreading itself, pooled like
// every overlay; it listens to the moves only while it is on the board.
#include "engine/scene/Runtime.h"
#include "game/puzzle/pieces/OverlapItem.h"

class JellySpreading : public OverlapItem {
    TILVARO_TYPE(JellySpreading, OverlapItem)

public:
    // Shared by all jellies: a jelly was hit in this move; the jelly has grown after this move.
    static inline engine::Static<bool> jellyDestroyed;
    static inline engine::Static<bool> jellySpreaded;
    static constexpr float kGrowSeconds = 0.5f;

    bool saveNonColoredObstacle = false;
    bool saveMatchable = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnCreate() override;
    void OnStartMove();
    void OnAfterMove();
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void DestroyObstacle(Item* item) override;

private:
    // The piece under it gets back what it was before the jelly covered it (once, and only that piece).
    void ReleasePiece();
    bool subscribedMoves_ = false;
    PieceRef frozen_;
};
