/*
 * Blasts the cells around a bomb, or plays and resolves the blast of a bomb joined with a second
 * bonus. A lone bomb goes through ActivateBonus. A pair goes through DoubleBonusStartAnimation:
 * two Dynamite pieces are drawn together, then a DoubleBombEffect carries the cell and the
 * callback until its ActivateDoubleBonus fires the blast, while other partners go to the board's
 * DestroyBombRocket.
 */
#include "game/puzzle/pieces/bonus/Bomb.h"

#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelManager.h"

#include <utility>

TILVARO_DEFINE_TYPE(Bomb)
void Bomb::Describe(engine::TypeBuilder<Bomb>&) {}

namespace {
constexpr const char* kBombBombEffect = "DoubleBonusPrefabs/BombBomb";
}

void Bomb::ActivateBonus(bool byTouch, std::function<void()> callback) {
    if (activated) return;
    BonusItem::ActivateBonus(byTouch, callback);
    if (doubleBonus) return;
    // Advanced before the blast, because a piece takes one hit per value of the move counter:
    // those already hit in this move can then be hit again.
    if (LevelManager* level = LevelManager::Instance) ++level->moveCounter;
    if (Field* field = Field::Instance) field->DestroyAround(this);
    if (callback) callback();
}

void Bomb::DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) {
    BonusItem::DoubleBonusStartAnimation(secondBonus, callback, time);
    Field* field = Field::Instance;
    if (!field) return;
    // The routine is started on the field, not on this bomb, since the bomb goes back to the pool
    // while the routine is still running.
    if (secondBonus->type == BonusItemTypes::Dynamite)
        field->StartRoutine(AnimateBombBomb(secondBonus, std::move(callback), time));
    else
        field->DestroyBombRocket(this, secondBonus, std::move(callback), time);
}

engine::Routine Bomb::AnimateBombBomb(Item* secondBonus, std::function<void()> callback, float time) {
    return BombBombCor(this, secondBonus, std::move(callback), time);
}

// Both pieces are held as PieceRef across the wait, so one that has left the board meanwhile reads
// as empty instead of as its next use.
engine::Routine Bomb::BombBombCor(PieceRef first, PieceRef secondBonus, std::function<void()> callback, float time) {
    if (!first) {
        if (callback) callback();
        co_return;
    }
    // The pair's cell is taken now: the blast comes after both pieces have gone back to the pool.
    glm::ivec2 cell = first->pos;
    glm::vec3 target = first->GetEntity().Position();
    if (Item* second = secondBonus.Get()) engine::Tween::Move(&second->GetEntity(), target, time);
    co_await engine::Seconds(time);

    auto* source = engine::Resources::Load<engine::Template>(kBombBombEffect);
    Field* field = Field::Instance;
    engine::Entity* object =
        source && field ? engine::Runtime::Current().Instantiate(*source, &field->GetEntity()) : nullptr;
    // From here the effect owns the callback and the blast; the other branch does both at once and
    // clears doubleBonusAnimating itself.
    if (auto* effect = object ? object->GetComponent<DoubleBombEffect>() : nullptr) {
        object->SetPosition(target);
        effect->pos = cell;
        effect->first = first;
        effect->second = secondBonus;
        effect->callBack = std::move(callback);
    } else {
        // Without its effect the pair still blasts, or the move that started it would wait for ever.
        engine::Log::Error("Dynamite: no pair effect at {}", kBombBombEffect);
        if (object) engine::Runtime::Current().Destroy(object);
        if (field) field->DestroyBombBomb(cell, first.Get(), secondBonus.Get(), std::move(callback), 4);
        doubleBonusAnimating = false;
    }
    if (Item* p = first.Get()) p->PutBackIntoPool(0);
    if (Item* q = secondBonus.Get()) q->PutBackIntoPool(0);
}

TILVARO_DEFINE_TYPE(DoubleBombEffect)
void DoubleBombEffect::Describe(engine::TypeBuilder<DoubleBombEffect>& t) {
    t.Operation("ActivateDoubleBonus", &DoubleBombEffect::ActivateDoubleBonus);
}

void DoubleBombEffect::ActivateDoubleBonus() {
    // Emptying callBack before the blast keeps OnDestroy from reporting the same pair a second
    // time. The two pieces have usually left the board by now and read as null, so pos tells where
    // to blast.
    auto callback = std::exchange(callBack, {});
    if (Field* field = Field::Instance) field->DestroyBombBomb(pos, first.Get(), second.Get(), std::move(callback), 4);
    BonusItem::doubleBonusAnimating = false;
}

void DoubleBombEffect::OnDestroy() {
    // Gone before its blast (the puzzle ending): the pair's end is still reported.
    if (auto callback = std::exchange(callBack, {})) callback();
}
