#pragma once
// The coolers: 2 x 2 obstacles holding bottles, which go one by one. A cooler (MultiHitCooler) holds bottles of its
// own colour and loses one for each destroyed neighbour of that colour, each bonus hit and, once a move, each hit
// of its own; a mixed cooler (MixedCooler) holds one bottle of each of the first colours and loses the bottle of
// the colour that was destroyed beside it, or its first bottle to a bonus. The last bottle closes the lid; the end
// of the closing animation finishes the cooler. Each bottle that leaves flies to the goals, the closed cooler as
// the last. Premade pieces of the level, pooled like every piece.
#include "engine/assets/Resources.h"
#include "game/puzzle/pieces/Item.h"

#include <utility>
#include <vector>

namespace engine {
class SpriteRenderer;
}

// What the two coolers share: the bottles' flight to the goals and the end of the closing animation.
class CoolerBase : public Item {
    TILVARO_TYPE(CoolerBase, Item)

public:
    // Called by the end of the closing animation: the cooler goes, without score.
    void Animation_DestroyItemStart();

protected:
    // A bottle that leaves while others stay flies to the goals; the last one flies with the closed cooler.
    void ReportBottle(engine::Entity* bottle);
};

class MultiHitCooler : public CoolerBase {
    TILVARO_TYPE(MultiHitCooler, CoolerBase)

public:
    std::vector<engine::Ref<engine::Entity>> layers;  // the bottles
    std::vector<engine::SoundName> layersSound;       // one per count left
    std::vector<const engine::Sprite*> colorSprites;  // the bottle picture of each colour

    void SetColor(int value) override;
    void SetHP(int value);
    void UpdateLayer(bool isCreation);
    // One bottle out: the count goes down and the bottle with the new count as its number leaves.
    void ReduceHealthAndAnimate();

    void OnEnable() override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void DestroyObstacle(Item* itemDestroyed) override;

    std::vector<const engine::Sprite*> GetTextures() const { return colorSprites; }
    const engine::Sprite* GetTextures(int layer) const;
    const engine::Sprite* GetTexture() const;
};

class MixedCooler : public CoolerBase {
    TILVARO_TYPE(MixedCooler, CoolerBase)

public:
    // One bottle: its picture (the colour is the bottle's place, which answers to the piece colour of that number).
    struct ColorLayer {
        TILVARO_RECORD(ColorLayer)
    public:
        int color = 0;
        const engine::Sprite* sprite = nullptr;
    };
    std::vector<ColorLayer> sprites;                                   // one per bottle
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers;  // the bottles, in order
    std::vector<std::pair<int, int>> colorHealth;                      // bottle key and what is left of it, in order
    std::vector<std::pair<int, engine::Ref<engine::Entity>>> colorComponentLayers;  // the bottles still in

    void Awake() override;
    void OnEnable() override;
    void SetHP(int value);
    void UpdateLayer(bool isCreation);
    void DestroyObstacle(Item* itemDestroyed) override;
    // One bottle out, by its key.
    void ReduceHealthAndAnimate(int key);

    std::vector<const engine::Sprite*> GetTextures() const;
    const engine::Sprite* GetTextures(int layer) const;
    const engine::Sprite* GetTexture() const { return GetTextures(hp - 1); }

private:
    // A direct destruction takes the whole cooler: the bottles still in fly to the goals with it.
    void OnHitWhole();
    int bottles_ = 4;  // the template's count, which every use of the pooled object starts with
};
