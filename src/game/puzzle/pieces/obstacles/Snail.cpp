/*
 * Keeps a piece's hit points and its one visible layer in step. Pool reuse and the level set the
 * points through SetHP, silently, while a hit goes through DestroyObstacle, which takes one point
 * and then either swaps the layer or hands over to the piece base.
 */
#include "game/puzzle/pieces/obstacles/Snail.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/pieces/PieceParts.h"

TILVARO_DEFINE_TYPE(Snail)
void Snail::Describe(engine::TypeBuilder<Snail>& t) {
    t.Field("eyeAnimator", &Snail::eyeAnimator)
        .Field("layers", &Snail::layers)
        .Field("layersSound", &Snail::layersSound);
}

void Snail::SetHP(int value) {
    hp = value;
    UpdateLayer(true);
}

void Snail::UpdateLayer(bool isCreation) {
    const int shown = hp - 1;
    ShowOnlyLayer(layers, shown);
    if (isCreation) return;
    PlayLayerSound(layersSound, shown);
    PlayEffect();
}

void Snail::OnEnable() {
    Item::OnEnable();
    // Every use of the pooled object starts whole until the level says otherwise.
    SetHP(static_cast<int>(layers.size()));
}

// The level counts layers from zero: a layer0 of 2 gives three hit points and shows layers[2].
void Snail::OnPremade(const LevelBlock& block) { SetHP(block.layer0 + 1); }

void Snail::DestroyItemStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                             bool destroyAround) {
    DestroyLayeredStart(noScore, delay, noEffect, effectName, destroyAround);
}

void Snail::DestroyObstacle(Item* item) {
    if (hp <= 0 || !GetEntity().ActiveInHierarchy()) return;
    --hp;
    // The last point skips UpdateLayer, because hp - 1 would then be -1, which names no layer.
    if (hp <= 0)
        Item::DestroyObstacle(item);
    else
        UpdateLayer(false);
    // Asked again, in case the base call above has switched the object off.
    if (animator && GetEntity().ActiveInHierarchy()) animator->SetTrigger("scale");
}

std::vector<const engine::Sprite*> Snail::GetTextures() const {
    std::vector<const engine::Sprite*> out;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) out.push_back(LayerPicture(layers, i));
    return out;
}

const engine::Sprite* Snail::GetTextures(int layer) const { return LayerPicture(layers, layer); }
