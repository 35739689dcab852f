#pragma once
// The small piece classes with a reaction of their own: the fuel can that grants moves when it reaches its goal
// (AddMovesItem), the crate that shakes as it takes a hit (Box) and the aquarium that lets a fish out to its goal
// for each hit and stays on the board (Aquarium). Premade pieces of the level, pooled like every piece.
#include "engine/scene/Component.h"
#include "game/puzzle/pieces/Item.h"

#include <vector>

namespace engine {
class AudioSource;
class Template;
class Text;
}  // namespace engine

class AddMovesItem : public Item {
    TILVARO_TYPE(AddMovesItem, Item)

public:
    int IncreaseMove = 2;  // the level's count for the cell replaces it
    engine::Ref<engine::Text> textMesh;

    // Shows IncreaseMove on the can.
    void OnUpdate();
    void OnEnable() override;
    void OnPremade(const LevelBlock& block) override;
    void DestroyObstacle(Item* itemDestroyed) override;
};

class Box : public Item {
    TILVARO_TYPE(Box, Item)

public:
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
};

// Each hit lets one fish out to the first goal that asks for fish, while that goal wants more and the tank still
// holds fish (its hit points, one a fish, from the level); the tank itself is never removed.
class Aquarium : public Item {
    TILVARO_TYPE(Aquarium, Item)

public:
    const engine::Sprite* fishSprite = nullptr;  // what flies to the goal
    const engine::Template* fishEffect = nullptr;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::Ref<engine::Entity>> fish;  // the fish swimming in the tank, one per fish left

    void Awake() override;
    void OnEnable() override;
    void OnPremade(const LevelBlock& block) override;
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          const std::string& effectName = "", bool destroyAround = false) override;
    void DestroyObstacle(Item* itemDestroyed) override;

private:
    void ShowFish();
};
