#include "game/puzzle/pieces/obstacles/MultiHitTile.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/PieceParts.h"

TILVARO_DEFINE_TYPE(MultiHitTile)
void MultiHitTile::Describe(engine::TypeBuilder<MultiHitTile>& t) {
    t.Field("color", &MultiHitTile::color)
        .Field("layers", &MultiHitTile::layers)
        .Field("layersSound", &MultiHitTile::layersSound);
}

void MultiHitTile::SetColor(int value) {
    color = value;
    // The tile's own field is its colour; its layers show it through their colour components.
    Item::SetColor(value);
}

void MultiHitTile::SetHP(int value) {
    hp = value;
    UpdateLayer(true);
}

void MultiHitTile::UpdateLayer(bool isCreation) {
    const int shown = hp - 1;
    ShowOnlyLayer(layers, shown);
    if (isCreation) return;
    PlayLayerSound(layersSound, shown);
    PlayEffect();
}

void MultiHitTile::OnEnable() {
    Item::OnEnable();
    // Every use of the pooled object starts whole; the board then sets what the level asks for. (Done here rather
    // than on the first start, which comes after the board's setting and only once per object.)
    SetHP(static_cast<int>(layers.size()));
}

void MultiHitTile::OnPremade(const LevelBlock& block) {
    // The level names the layer the tile starts at; the tile has as many hit points as that layer's place.
    if (block.layer >= 0 && block.layer < static_cast<int>(layers.size())) {
        for (size_t i = 0; i < layers.size(); ++i)
            if (layers[i]) layers[i]->SetActive(static_cast<int>(i) == block.layer);
    }
    int last = -1;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] && layers[i]->ActiveSelf()) last = static_cast<int>(i);
    SetHP(last >= 0 ? last + 1 : 1);
}

void MultiHitTile::DestroyItemStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                                    bool destroyAround) {
    DestroyLayeredStart(noScore, delay, noEffect, effectName, destroyAround);
}

void MultiHitTile::DestroyObstacle(Item* itemDestroyed) {
    if (!GetEntity().ActiveInHierarchy()) return;
    --hp;
    if (hp <= 0)
        Item::DestroyObstacle(itemDestroyed);
    else
        UpdateLayer(false);
    if (animator && GetEntity().ActiveInHierarchy()) animator->SetTrigger("scale");
}

std::vector<const engine::Sprite*> MultiHitTile::GetTextures() const {
    std::vector<const engine::Sprite*> out;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) out.push_back(LayerPicture(layers, i));
    return out;
}

const engine::Sprite* MultiHitTile::GetTextures(int layer) const { return LayerPicture(layers, layer); }
