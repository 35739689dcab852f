#pragma once
// The colour bomb bonus piece: after a one-second wind-up it strikes every plain piece of its colour with lightning,
// one after the other; beside a rocket or a dynamite it turns them into that bonus first and fires them, and beside
// another colour bomb it strikes the whole board column by column. The strike runs on the board, not on the piece:
// the double strike goes on after both bombs have left the board. Lives in the pool like every piece.
#include "game/puzzle/pieces/BonusItem.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class Template;
}

class Pinwheel : public BonusItem {
    TILVARO_TYPE(Pinwheel, BonusItem)

public:
    float rotateSpeed = 1;                       // degrees per frame
    engine::Ref<engine::Entity> childTransform;  // the spinning picture, the child named "Sprites"
    const engine::Template* LightningPrefab = nullptr;
    float saveRotateSpeed = 0;
    // The vanes, which show the bomb's colour and turn to a rainbow when two colour bombs combine.
    std::vector<engine::Ref<ColorComponent>> colorComponents;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void ActivateBonus(bool byTouch, std::function<void()> callback) override;
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override;
    // The bomb and its partner meet halfway, then the bomb strikes with the partner.
    engine::Routine AnimateDouble(Item* secondBonus, float time, std::function<void()> callback);
    // The strike: alone (no second piece), converting into the second piece's kind, or with a second colour bomb.
    engine::Routine ActivationEffect(std::function<void()> callback, Item* secondBonus);
    // A firework from the pool at the bomb.
    void ExplosionEffect();
    // A lightning from one point to another; it ends itself.
    void CreateLightning(glm::vec3 pos1, glm::vec3 pos2);

    // The colours the vanes take when two colour bombs combine.
    static constexpr int kRainbow[6] = {2, 5, 0, 4, 3, 1};
    static constexpr float kWindUp = 1.0f;
    static constexpr float kStrikeInterval = 0.1f;
    static constexpr float kFinishPause = 0.2f;

private:
    static engine::Routine DoubleCor(PieceRef bomb, PieceRef secondBonus, float time, std::function<void()> callback);
    static engine::Routine StrikeCor(PieceRef bomb, std::function<void()> callback, PieceRef secondBonus);
    static engine::Routine StrikeBoardCor(PieceRef bomb, std::function<void()> callback, PieceRef secondBonus);
    void WindUp();
};
