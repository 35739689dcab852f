#pragma once
// A falling obstacle with layers (the flat tyre): one layer shown per hit point left, a layer lost per destroyed
// neighbour and, once a move, per hit; the hit that takes its last point removes it. A premade piece of the level
// (its hit points come from the level), pooled like every piece.
#include "engine/assets/Resources.h"
#include "game/puzzle/pieces/Item.h"

#include <vector>

namespace engine {
class Animator;
}

class Snail : public Item {
    TILVARO_TYPE(Snail, Item)

public:
    engine::Ref<engine::Animator> eyeAnimator;
    std::vector<engine::Ref<engine::Entity>> layers;  // the one at hp - 1 is shown
    std::vector<engine::SoundName> layersSound;

    void SetHP(int value);
    void UpdateLayer(bool isCreation);

    void OnEnable() override;
    void OnPremade(const LevelBlock& block) override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void DestroyObstacle(Item* item) override;

    std::vector<const engine::Sprite*> GetTextures() const;
    const engine::Sprite* GetTextures(int layer) const;
    const engine::Sprite* GetTexture() const { return GetTextures(hp - 1); }
};
