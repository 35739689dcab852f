#pragma once
// An obstacle that shows one layer per hit point left and loses a layer per hit (lamps, speedometers, trailers).
// Every destroyed neighbour and every hit takes a layer; the last one goes only when the piece base's obstacle rule
// allows it (a coloured tile needs its own colour), else the tile stays spent with no hit points until its next
// hit. A premade piece of the level, pooled like every piece.
#include "engine/assets/Resources.h"
#include "game/puzzle/pieces/Item.h"

#include <vector>

class MultiHitTile : public Item {
    TILVARO_TYPE(MultiHitTile, Item)

public:
    int color = kNoColor;
    std::vector<engine::Ref<engine::Entity>> layers;  // one per hit point; the one at hp - 1 is shown
    std::vector<engine::SoundName> layersSound;       // the clip at hp - 1 plays when a layer goes

    int Color() const override { return color; }
    void SetColor(int value) override;
    void SetHP(int value);
    void UpdateLayer(bool isCreation);

    void OnEnable() override;
    void OnPremade(const LevelBlock& block) override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void DestroyObstacle(Item* itemDestroyed) override;

    std::vector<const engine::Sprite*> GetTextures() const;
    const engine::Sprite* GetTextures(int layer) const;
    const engine::Sprite* GetTexture() const { return GetTextures(hp - 1); }
};
