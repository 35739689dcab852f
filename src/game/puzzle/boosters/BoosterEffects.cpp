// What an in-level booster does to the board once it is applied: one table of the seven kinds and one function that
// spends a booster and runs its effect. The hammer strikes its piece after its swing, the saw and the paint roller
// sweep a row or a column and hit each piece as they pass it, and the fan gives every coloured piece a new colour.
// The pre-level kinds have no effect here: the pregame popup queues them and the level places them.
//
// Every effect raises the level's pendingBoosterHits while its hits are still to come, so that the end test never
// judges a level that a booster is about to change. Pieces are held by PieceRef across every wait: a piece that has
// left the board meanwhile is skipped.
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/boosters/BoostButton.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

namespace {

enum class Act { None, Strike, Sweep, Recolour };

struct BoosterKind {
    BoostType type;
    Act act;
    const char* effect;          // effect template; made at the piece's position plus `from`
    const char* sound;           // played when the effect starts
    const char* hitSound;        // played when a strike lands
    glm::vec3 from{0};           // effect start, from the piece
    glm::vec3 to{0};             // sweep end, from the piece
    float turn = 0;              // effect's turn about the axis facing the viewer, degrees
    float seconds = 0;           // strike delay, sweep length, or how long the fan blocks its button
    bool linear = false;         // a sweep at constant speed (else the tweens' default easing)
    bool row = false;            // a sweep along the piece's row (else its column)
    bool aboveTutorial = false;  // drawn above the tutorial mask while a tutorial shows
};

// The paint roller runs from 8 units above the piece to 15 below at 15.5 units a second.
constexpr float kRollerSpeed = 15.5f;

const BoosterKind kKinds[] = {
    {BoostType::Rocket, Act::None, nullptr, nullptr, nullptr},
    {BoostType::Dynamite, Act::None, nullptr, nullptr, nullptr},
    {BoostType::ColorBomb, Act::None, nullptr, nullptr, nullptr},
    {BoostType::Hammer,
     Act::Strike,
     "Prefabs/booster_hammer_effect",
     nullptr,
     "hammer_hit",
     {1.5f, 0.5f, 0},
     {0, 0, 0},
     0,
     0.8f},
    {BoostType::Saw,
     Act::Sweep,
     "Prefabs/rocket_booster",
     nullptr,
     nullptr,
     {10, 0, 0},
     {-15, 0, 0},
     -90,
     1.2f,
     false,
     true},
    {BoostType::PaintRoller,
     Act::Sweep,
     "Prefabs/pot_booster",
     "paint_roller",
     nullptr,
     {0, 8, 0},
     {0, -15, 0},
     0,
     23 / kRollerSpeed,
     true,
     false,
     true},
    {BoostType::FanRandom, Act::Recolour, "Prefabs/fan_booster", "fan", nullptr, {0, 0, 0}, {0, 0, 0}, 0, 0.7f},
};

const BoosterKind* KindOf(BoostType type) {
    for (const BoosterKind& kind : kKinds)
        if (kind.type == type) return &kind;
    return nullptr;
}

void Play(const char* sound) {
    if (!sound) return;
    if (SoundBase* player = SoundBase::Instance.Get()) player->PlayOneShot(sound);
}

// The effect object, under the puzzle so that it ends with the level.
engine::Entity* MakeEffect(const BoosterKind& kind, glm::vec3 at, LevelManager* lm) {
    if (!kind.effect || !engine::Resources::Exists<engine::Template>(kind.effect)) return nullptr;
    engine::Entity* parent = lm ? lm->GetEntity().Parent() : nullptr;
    engine::Entity* effect =
        engine::Runtime::Current().Instantiate(*engine::Resources::Load<engine::Template>(kind.effect), parent, true);
    effect->SetPosition(at);
    effect->SetLocalEulerAngles({0, 0, kind.turn});
    if (kind.aboveTutorial && lm && lm->GetGameState() == GameState::Tutorial)
        for (auto* sprite : effect->GetComponentsInChildren<engine::SpriteRenderer>())
            sprite->SetSortingLayer("Popups");
    return effect;
}

void Destroy(const engine::Ref<engine::Entity>& effect) {
    if (effect) engine::Runtime::Current().Destroy(effect.Get());
}

void EndPendingHit() {
    if (LevelManager* lm = LevelManager::Instance.Get())
        lm->pendingBoosterHits = std::max(0, lm->pendingBoosterHits - 1);
}

std::vector<PieceRef> Distinct(const std::vector<Item*>& pieces) {
    std::vector<PieceRef> out;
    for (Item* piece : pieces) {
        PieceRef ref(piece);
        if (ref && std::find(out.begin(), out.end(), ref) == out.end()) out.push_back(ref);
    }
    return out;
}

void Strike(const BoosterKind& kind, Item* item, LevelManager* lm) {
    engine::Ref<engine::Entity> effect = MakeEffect(kind, item->GetEntity().Position() + kind.from, lm);
    PieceRef target(item);
    ++lm->pendingBoosterHits;
    const char* hitSound = kind.hitSound;
    lm->StartRoutine(BoostButton::WaitFor(kind.seconds, [target, effect, hitSound] {
        if (Item* piece = target.Get()) BoostButton::BoostAnimationFinished(BoostType::None, piece);
        Play(hitSound);
        Destroy(effect);
        EndPendingHit();
    }));
}

// The sweep: the effect moves across the line, and each piece of the line takes a hit as the effect passes its
// centre. The effect's own triggers (colliders narrower than a line) also hit what they touch, pieces falling into
// the line among them; a piece they have touched is not hit a second time by the same sweep.
void Sweep(const BoosterKind& kind, Item* item, LevelManager* lm) {
    const glm::vec3 at = item->GetEntity().Position();
    engine::Entity* made = MakeEffect(kind, at + kind.from, lm);
    engine::Ref<engine::Entity> effect = made;
    auto pending = std::make_shared<std::vector<PieceRef>>(
        Distinct(kind.row ? item->GetHorizontalLineList() : item->GetVerticalLineList()));
    const std::vector<PieceRef> copy = *pending;
    std::vector<engine::Ref<RocketTrigger>> triggers;
    if (made)
        for (RocketTrigger* trigger : made->GetComponentsInChildren<RocketTrigger>()) triggers.emplace_back(trigger);
    const glm::vec3 start = at + kind.from, end = at + kind.to;
    const glm::vec3 dir = glm::normalize(end - start);
    ++lm->pendingBoosterHits;
    auto touched = [triggers](const PieceRef& piece) {
        for (const auto& trigger : triggers)
            if (trigger)
                for (const PieceRef& hit : trigger->hitItems)
                    if (hit == piece) return true;
        return false;
    };
    auto step = [effect, pending, start, end, dir, touched](float t) {
        const glm::vec3 now = start + (end - start) * t;
        if (effect) effect->SetPosition(now);
        std::vector<PieceRef> passed;
        auto& list = *pending;
        for (auto it = list.begin(); it != list.end();) {
            Item* piece = it->Get();
            if (!piece) {
                it = list.erase(it);
            } else if (glm::dot(piece->GetEntity().Position() - now, dir) < 0) {
                passed.push_back(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
        for (const PieceRef& ref : passed)
            if (Item* piece = ref.Get(); piece && !touched(ref))
                BoostButton::BoostAnimationFinished(BoostType::None, piece);
    };
    auto finish = [effect, copy] {
        for (const PieceRef& ref : copy) {
            if (Item* piece = ref.Get()) {
                auto& list = piece->damagingBonusesThisTurn;
                list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<BonusItem>& b) { return !b; }),
                           list.end());
            }
        }
        Destroy(effect);
        EndPendingHit();
    };
    engine::Tween sweep = engine::Tween::Value(0, 1, kind.seconds, step, lm).OnComplete(finish);
    if (kind.linear) sweep.SetEase(engine::Ease::Linear);
    for (const auto& trigger : triggers)
        if (trigger) trigger->StartTrigger(nullptr);
}

void Recolour(const BoosterKind& kind, BoostButton* button, LevelManager* lm) {
    button->interactable = false;
    Field* field = Field::Instance.Get();
    std::vector<PieceRef> coloured;
    glm::vec3 low(1e9f), high(-1e9f);
    if (field) {
        for (const PieceRef& ref : Distinct(field->items)) {
            Item* piece = ref.Get();
            const glm::vec3 p = piece->GetEntity().Position();
            low = glm::min(low, p);
            high = glm::max(high, p);
            if (piece->GetEntity().Tag() == "Item" && !piece->colorComponent.empty()) coloured.push_back(ref);
        }
    }
    engine::Ref<engine::Entity> effect = coloured.empty() ? nullptr : MakeEffect(kind, (low + high) * 0.5f, lm);
    for (const PieceRef& ref : coloured) {
        ref->SqueezeAnimation(
            [ref] {
                if (Item* piece = ref.Get())
                    if (ColorComponent* colour = piece->colorComponent.front().Get()) colour->RandomizeColor({});
            },
            [ref] {
                if (!ref) return;
                if (LevelManager* level = LevelManager::Instance.Get()) level->FinishDestroy();
            },
            0.3f);
    }
    ++lm->pendingBoosterHits;
    engine::Ref<BoostButton> owner(button);
    lm->StartRoutine(BoostButton::WaitFor(kind.seconds, [owner, effect] {
        if (owner) owner->interactable = true;
        Destroy(effect);
        EndPendingHit();
    }));
    Play(kind.sound);
}

}  // namespace

void BoostButton::ProceedBoost(BoostButton* button, Item* item) {
    if (!button) return;
    button->selected = false;
    if (button->boostType == BoostType::Hammer && item && !item->explodable) {
        button->Unselect();
        return;
    }
    if (!button->interactable) return;
    GameManager* gm = GameManager::Instance.Get();
    if (button->infinity) {
        button->infinity = false;
    } else {
        // The record may have changed since the button last read it (a purchase, another screen): spend from it.
        const int held = gm ? gm->GetBoosterCount(button->boostType) : button->count;
        button->count = std::max(0, held - 1);
        if (gm) gm->SetBooster(button->boostType, button->count);
    }
    button->UpdateState();

    LevelManager* lm = LevelManager::Instance.Get();
    const BoosterKind* kind = KindOf(button->boostType);
    if (lm && kind) {
        switch (kind->act) {
            case Act::Strike:
                if (item) Strike(*kind, item, lm);
                break;
            case Act::Sweep:
                if (item) {
                    Play(kind->sound);
                    Sweep(*kind, item, lm);
                }
                break;
            case Act::Recolour: Recolour(*kind, button, lm); break;
            case Act::None: break;
        }
    }
    for (BoostButton* other : engine::Runtime::Current().FindObjectsOfType<BoostButton>()) {
        if (other->selected) {
            other->Unselect();
            break;
        }
    }
}

void BoostButton::BoostAnimationFinished(BoostType boostType, Item* item) {
    if (boostType != BoostType::None || !item) return;
    LevelManager* lm = LevelManager::Instance.Get();
    if (OverlapItem* over = item->overlapItem(); over && over != item) {
        if (lm) ++lm->moveCounter;
        over->DestroyItemStart(false, 0, false, "", false);
        return;
    }
    if (item->maxOneDamage) {
        item->DestroyObstacle(nullptr);
        return;
    }
    if (lm) ++lm->moveCounter;
    if (item->explodable)
        item->DestroyItemStart();
    else
        item->DestroyObstacles(item);
}
