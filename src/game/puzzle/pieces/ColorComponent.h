#pragma once
// The colour of a piece or of one of its parts: which picture its sprite shows for each colour index, and the
// colour it currently has. A piece may carry several (a cooler's bottles); the piece's Color is its first one's.
// Colour components keep their colour while the piece is pooled; one with RandomColorOnAwake draws a new colour
// each time the piece is taken out, before the board sets the level's colour.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine

class Item;

class ColorComponent : public engine::Component {
    TILVARO_TYPE(ColorComponent, engine::Component)

public:
    int color = 0;
    std::vector<const engine::Sprite*> Sprites;  // one per colour index
    engine::Event<int> OnColorChanged;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::Ref<ColorComponent>> colorComponents;  // of its own object tree, itself included
    bool RandomColorOnAwake = true;

    void Awake() override;
    void OnEnable() override;

    // Shows Sprites[c] (the first one for a colour outside the list) and raises OnColorChanged.
    void SetColor(int c);
    // A random colour of the level's colours, on itself and every component of its tree.
    void RandomizeColor(const std::vector<int>& exceptColors);
};

// Draws piece colours for the level.
class ColorGenerator {
public:
    // Uniform over 0 .. LevelManager::maxColors - 1. The level's own colour count is used, not maxColors, and the
    // exclusions are not applied, so a level's colours stay uniform.
    static int GenColor(int maxColors, const std::vector<int>& exceptColors, bool onlyNONEType);
};
