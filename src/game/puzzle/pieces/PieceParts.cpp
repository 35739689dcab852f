/*
 * Implements the helper components of a pooled piece and the free functions for layer lists kept
 * by index. Several of them work in two steps: Awake records what the template holds or finds the
 * needed component, and OnEnable puts the recorded state back for the next use of the object.
 * ItemTypeChanger instead ends its own piece and asks the board for a new one on the same cell.
 */
#include "game/puzzle/pieces/PieceParts.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/Item.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(LayeredBlock)
void LayeredBlock::Describe(engine::TypeBuilder<LayeredBlock>& t) {
    t.Field("objects", &LayeredBlock::objects)
        .Field("currentLayer", &LayeredBlock::currentLayer)
        .Field("layersSound", &LayeredBlock::layersSound);
}

// With two layers left the clip at index 1 plays. A missing or empty clip gives false, so a caller
// can tell that this list made no sound. The :: below is needed: without it the name would resolve
// to this method, not the free function.
bool LayeredBlock::PlayLayerSound() const {
    const int at = currentLayer - 1;
    if (at < 0 || at >= static_cast<int>(layersSound.size()) || layersSound[static_cast<size_t>(at)].Empty())
        return false;
    ::PlayLayerSound(layersSound, at);
    return true;
}

void LayeredBlock::OnEnable() {
    // The previous use may have ended with no layers, so the count recorded in Awake is restored
    // first; the change by 0 then only redraws the objects.
    currentLayer = startLayer_;
    ChangeLayer(0);
}

// Adds n to the layers left, so a negative n peels. The last layer has no object of its own: with
// two objects, a count of 1 shows none, 2 shows objects[0] and 3 shows both. A count of 5 is
// capped to min(5, 3) - 1 = 2 objects. Unlike ShowOnlyLayer, the lower objects stay visible too.
void LayeredBlock::ChangeLayer(int n, std::function<void()> callback) {
    currentLayer += n;
    for (const auto& object : objects)
        if (object) object->SetActive(false);
    if (currentLayer >= 2) {
        int shown = std::min(currentLayer, static_cast<int>(objects.size()) + 1) - 1;
        for (int i = 0; i < shown && i < static_cast<int>(objects.size()); ++i)
            if (objects[static_cast<size_t>(i)]) objects[static_cast<size_t>(i)]->SetActive(true);
    }
    if (callback) callback();
}

void LayeredBlock::SetColor(int color) {
    for (ColorComponent* c : GetEntity().GetComponentsInChildren<ColorComponent>()) c->SetColor(color);
}

// Takes the sprite for the wanted colour when the object has a colour component with that index,
// else whatever its renderer holds. Empty objects are skipped, so a position in the result need
// not match the layer's index.
std::vector<const engine::Sprite*> LayeredBlock::GetTextures(int color) const {
    std::vector<const engine::Sprite*> out;
    for (const auto& object : objects) {
        if (!object) continue;
        const auto* colour = object->GetComponentInChildren<ColorComponent>(true);
        if (colour && color >= 0 && color < static_cast<int>(colour->Sprites.size()))
            out.push_back(colour->Sprites[static_cast<size_t>(color)]);
        else if (const auto* renderer = object->GetComponentInChildren<engine::SpriteRenderer>(true))
            out.push_back(renderer->sprite);
    }
    return out;
}

const engine::Sprite* LayerPicture(const std::vector<engine::Ref<engine::Entity>>& layers, int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers.size()) || !layers[static_cast<size_t>(layer)]) return nullptr;
    auto* renderer = layers[static_cast<size_t>(layer)]->GetComponentInChildren<engine::SpriteRenderer>(true);
    return renderer ? renderer->sprite : nullptr;
}

void ShowOnlyLayer(const std::vector<engine::Ref<engine::Entity>>& layers, int index) {
    for (const auto& layer : layers)
        if (layer) layer->SetActive(false);
    if (index >= 0 && index < static_cast<int>(layers.size()) && layers[static_cast<size_t>(index)])
        layers[static_cast<size_t>(index)]->SetActive(true);
}

void PlayLayerSound(const std::vector<engine::SoundName>& sounds, int index) {
    if (index < 0 || index >= static_cast<int>(sounds.size())) return;
    const engine::SoundName& clip = sounds[static_cast<size_t>(index)];
    if (clip.Empty()) return;
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(clip.name);
}

TILVARO_DEFINE_TYPE(ExplosionColors)
void ExplosionColors::Describe(engine::TypeBuilder<ExplosionColors>& t) {
    t.Field("colors", &ExplosionColors::colors)
        .Field("defaultColor", &ExplosionColors::defaultColor)
        .Field("jellyColor", &ExplosionColors::jellyColor);
}

void ExplosionColors::Awake() {
    ps = GetEntity().GetComponentInChildren<engine::ParticleSystem>();
    // A pooled effect goes back to the pool by itself once its last particle has died.
    if (ps) ps->onFinished.Add(this, [this] { GetEntity().SetActive(false); });
}

// A colour outside the list falls back to defaultColor: a piece with no colour reports -1000,
// which is neither kJellyColor (-1001) nor a valid index. Both start colours get the same tint, so
// neither keeps an earlier one.
void ExplosionColors::SetColor(int color) {
    // It may be coloured before it has first woken.
    if (!ps) ps = GetEntity().GetComponentInChildren<engine::ParticleSystem>();
    if (!ps) return;
    engine::Color c = defaultColor;
    if (color == kJellyColor)
        c = jellyColor;
    else if (color >= 0 && color < static_cast<int>(colors.size()))
        c = colors[static_cast<size_t>(color)];
    ps->startColor = c;
    ps->startColorAlt = c;
}

TILVARO_DEFINE_TYPE(SaveTransformPositions)
void SaveTransformPositions::Describe(engine::TypeBuilder<SaveTransformPositions>&) {}

void SaveTransformPositions::Awake() {
    childTransforms.clear();
    for (engine::Entity* child : GetEntity().Children()) childTransforms.push_back(child->LocalPosition());
}

// Positions are matched to children by their order, so reordering children after Awake would swap
// their places. Children beyond the recorded count are left where they are. Only the local
// position is restored, not rotation or scale.
void SaveTransformPositions::OnEnable() {
    const auto& children = GetEntity().Children();
    for (size_t i = 0; i < children.size() && i < childTransforms.size(); ++i)
        children[i]->SetLocalPosition(childTransforms[i]);
}

TILVARO_DEFINE_TYPE(ItemTypeChanger)
void ItemTypeChanger::Describe(engine::TypeBuilder<ItemTypeChanger>&) {}

void ItemTypeChanger::Awake() { item = GetEntity().GetComponent<Item>(); }

// Returns null without touching the piece when there is no board or no piece to replace.
Item* ItemTypeChanger::SetType(const std::string& name, bool hideInstantly) {
    Field* field = Field::Instance.Get();
    Item* old = item.Get();
    if (!field || !old) return nullptr;
    // Cell and colour are read before the old piece is ended: it may go back to the pool, and
    // CreateItem could then hand out the same object with new values.
    const int index = old->index;
    const glm::ivec2 pos = old->pos;
    const int colour = old->Color();
    if (hideInstantly)
        old->PutBackIntoPool(0);
    else
        old->DestroyItemStart(true, 0, true, "", false);
    Item* made = field->CreateItem(name, index, pos);
    if (made && made->bonus && made->bonus->type == BonusItemTypes::ColorBomb) made->SetColor(colour);
    return made;
}

TILVARO_DEFINE_TYPE(IconEditor)
void IconEditor::Describe(engine::TypeBuilder<IconEditor>& t) {
    t.Field("icon", &IconEditor::icon)
        .Field("type", &IconEditor::type)
        .Field("secondClick", &IconEditor::secondClick)
        .Field("order", &IconEditor::order);
}
