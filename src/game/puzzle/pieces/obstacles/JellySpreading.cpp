#include "game/puzzle/pieces/obstacles/JellySpreading.h"

#include "engine/anim/Tween.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "game/framework/LinqUtils.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"

#include <algorithm>

namespace {

constexpr const char* kSpreadSound = "oil_spread";

// A piece that a goal still asks for: its first picture is among the goal's pictures, or it is the goal's
// template piece.
bool IsGoalPiece(const Item* piece) {
    LevelManager* level = LevelManager::Instance.Get();
    if (!piece || !level) return false;
    const engine::Sprite* first = piece->FirstSprite();
    for (const auto& target : level->targetObjects) {
        TargetObject* widget = target.Get();
        if (!widget) continue;
        const TargetSprite& group = widget->TargetBind();
        if (widget->count <= 0) continue;
        if (first && std::find(group.sprites.begin(), group.sprites.end(), first) != group.sprites.end()) return true;
        if (!group.prefab.empty() && piece->GetEntity().Name() == group.prefab) return true;
    }
    return false;
}

}  // namespace

TILVARO_DEFINE_TYPE(JellySpreading)
void JellySpreading::Describe(engine::TypeBuilder<JellySpreading>&) {}

void JellySpreading::OnEnable() {
    if (!subscribedMoves_) {
        LevelManager::OnAfterMove.Add(this, &JellySpreading::OnAfterMove);
        LevelManager::OnStartMove.Add(this, &JellySpreading::OnStartMove);
        subscribedMoves_ = true;
    }
    OverlapItem::OnEnable();
    // The spreading plays its own sound; a jelly coming onto the board is silent.
    appearSoundName.clear();
}

void JellySpreading::OnDisable() {
    if (subscribedMoves_) {
        LevelManager::OnAfterMove.Remove(this, &JellySpreading::OnAfterMove);
        LevelManager::OnStartMove.Remove(this, &JellySpreading::OnStartMove);
        subscribedMoves_ = false;
    }
    // Gone by any way (a blast may finish it outright): the piece under it is not left frozen.
    ReleasePiece();
    OverlapItem::OnDisable();
}

void JellySpreading::OnCreate() {
    Item* under = ItemUnder();
    if (!under) return;
    saveNonColoredObstacle = under->nonColoredObstacle;
    saveMatchable = under->matchable;
    under->nonColoredObstacle = true;
    under->matchable = false;
    frozen_ = PieceRef(under);
}

void JellySpreading::ReleasePiece() {
    Item* under = frozen_.Get();
    frozen_ = {};
    if (!under || !under->nonColoredObstacle) return;
    under->nonColoredObstacle = saveNonColoredObstacle;
    under->matchable = saveMatchable;
}

void JellySpreading::OnStartMove() {
    jellyDestroyed = false;
    jellySpreaded = false;
}

void JellySpreading::DestroyItemStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                                      bool destroyAround) {
    if (!GetEntity().ActiveInHierarchy()) return;
    jellyDestroyed = true;
    OverlapItem::DestroyItemStart(noScore, delay, noEffect, effectName, destroyAround);
}

void JellySpreading::DestroyObstacle(Item* item) {
    if (!GetEntity().ActiveInHierarchy()) return;
    OverlapItem::DestroyObstacle(item);
    // The hit that counts as this move's jelly hit; a jelly that has left the board (and let its piece go on the
    // way) hits nothing.
    if (GetEntity().ActiveInHierarchy())
        DestroyItemStart();
    else
        jellyDestroyed = true;
}

void JellySpreading::OnAfterMove() {
    if (!GetEntity().ActiveInHierarchy() || jellyDestroyed || jellySpreaded) return;
    jellySpreaded = true;
    Field* field = Field::Instance.Get();
    LevelManager* level = LevelManager::Instance.Get();
    if (!field || !level) return;

    std::vector<JellySpreading*> jellies;
    for (OverlapItem* over : field->overlapItems) {
        auto* jelly = dynamic_cast<JellySpreading*>(over);
        if (jelly && jelly->GetEntity().ActiveInHierarchy()) jellies.push_back(jelly);
    }
    auto nearGoal = [field](const JellySpreading* jelly) {
        for (glm::ivec2 d : Field::around)
            if (IsGoalPiece(field->GetItem(jelly->pos + d))) return true;
        return false;
    };
    // Away from goal pieces first, then the lowest rows first.
    std::stable_sort(jellies.begin(), jellies.end(), [&](const JellySpreading* a, const JellySpreading* b) {
        const bool ga = nearGoal(a), gb = nearGoal(b);
        if (ga != gb) return !ga;
        return a->pos.y > b->pos.y;
    });
    for (JellySpreading* jelly : jellies) {
        std::vector<Item*> neighbours;
        for (glm::ivec2 d : Field::around) {
            Item* next = field->GetItem(jelly->pos + d);
            if (next && !field->GetOverlap(next->pos.x, next->pos.y)) neighbours.push_back(next);
        }
        std::vector<Item*> shuffled;
        for (Item* next : LinqUtils::Randomize(neighbours)) shuffled.push_back(next);
        std::stable_partition(shuffled.begin(), shuffled.end(), [](const Item* next) { return !IsGoalPiece(next); });
        auto target = std::find_if(shuffled.begin(), shuffled.end(), [](const Item* next) { return next->simpleItem; });
        if (target == shuffled.end()) continue;
        Item* piece = *target;
        OverlapItem* grown = field->CreateOverlapItem(piece, jelly->GetEntity().Name(), 0);
        if (grown) {
            // On its cell's rest position: the piece under it may still be falling into it.
            if (Square* cell = field->GetSquare(piece->pos))
                grown->GetEntity().SetPosition(glm::vec3(cell->GetWorldPosition(piece), 0));
            engine::Entity& object = grown->GetEntity();
            object.SetLocalScale(glm::vec3(0));
            // It grows to its template's size, which it shares with this jelly.
            engine::Tween::Scale(&object, templateScale_, kGrowSeconds).SetOwner(grown);
            if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayOneShot(kSpreadSound);
        }
        level->UpdateTargets();
        return;
    }
}
