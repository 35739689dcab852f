/*
 * Runs an overlay's life on its cell: its entry in the overlay grid, its layers and its end. One
 * index serves both grids, so ItemUnder looks up the current piece afresh, while itemUnderCached
 * remembers the piece the overlay was placed on. DestroyItemStart decides whether a hit goes to
 * the overlay or to the piece, and DestroyObstacle peels a layer or finishes the overlay, freeing
 * its grid entry before it touches the piece below.
 */
#include "game/puzzle/pieces/OverlapItem.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/PieceParts.h"

TILVARO_DEFINE_TYPE(OverlapItem)
void OverlapItem::Describe(engine::TypeBuilder<OverlapItem>& t) {
    t.Field("fixedItem", &OverlapItem::fixedItem)
        .Field("canBeTouch", &OverlapItem::canBeTouch)
        .Field("destroyWithItem", &OverlapItem::destroyWithItem)
        .Field("moveWithItem", &OverlapItem::moveWithItem)
        .Field("SimpleOverlap", &OverlapItem::SimpleOverlap)
        .Field("layers", &OverlapItem::layers)
        .Field("layersSound", &OverlapItem::layersSound);
}

Item* OverlapItem::ItemUnder() const {
    Field* field = Field::Instance.Get();
    if (!field || index < 0 || index >= static_cast<int>(field->items.size())) return nullptr;
    return field->items[static_cast<size_t>(index)];
}

void OverlapItem::SetHP(int value) {
    hp = value;
    UpdateLayer(true);
}

// Shows the single object at hp - 1: with three layers and hp 2, that is layers[1]. At hp 0 the
// index would wrap round as a size_t, so hp is tested first. Creation is silent; a hit from 3 to 2
// plays the clip at index 1.
void OverlapItem::UpdateLayer(bool isCreation) {
    for (const auto& layer : layers)
        if (layer) layer->SetActive(false);
    size_t shown = static_cast<size_t>(hp - 1);
    if (hp >= 1 && shown < layers.size() && layers[shown]) layers[shown]->SetActive(true);
    if (!isCreation) PlayLayerSound(layersSound, hp - 1);
}

void OverlapItem::OnEnable() {
    Item::OnEnable();
    if (!layers.empty()) hp = static_cast<int>(layers.size());
    // Subscribed only while on the board: a pooled or destroyed overlay hears nothing of later levels.
    if (!subscribed_) LevelManager::OnStartMove.Add(this, &OverlapItem::DestroyIfItemUnderLost);
    subscribed_ = true;
}

void OverlapItem::OnDisable() {
    Item::OnDisable();
    // However it leaves the board (a blast may finish it outright), it leaves the overlay grid, and the piece
    // under it can be tapped again.
    if (ClearGridEntry())
        if (Item* under = ItemUnder()) under->touchable = true;
    if (subscribed_) LevelManager::OnStartMove.Remove(this, &OverlapItem::DestroyIfItemUnderLost);
    subscribed_ = false;
    itemUnderCached = nullptr;
}

void OverlapItem::Start() {
    if (SimpleOverlap) ClearGridEntry();
    if (!itemUnderCached) itemUnderCached = ItemUnder();
}

// The first call leaves a SimpleOverlap's grid entry for Start to clear; later calls, when the
// object is used again, clear it here.
void OverlapItem::Place(Item* under) {
    itemUnderCached = under;
    if (SimpleOverlap && startedOnce_) ClearGridEntry();
    startedOnce_ = true;
}

// The entry is cleared only while it still holds this overlay, so a late call cannot remove
// another one placed on the cell since. OnDisable unlocks the piece below only when this returns
// true.
bool OverlapItem::ClearGridEntry() {
    Field* field = Field::Instance.Get();
    if (!field || index < 0 || index >= static_cast<int>(field->overlapItems.size()) ||
        field->overlapItems[static_cast<size_t>(index)] != this)
        return false;
    field->overlapItems[static_cast<size_t>(index)] = nullptr;
    return true;
}

void OverlapItem::DestroyIfItemUnderLost() {
    if (!GetEntity().ActiveInHierarchy()) return;
    // This hit does not pass through AcceptHit. It costs one layer at a move's start when the cell
    // holds a different piece or none.
    if (itemUnderCached && ItemUnder() != itemUnderCached.Get()) DestroyObstacle(this);
}

void OverlapItem::ActivateItem() {
    if (Item* under = ItemUnder()) under->ActivateItem();
}

void OverlapItem::DestroyItemStart(bool, float, bool, const std::string&, bool) {
    // An overlay that has left the board hits nothing, least of all the piece now on its old cell.
    if (!GetEntity().ActiveInHierarchy()) return;
    if (!AcceptHit()) return;
    Item* under = ItemUnder();
    // With hp spent and a piece below, the hit goes through to that piece; otherwise the overlay
    // takes it.
    if (hp > 0 || !under)
        DestroyObstacle(this);
    else
        under->DestroyItemStart();
}

void OverlapItem::DestroyObstacle(Item* item) {
    if (!GetEntity().ActiveInHierarchy()) return;
    if (hp > 0) --hp;
    PlayEffect();
    if (hp > 0) {
        UpdateLayer(false);
        return;
    }
    if (subscribed_) LevelManager::OnStartMove.Remove(this, &OverlapItem::DestroyIfItemUnderLost);
    subscribed_ = false;
    LevelManager::DestroySpriteEvent(FirstSprite(), glm::vec2(GetEntity().Position()), this, {});
    // Must come before the piece below is hit, because a piece's hit looks to its overlay first.
    ClearGridEntry();
    if (!explosionSoundName.empty())
        if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayLimitSound(explosionSoundName);
    if (Item* under = ItemUnder()) {
        under->touchable = true;
        if (destroyWithItem || (itemType == BonusItemTypes::Bubble && under->itemType == BonusItemTypes::Item))
            under->DestroyItemStart();
    }
    Item::DestroyObstacle(item);
    // The base call may already have switched the object off, so it is given back only if still
    // active.
    if (GetEntity().ActiveInHierarchy()) PutBackIntoPool(0);
}

std::vector<const engine::Sprite*> OverlapItem::GetTextures() const {
    std::vector<const engine::Sprite*> out;
    for (int i = 0; i < static_cast<int>(layers.size()); ++i) out.push_back(LayerPicture(layers, i));
    return out;
}

const engine::Sprite* OverlapItem::GetTextures(int layer) const { return LayerPicture(layers, layer); }
