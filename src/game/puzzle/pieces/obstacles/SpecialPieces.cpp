/*
 * Gives three pieces their own reaction to hits on top of the shared piece base. AddMovesItem and
 * Box pass the hit on to the base and add an animation trigger. Aquarium replaces the base's
 * handling: both of its hit methods end in DestroyObstacle, which finds a goal, lets out one fish
 * and leaves the tank standing. Where OnEnable resets the hit points, OnPremade has to come after
 * it for the level's number to hold.
 */
#include "game/puzzle/pieces/obstacles/SpecialPieces.h"

#include "engine/anim/Animator.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/LevelManager.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(AddMovesItem)
void AddMovesItem::Describe(engine::TypeBuilder<AddMovesItem>& t) {
    t.Field("IncreaseMove", &AddMovesItem::IncreaseMove).Field("textMesh", &AddMovesItem::textMesh);
}

void AddMovesItem::OnUpdate() {
    if (engine::Text* text = textMesh.Get()) text->SetText(std::to_string(IncreaseMove));
}

void AddMovesItem::OnEnable() {
    OnUpdate();
    Item::OnEnable();
}

void AddMovesItem::OnPremade(const LevelBlock& block) {
    IncreaseMove = block.count;
    OnUpdate();
}

void AddMovesItem::DestroyObstacle(Item* itemDestroyed) {
    Item::DestroyObstacle(itemDestroyed);
    if (animator && GetEntity().ActiveInHierarchy()) animator->SetTrigger("scale");
}

TILVARO_DEFINE_TYPE(Box)
void Box::Describe(engine::TypeBuilder<Box>&) {}

void Box::DestroyItemStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                           bool destroyAround) {
    if (animator) animator->SetTrigger("fish");
    Item::DestroyItemStart(noScore, delay, noEffect, effectName, destroyAround);
}

TILVARO_DEFINE_TYPE(Aquarium)
void Aquarium::Describe(engine::TypeBuilder<Aquarium>& t) {
    t.Field("fishSprite", &Aquarium::fishSprite)
        .Field("fishEffect", &Aquarium::fishEffect)
        .Field("fish", &Aquarium::fish);
}

void Aquarium::Awake() {
    Item::Awake();
    audioSource = GetEntity().GetComponent<engine::AudioSource>();
}

void Aquarium::OnEnable() {
    Item::OnEnable();
    hp = static_cast<int>(fish.size());
    ShowFish();
}

void Aquarium::OnPremade(const LevelBlock& block) {
    // The level counts from zero and the tank starts with at least one fish: layer 2 gives 3,
    // layer -1 gives 1.
    hp = std::max(1, block.layer + 1);
    ShowFish();
}

void Aquarium::ShowFish() {
    // Fish leave from the end of the list: with four fish and hp 2, entries 0 and 1 stay visible.
    for (size_t i = 0; i < fish.size(); ++i)
        if (fish[i]) fish[i]->SetActive(static_cast<int>(i) < hp);
}

// A direct hit counts the same as a destroyed neighbour. The base version is not called, so its
// destruction never starts.
void Aquarium::DestroyItemStart(bool, float, bool, const std::string&, bool) { DestroyObstacle(this); }

void Aquarium::DestroyObstacle(Item*) {
    LevelManager* level = LevelManager::Instance.Get();
    if (!level || !GetEntity().ActiveInHierarchy() || !fishSprite) return;
    TargetObject* goal = nullptr;
    for (const auto& target : level->targetObjects) {
        TargetObject* widget = target.Get();
        if (!widget) continue;
        const auto& sprites = widget->TargetBind().sprites;
        if (std::find(sprites.begin(), sprites.end(), fishSprite) != sprites.end()) {
            goal = widget;
            break;
        }
    }
    // Checked before the point is taken, so a hit that no goal wants costs no fish and hp never
    // drops below zero.
    if (!goal || goal->IsDone() || hp <= 0) return;
    --hp;
    ShowFish();
    const glm::vec3 at = GetEntity().Position();
    LevelManager::DestroySpriteEvent(fishSprite, glm::vec2(at), this, {});
    if (fishEffect) {
        ObjectPooler* pool = ObjectPooler::Instance.Get();
        // The pool is asked first, by the template's name; a new splash is made only when it
        // returns none.
        engine::Entity* splash = pool ? pool->GetPooledObject(fishEffect->Name(), &GetEntity(), true, false) : nullptr;
        if (!splash) {
            Field* field = Field::Instance.Get();
            splash = engine::Runtime::Current().Instantiate(*fishEffect, field ? &field->GetEntity() : nullptr, true);
        }
        if (splash) splash->SetPosition(at + glm::vec3(0, 1, 0));
    }
    if (animator) animator->SetTrigger("fish");
    if (engine::AudioSource* source = audioSource.Get()) source->Play();
}
