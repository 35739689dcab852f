/*
 * Takes bottles out of a cooler as pieces are destroyed beside it, and closes the lid when the
 * count reaches zero. In both coolers DestroyObstacle decides whether a bottle goes,
 * ReduceHealthAndAnimate lowers hp, fires the bottle's trigger and reports it to the level, and
 * "Close" is triggered once hp is used up. The closing animation then calls back into CoolerBase,
 * which starts the real destruction. MultiHitCooler needs only the count, while MixedCooler also
 * keeps lists of which bottles are left. Since the objects are pooled, OnEnable refills them for
 * each use.
 */
#include "game/puzzle/pieces/obstacles/Coolers.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/PieceParts.h"

#include <algorithm>
#include <string>

namespace {

// A cause that is a bonus piece, or none, takes a bottle whatever its colour.
bool AnyBottle(const Item* cause) { return !cause || cause->bonus; }

// An inactive piece or one without an animator ignores the trigger, so callers need not check.
void Trigger(Item& piece, const std::string& name) {
    if (piece.animator && piece.GetEntity().ActiveInHierarchy()) piece.animator->SetTrigger(name);
}

}  // namespace

TILVARO_DEFINE_TYPE(CoolerBase)
void CoolerBase::Describe(engine::TypeBuilder<CoolerBase>& t) {
    // Registered by name so that the closing animation can reach it.
    t.Operation("Animation_DestroyItemStart", &CoolerBase::Animation_DestroyItemStart);
}

void CoolerBase::Animation_DestroyItemStart() {
    // An animation end that arrives when the cooler is no longer active does nothing.
    if (!GetEntity().ActiveInHierarchy()) return;
    // The lid has closed: nothing may refuse this last hit, or the closed cooler would stay on the board for good.
    latestMoveCounter = 0;
    DestroyItemStart(true, 0, false, "", false);
}

void CoolerBase::ReportBottle(engine::Entity* bottle) {
    // Without a bottle the flight starts from the cooler itself, as OnHitWhole relies on.
    const glm::vec3 at = bottle ? bottle->Position() : GetEntity().Position();
    LevelManager::DestroySpriteEvent(CollectedSprite(), glm::vec2(at), this, {});
}

TILVARO_DEFINE_TYPE(MultiHitCooler)
void MultiHitCooler::Describe(engine::TypeBuilder<MultiHitCooler>& t) {
    t.Field("layers", &MultiHitCooler::layers)
        .Field("layersSound", &MultiHitCooler::layersSound)
        .Field("colorSprites", &MultiHitCooler::colorSprites);
}

void MultiHitCooler::SetColor(int value) {
    Item::SetColor(value);
    // A colour without a picture leaves the bottles looking as they did, though Item has already
    // been given the value.
    if (value < 0 || value >= static_cast<int>(colorSprites.size())) return;
    for (const auto& bottle : layers) {
        if (!bottle) continue;
        if (auto* renderer = bottle->GetComponentInChildren<engine::SpriteRenderer>(true))
            renderer->sprite = colorSprites[static_cast<size_t>(value)];
    }
}

void MultiHitCooler::SetHP(int value) {
    hp = value;
    UpdateLayer(true);
}

void MultiHitCooler::UpdateLayer(bool isCreation) {
    if (isCreation) {
        for (const auto& bottle : layers)
            if (bottle) bottle->SetActive(true);
        return;
    }
    // hp has already been lowered here, so the sound's index is the new count less one: with 3
    // bottles left it is 2.
    PlayLayerSound(layersSound, hp - 1);
}

void MultiHitCooler::OnEnable() {
    Item::OnEnable();
    // Every use of the pooled object starts full.
    SetHP(static_cast<int>(layers.size()));
}

void MultiHitCooler::DestroyItemStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                                      bool destroyAround) {
    DestroyLayeredStart(noScore, delay, noEffect, effectName, destroyAround);
}

void MultiHitCooler::DestroyObstacle(Item* itemDestroyed) {
    if (!GetEntity().ActiveInHierarchy()) return;
    // A null cause always counts as a take, so the colour check below can use the pointer without
    // testing it.
    bool take = AnyBottle(itemDestroyed);
    if (!take) {
        const int own = Color();
        // Only a flag is set, so a piece with several matching colour components still costs one
        // bottle.
        for (const auto& component : itemDestroyed->colorComponent)
            if (component && component->color == own) take = true;
    }
    if (take) ReduceHealthAndAnimate();
    if (hp <= 0)
        Trigger(*this, "Close");
    else if (take)
        UpdateLayer(false);
}

void MultiHitCooler::ReduceHealthAndAnimate() {
    --hp;
    Trigger(*this, "Bottle " + std::to_string(hp));
    // From 4 bottles the first hit makes hp 3, fires "Bottle 3" and reports layers[3]. The last
    // makes hp 0, fires "Bottle 0" and reports nothing, because the closed cooler stands for that
    // bottle.
    if (hp >= 1 && hp < static_cast<int>(layers.size())) ReportBottle(layers[static_cast<size_t>(hp)].Get());
}

// The index is a colour number, not a bottle's place; a number outside colorSprites gives null.
const engine::Sprite* MultiHitCooler::GetTextures(int layer) const {
    return layer >= 0 && layer < static_cast<int>(colorSprites.size()) ? colorSprites[static_cast<size_t>(layer)]
                                                                       : nullptr;
}

const engine::Sprite* MultiHitCooler::GetTexture() const { return GetTextures(Color()); }

TILVARO_DEFINE_RECORD(MixedCooler::ColorLayer)
void MixedCooler::ColorLayer::Describe(engine::TypeBuilder<ColorLayer>& t) {
    t.Field("color", &ColorLayer::color).Field("sprite", &ColorLayer::sprite);
}

TILVARO_DEFINE_TYPE(MixedCooler)
void MixedCooler::Describe(engine::TypeBuilder<MixedCooler>& t) {
    t.Field("sprites", &MixedCooler::sprites).Field("spriteRenderers", &MixedCooler::spriteRenderers);
}

void MixedCooler::Awake() {
    Item::Awake();
    // Remembers the full count before any hit lowers hp; a template with no positive count keeps
    // the default of 4.
    if (hp > 0) bottles_ = hp;
    // Subscribed here because OnEnable runs again at every use of the pooled object and would
    // repeat the subscription.
    OnDestroyEvent.Add(this, &MixedCooler::OnHitWhole);
}

void MixedCooler::OnEnable() {
    Item::OnEnable();
    // Every use of the pooled object starts with all its bottles (the first start alone would fill it once).
    colorHealth.clear();
    colorComponentLayers.clear();
    for (size_t i = 0; i < spriteRenderers.size(); ++i) {
        engine::SpriteRenderer* bottle = spriteRenderers[i].Get();
        if (!bottle) continue;
        if (i < sprites.size() && sprites[i].sprite) bottle->sprite = sprites[i].sprite;
        // The bottle's place is its key and also the piece colour it answers to. A missing
        // renderer leaves a gap: with the third of four unset, the keys are 0, 1 and 3.
        const int key = static_cast<int>(i);
        auto it = std::find_if(colorHealth.begin(), colorHealth.end(), [key](const auto& e) { return e.first == key; });
        if (it == colorHealth.end())
            colorHealth.emplace_back(key, 1);
        else
            ++it->second;
        colorComponentLayers.emplace_back(key, engine::Ref<engine::Entity>(&bottle->GetEntity()));
    }
    // The count comes from bottles_, not from the lists just built, so the two must agree. With 4
    // counted but 3 bottles listed, taking them one by one would stop at hp 1 and the lid would
    // stay open.
    SetHP(bottles_);
}

void MixedCooler::SetHP(int value) {
    hp = value;
    UpdateLayer(true);
}

void MixedCooler::UpdateLayer(bool isCreation) {
    // Only a refill changes what is shown here; a leaving bottle is handled by its trigger.
    if (!isCreation) return;
    for (const auto& bottle : spriteRenderers)
        if (bottle) bottle->GetEntity().SetActive(true);
}

void MixedCooler::DestroyObstacle(Item* itemDestroyed) {
    if (!GetEntity().ActiveInHierarchy()) return;
    if (AnyBottle(itemDestroyed)) {
        // Without a colour to match, the lowest key that still has a bottle goes.
        auto first = std::find_if(colorHealth.begin(), colorHealth.end(), [](const auto& e) { return e.second > 0; });
        if (first != colorHealth.end()) ReduceHealthAndAnimate(first->first);
    } else {
        for (const auto& [key, health] : colorHealth) {
            const bool answers = std::any_of(itemDestroyed->colorComponent.begin(), itemDestroyed->colorComponent.end(),
                                             [key = key](const auto& c) { return c && c->color == key; });
            if (!answers) continue;
            // This changes a value inside colorHealth but never its size, so the loop's references
            // stay valid. The break then limits one destroyed piece to one bottle.
            if (health > 0) ReduceHealthAndAnimate(key);
            break;
        }
    }
    if (hp <= 0) Trigger(*this, "Close");
}

void MixedCooler::ReduceHealthAndAnimate(int key) {
    auto it = std::find_if(colorHealth.begin(), colorHealth.end(), [key](const auto& e) { return e.first == key; });
    if (it == colorHealth.end()) return;
    --it->second;
    engine::Entity* bottle = nullptr;
    auto layer = std::find_if(colorComponentLayers.begin(), colorComponentLayers.end(),
                              [key](const auto& e) { return e.first == key; });
    if (layer != colorComponentLayers.end()) {
        // The entity is fetched before the erase, which destroys the entry that refers to it.
        bottle = layer->second.Get();
        colorComponentLayers.erase(layer);
    }
    --hp;
    // Named by the bottle's key, unlike MultiHitCooler, which uses the count left. Taking key 2
    // from a full cooler of 4 fires "Bottle 2" and leaves hp at 3.
    Trigger(*this, "Bottle " + std::to_string(key));
    if (hp >= 1) ReportBottle(bottle);
}

void MixedCooler::OnHitWhole() {
    // The hit that finishes the cooler at once (a booster's, say) also empties it: every bottle still in counts.
    for (int left = hp; left > 1; --left) ReportBottle(nullptr);
    // Leaves no positive count behind, so a repeated event would report no bottle twice.
    hp = std::min(hp, 0);
}

std::vector<const engine::Sprite*> MixedCooler::GetTextures() const {
    std::vector<const engine::Sprite*> out;
    // Entries without a picture are kept as null, so an index in the result is still the bottle's
    // place.
    for (const ColorLayer& layer : sprites) out.push_back(layer.sprite);
    return out;
}

const engine::Sprite* MixedCooler::GetTextures(int layer) const {
    // GetTexture passes hp - 1, so an empty cooler asks for -1 and gets null.
    return layer >= 0 && layer < static_cast<int>(sprites.size()) ? sprites[static_cast<size_t>(layer)].sprite
                                                                  : nullptr;
}
