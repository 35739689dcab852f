#pragma once
// The rocket bonus piece: it clears its row (lying horizontal) or its column (standing vertical) with a sweep that
// flies out to both edges of the board, and crosses another rocket into a three-lane cross. The sweep is its own
// object (DoubleBonusPrefabs/RocketEffect), so the rocket leaves the board the moment it fires. Lives in the pool
// like every piece; each time it is taken out it turns horizontal or vertical at random.
#include "game/puzzle/pieces/BonusItem.h"

#include <glm/vec3.hpp>

class Rocket : public BonusItem {
    TILVARO_TYPE(Rocket, BonusItem)

public:
    void OnEnable() override;
    // A hit fires the rocket, which finishes itself.
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void ActivateBonus(bool byTouch, std::function<void()> callback) override;
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override;
    // Launches the sweep from `position` along the rocket's line; the callback comes when the sweep has ended.
    void AnimateBonus(glm::ivec2 position, std::function<void()> callback) override;

    // Whether the rocket lies along the world's right axis.
    bool IsHorrizontal() const;
    // Horizontal: no rotation; vertical: -90 degrees about the view axis.
    void SetHorizontal(bool horizontal);
    // Where a piece's picture sits off its origin: its first child's world position minus its own, or zero when
    // that child sits at the origin.
    static glm::vec3 GetOffset(engine::Entity* bonus);
    // Two rockets: the partner flies onto this one, and their cross sweeps the three rows and three columns
    // through this rocket's cell. Runs on the board: both rockets leave for the pool while it runs.
    engine::Routine AnimateRocketRocket(Item* secondBonus, std::function<void()> callback, float time);

private:
    static engine::Routine RocketRocketCor(PieceRef first, PieceRef secondBonus, std::function<void()> callback,
                                           float time);
};

// Keeps a rocket's picture in place when its piece stands vertical: placed by the template on the picture, it
// follows its parent's turn every frame (no code creates or looks it up).
class RocketPositionAdjust : public engine::Component {
    TILVARO_TYPE(RocketPositionAdjust, engine::Component)

public:
    void Update() override;
};
