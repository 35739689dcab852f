/*
 * Turns a hit or a touch on a rocket into a sweep, and gives a pair of bonuses its own animation.
 * A single rocket passes from DestroyItemStart through ActivateBonus to AnimateBonus, which hands
 * its cell, turn and callback to a separate effect object before the piece itself is finished. A
 * pair enters through DoubleBonusStartAnimation, which runs a coroutine on the board for two
 * rockets and leaves other partners to the Field. In both sweeps the callback travels into the
 * effect, or is called directly when the effect cannot be made.
 */
#include "game/puzzle/pieces/bonus/Rocket.h"

#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

TILVARO_DEFINE_TYPE(Rocket)
void Rocket::Describe(engine::TypeBuilder<Rocket>&) {}

namespace {

constexpr const char* kRocketEffect = "DoubleBonusPrefabs/RocketEffect";
constexpr const char* kRocketRocketEffect = "DoubleBonusPrefabs/RocketRocket";

// Makes an effect of the puzzle's: under the board, so that it ends with the puzzle at the latest.
engine::Entity* MakeEffect(const char* path, glm::vec3 worldPosition) {
    auto* source = engine::Resources::Load<engine::Template>(path);
    Field* field = Field::Instance;
    // Null when the template or the board is missing, so callers test the result before they use
    // it.
    if (!source || !field) return nullptr;
    engine::Entity* effect = engine::Runtime::Current().Instantiate(*source, &field->GetEntity());
    effect->SetPosition(worldPosition);
    return effect;
}

}  // namespace

void Rocket::OnEnable() {
    // The turn is set before the base class runs, so whatever that does on enabling already finds
    // the rocket in its direction.
    SetHorizontal(engine::Random::Rules().Range(0, 2) == 0);
    BonusItem::OnEnable();
}

void Rocket::DestroyItemStart(bool, float, bool, const std::string&, bool) {
    if (activated) return;
    ActivateBonus(false, {});
}

void Rocket::ActivateBonus(bool byTouch, std::function<void()> callback) {
    if (activated) return;
    // The callback goes in as a copy, because AnimateBonus still needs it further down.
    BonusItem::ActivateBonus(byTouch, callback);
    // One of a pair stops here: this method gives it no move count, sweep or finish.
    if (doubleBonus) return;
    if (LevelManager* level = LevelManager::Instance) ++level->moveCounter;
    AnimateBonus(pos, std::move(callback));
    // Has to follow AnimateBonus, which still reads the piece's position and rotation.
    DestroyItemFinish(0, false, "", false);
}

void Rocket::AnimateBonus(glm::ivec2 position, std::function<void()> callback) {
    PlayActivationSound();
    engine::Entity* object = MakeEffect(kRocketEffect, GetEntity().Position());
    auto* effect = object ? object->GetComponent<BonusRocketEffectData>() : nullptr;
    if (!effect) {
        // Without its sweep the rocket still reports its end, or the move that fired it would wait for ever.
        engine::Log::Error("Rocket: no sweep effect at {}", kRocketEffect);
        if (object) engine::Runtime::Current().Destroy(object);
        if (callback) callback();
        return;
    }
    object->SetLocalRotation(GetEntity().LocalRotation());
    effect->rocket = this;
    effect->SetPos(position);
    effect->callBack = std::move(callback);
    bool horizontal = IsHorrizontal();
    if (!horizontal) effect->SetVertical();
    // Started last, once the effect knows its rocket, cell, callback and direction.
    effect->StartTriggerAllRockets();

    if (Field* field = Field::Instance) {
        int sum = 0;
        // A rocket at (3, 5) adds up row 5 when horizontal and column 3 when vertical.
        for (Item* item : horizontal ? field->GetRow(position.y) : field->GetColumn(position.x)) sum += item->score;
        if (LevelManager* level = LevelManager::Instance) level->ShowScorePop(sum, GetEntity().Position());
    }
    // The base gets an empty callback: the real one has been moved into the sweep, which reports
    // the end.
    BonusItem::AnimateBonus(position, {});
}

void Rocket::DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) {
    BonusItem::DoubleBonusStartAnimation(secondBonus, callback, time);
    Field* field = Field::Instance;
    if (!field) return;
    if (secondBonus->type == BonusItemTypes::Rocket)
        field->StartRoutine(AnimateRocketRocket(secondBonus, std::move(callback), time));
    else
        field->DestroyBombRocket(this, secondBonus, std::move(callback), time);
}

engine::Routine Rocket::AnimateRocketRocket(Item* secondBonus, std::function<void()> callback, float time) {
    return RocketRocketCor(this, secondBonus, std::move(callback), time);
}

// The pieces are held as PieceRef values in the coroutine's own frame, not through `this`, and are
// asked for again after the wait. Reference parameters could dangle across the co_await.
engine::Routine Rocket::RocketRocketCor(PieceRef first, PieceRef secondBonus, std::function<void()> callback,
                                        float time) {
    if (!first) {
        if (callback) callback();
        co_return;
    }
    // The pair's cell and meeting point are taken now: by the time the cross is launched both pieces are gone.
    glm::ivec2 cell = first->pos;
    glm::vec3 target = first->GetEntity().Position() + GetOffset(&first->GetEntity());
    if (Item* second = secondBonus.Get()) engine::Tween::Move(&second->GetEntity(), target, time);
    // The same time as the partner's flight, so the cross appears as the partner arrives.
    co_await engine::Seconds(time);

    engine::Entity* object = MakeEffect(kRocketRocketEffect, target);
    if (auto* effect = object ? object->GetComponent<BonusRocketEffectData>() : nullptr) {
        // The effect is given the pieces before they go back into the pool below.
        effect->SetBonusItems(first.Get(), secondBonus.Get());
        effect->SetPos(cell);
        effect->callBack = std::move(callback);
    } else if (callback) {
        engine::Log::Error("Rocket: no cross effect at {}", kRocketRocketEffect);
        callback();
    }
    if (Item* p = first.Get()) p->PutBackIntoPool(0);
    if (Item* q = secondBonus.Get()) q->PutBackIntoPool(0);
}

// Unrotated, the right axis is (1, 0, 0) and the product is 1; turned by -90 degrees it points
// down and the product is about 0.
bool Rocket::IsHorrizontal() const { return glm::dot(GetEntity().Right(), glm::vec3(1, 0, 0)) == 1.0f; }

void Rocket::SetHorizontal(bool horizontal) {
    GetEntity().SetLocalEulerAngles(glm::vec3(0, 0, horizontal ? 0.f : -90.f));
}

glm::vec3 Rocket::GetOffset(engine::Entity* bonus) {
    engine::Entity* child = bonus ? bonus->Child(0) : nullptr;
    // The test is on the local position but the result is a world difference, so it includes the
    // piece's rotation. An unscaled vertical piece whose child sits at (0.104, 0.107) locally
    // gives about (0.107, -0.104).
    if (!child || child->LocalPosition() == glm::vec3(0)) return glm::vec3(0);
    return child->Position() - bonus->Position();
}

TILVARO_DEFINE_TYPE(RocketPositionAdjust)
void RocketPositionAdjust::Describe(engine::TypeBuilder<RocketPositionAdjust>&) {}

void RocketPositionAdjust::Update() {
    engine::Entity* parent = GetEntity().Parent();
    if (!parent) return;
    // Brings the angle into 0 to 360, so that -90 reads as 270 and a full turn counts as 0.
    float angle = std::fmod(parent->LocalEulerAngles().z + 360.f, 360.f);
    if (angle == 0) {
        GetEntity().SetLocalPosition(glm::vec3(0));
    } else {
        GetEntity().SetLocalPosition(glm::vec3(0.104f, 0.107f, 0));
        GetEntity().SetLocalEulerAngles(glm::vec3(0, 180, 0));
    }
}
