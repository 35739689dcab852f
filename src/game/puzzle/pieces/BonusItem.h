#pragma once
// The base of the three bonus pieces (rocket, dynamite, colour bomb). A bonus piece fires when tapped (one move) or
// when another destruction hits it, and fires at most once; beside another bonus piece a tap combines the two.
// Created by the move, by a type change or by a pre-level booster; lives in the pool like every piece.
#include "engine/scene/Runtime.h"
#include "game/puzzle/pieces/Item.h"

#include <glm/vec3.hpp>

#include <functional>
#include <vector>

class BonusItem : public Item {
    TILVARO_TYPE(BonusItem, Item)

public:
    BonusItemTypes type = BonusItemTypes::Rocket;
    std::vector<glm::vec3> childTransformsPositions, childTransformsScale;
    bool doubleBonus = false;  // this activation started a combination; the kind's own effect is skipped
    bool activated = false;    // fired; further activations and hits are ignored

    // Set while a combination starts; the end test waits 0.5 s after doubleBonusAnimateStartTime.
    static inline engine::Static<bool> doubleBonusAnimating;
    static inline engine::Static<float> doubleBonusAnimateStartTime;

    void Awake() override;
    void OnEnable() override;
    // A hit fires the piece (not by touch); its finish callback clears and finishes the piece once.
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;

    // Fires the piece. The callback reports the end of the activation and may come more than once.
    virtual void ActivateBonus(bool byTouch, std::function<void()> callback);
    virtual void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time);
    virtual void AnimateBonus(glm::ivec2 position, std::function<void()> callback) {}

    // The dispatch by the pair of kinds once a tap has picked the partner.
    void CheckDoubleBonus(BonusItem* secondBonus, std::function<void()> callback);
    // The board's sweep for the pair; clears doubleBonusAnimating.
    void ActivateDoubleBonus(Item* secondBonus, std::function<void()> callback);
    void PlayActivationSound();
    // A present, explodable piece that is neither of the two.
    static std::function<bool(Item*)> NotAnyIsBonus(Item* firstBonus, Item* secondBonus);
    // A snail, multi-hit tile or multi-hit cooler without hit points left: sweeps and strikes leave it alone.
    static bool IsSpent(const Item* item);

protected:
    // The partner a tap combines with: colour bomb over dynamite over rocket, the last walked winning a tie.
    static BonusItem* PickPartner(const std::vector<BonusItem*>& neighbours);
};
