#pragma once
// Small components a piece template may carry: its layers (LayeredBlock), the colours of its destruction effect
// (ExplosionColors), the rest positions of its parts (SaveTransformPositions), the change into another kind
// (ItemTypeChanger) and the level editor's icon (IconEditor). Each lives on the pooled piece object.
#include "engine/assets/Resources.h"
#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "game/puzzle/level/Level.h"

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
struct Sprite;
}  // namespace engine

class Item;

// The layers of a piece, shown one object per layer left beyond the last. A piece with layers is finished only by
// the hit that takes its last one.
class LayeredBlock : public engine::Component {
    TILVARO_TYPE(LayeredBlock, engine::Component)

public:
    std::vector<engine::Ref<engine::Entity>> objects;  // index 0 first
    int currentLayer = 0;                              // layers left
    std::vector<engine::SoundName> layersSound;        // the clip at currentLayer - 1 sounds as a layer is peeled

    // A piece taken out of the pool again starts with its template's layers.
    void Awake() override { startLayer_ = currentLayer; }
    void OnEnable() override;
    void ChangeLayer(int n, std::function<void()> callback = {});
    bool AnyLayersExist() const { return currentLayer > 0; }
    // The sound of the layers left, when the list has one; false when nothing played.
    bool PlayLayerSound() const;
    // Colours every colour component of its tree.
    void SetColor(int color);
    // The pictures its layers show in a colour, for the level editor.
    std::vector<const engine::Sprite*> GetTextures(int color) const;

private:
    int startLayer_ = 0;
};

// The picture of one layer object of a list (null outside it), for the level editor.
const engine::Sprite* LayerPicture(const std::vector<engine::Ref<engine::Entity>>& layers, int layer);
// Shows the layer object at `index` of a list alone; an index outside the list leaves them all hidden.
void ShowOnlyLayer(const std::vector<engine::Ref<engine::Entity>>& layers, int index);
// Plays the clip at `index` of a layer sound list through the sound player; an index outside the list plays nothing.
void PlayLayerSound(const std::vector<engine::SoundName>& sounds, int index);

// Tints a destruction effect with the colour of the piece that made it.
class ExplosionColors : public engine::Component {
    TILVARO_TYPE(ExplosionColors, engine::Component)

public:
    static constexpr int kJellyColor = -1001;
    std::vector<engine::Color> colors;  // one per colour index
    engine::Color defaultColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color jellyColor{1, 0, 1, 1};
    engine::Ref<engine::ParticleSystem> ps;

    void Awake() override;
    void SetColor(int color);
};

// Puts the direct children back where the template had them each time the object is taken out of the pool.
class SaveTransformPositions : public engine::Component {
    TILVARO_TYPE(SaveTransformPositions, engine::Component)

public:
    std::vector<glm::vec3> childTransforms;

    void Awake() override;
    void OnEnable() override;
};

// Replaces its piece by a piece of another kind on the same cell.
class ItemTypeChanger : public engine::Component {
    TILVARO_TYPE(ItemTypeChanger, engine::Component)

public:
    engine::Ref<Item> item;

    void Awake() override;
    // The old piece goes straight back to the pool (hideInstantly) or takes a silent hit; a new piece of the named
    // template takes its cell (a colour bomb keeps the old colour). Returns the new piece, or null.
    Item* SetType(const std::string& name, bool hideInstantly);
    Item* SetRocket(bool hideInstantly) { return SetType("Rocket", hideInstantly); }
    Item* SetBomb(bool hideInstantly) { return SetType("Dynamite", hideInstantly); }
    Item* SetPinwheel(bool hideInstantly) { return SetType("ColorBomb", hideInstantly); }
    Item* SetIngredient(bool hideInstantly) { return SetType("Ingredient", hideInstantly); }
    Item* SetIngredientBig(bool hideInstantly) { return SetType("IngredientBig", hideInstantly); }
    Item* SetBallItem(bool hideInstantly) { return SetType("BallItem", hideInstantly); }
};

// The level editor's picture of a piece; the goal widgets compare its first picture with their own.
class IconEditor : public engine::Component {
    TILVARO_TYPE(IconEditor, engine::Component)

public:
    std::vector<const engine::Sprite*> icon;
    BlocksTypes type = BlocksTypes::Item;
    EditorIconTypes secondClick = EditorIconTypes::None;
    int order = 0;
};
