/*
 * Runs a goal widget from setup to completion. SetTargetBind stores the group and its starting
 * count; while the widget is enabled, OnCheck hears of finished pieces, and a match claims the
 * piece and sends a copy flying through AnimateSprite. A collected piece changes the count when
 * its copy lands and Arrive runs, so during the flight the count still includes it. Arrive redraws
 * through UpdateTarget, which also keeps done, before it asks the level controller to test moves
 * and goals.
 */
#include "game/puzzle/goals/TargetObject.h"

#include "engine/anim/Tween.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/goals/GoalSpace.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/Icon.h"
#include "game/puzzle/pieces/Item.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/PieceParts.h"
#include "game/puzzle/pieces/obstacles/MultiHitTile.h"
#include "game/puzzle/pieces/obstacles/SpecialPieces.h"

#include <algorithm>
#include <cmath>

namespace {

// The copy turns a little as it flies: toward -1000 degrees by the shortest way (+80), over twice the flight, so
// it is cut off on the way.
constexpr float kSpinDegrees = 80;
constexpr int kCopyOrder = 10;
// One above kCopyOrder, so the icon draws in front of the piece it belongs to within the same
// layer.
constexpr int kIconOrder = 11;
constexpr const char* kCopyLayer = "UI";
constexpr const char* kCopyName = "target_sprite";
// The widget's picture bounces when a copy lands on it.
const glm::vec3 kArrivalPunch{0.22f, 0.22f, 0};
constexpr float kArrivalPunchSeconds = 0.25f;
constexpr float kSmallestScale = 0.05f;

// A null picture matches nothing, even if the list holds a null entry, so an empty renderer does
// not count toward a goal.
bool Contains(const std::vector<const engine::Sprite*>& sprites, const engine::Sprite* sprite) {
    return sprite && std::find(sprites.begin(), sprites.end(), sprite) != sprites.end();
}

// Moves an add-moves piece grants when its copy arrives.
int MovesGranted(const Item* item) {
    const auto* can = dynamic_cast<const AddMovesItem*>(item);
    return can ? can->IncreaseMove : 0;
}

// Board counts take these first and turn to overlap items only when no piece matched.
bool IsPiece(const Item* item) { return !dynamic_cast<const OverlapItem*>(item); }

}  // namespace

TILVARO_DEFINE_TYPE(TargetObject)
void TargetObject::Describe(engine::TypeBuilder<TargetObject>& t) {
    t.Field("countUI", &TargetObject::countUI)
        .Field("count", &TargetObject::count)
        .Field("check", &TargetObject::check)
        .Field("cross", &TargetObject::cross)
        .Field("spriteTaraget", &TargetObject::spriteTaraget)
        .Field("textureTaraget", &TargetObject::textureTaraget)
        .Field("imageDisplay", &TargetObject::imageDisplay)
        .Field("updatable", &TargetObject::updatable)
        .Field("isCrossNeed", &TargetObject::isCrossNeed)
        .Field("isFakeTarget", &TargetObject::isFakeTarget);
    t.Operation("UpdateTargetFromField", &TargetObject::UpdateTargetFromField);
}

TILVARO_DEFINE_TYPE(TargetObjectFail)
void TargetObjectFail::Describe(engine::TypeBuilder<TargetObjectFail>&) {}

// The flag keeps the handler registered once; a second registration would make one finished piece
// count twice.
void TargetObject::OnEnable() {
    if (subscribed_) return;
    LevelManager::OnDestroySprite.Add(this, &TargetObject::OnCheck);
    subscribed_ = true;
}

void TargetObject::OnDisable() {
    if (!subscribed_) return;
    LevelManager::OnDestroySprite.Remove(this, &TargetObject::OnCheck);
    subscribed_ = false;
}

// The fake group has no prefab and no countFromField, so it matches by picture and counts down by
// 1. OnCheck has to call this before PrefabMatches, which reads targetBind directly.
TargetSprite& TargetObject::TargetBind() {
    if (isFakeTarget) {
        TargetSprite fake;
        fake.count = kFakeCount;
        fake.sprites = {spriteTaraget};
        fake.spritesDisplay = {spriteTaraget};
        targetBind = std::move(fake);
    }
    return targetBind;
}

void TargetObject::SetTargetBind(const TargetSprite& group) {
    // Stored before any recount, because CountFromField takes the prefab name from targetBind and
    // not from its argument.
    targetBind = group;
    count = group.count;
    UpdateTarget(true);
    if (group.countFromField && updatable) {
        count = CountFromField(group.sprites);
        UpdateTarget(true);
    }
    UpdateTarget(true);
    // Hidden last, since UpdateTarget shows the mark for a count of 0; done keeps the value
    // UpdateTarget gave it.
    if (check) check->SetActive(false);
}

void TargetObject::SetDisplayImage(const engine::Sprite* sprite, const engine::Sprite* spriteDisplay) {
    spriteTaraget = sprite;
    if (imageDisplay) imageDisplay->sprite = spriteDisplay ? spriteDisplay : sprite;
}

// done works as a latch for the sound: going from 1 to 0 plays it, another call at 0 is silent,
// and a recount to 2 clears done so that the next 0 plays it again. A silent call at 0 sets the
// latch too. Without a countUI text nothing is updated, done included.
void TargetObject::UpdateTarget(bool isPlaySound) {
    engine::Text* text = countUI.Get();
    if (!text) return;
    text->SetText(std::to_string(count));
    if (count <= 0) {
        if (check) check->SetActive(true);
        if (cross) cross->SetActive(false);
        text->GetEntity().SetActive(false);
        if (!done) {
            done = true;
            if (isPlaySound) {
                if (SoundBase* sound = SoundBase::Instance) sound->PlayOneShot(kCompleteSound);
            }
        }
    } else if (isCrossNeed) {
        if (cross) cross->SetActive(true);
        text->GetEntity().SetActive(false);
        done = false;
    } else {
        if (check) check->SetActive(false);
        if (cross) cross->SetActive(false);
        text->GetEntity().SetActive(true);
        done = false;
    }
}

void TargetObject::SetCount(int value, bool isPlaySound) {
    count = value;
    UpdateTarget(isPlaySound);
}

void TargetObject::UpdateTargetFromField() {
    if (!targetBind.countFromField || !updatable) return;
    count = CountFromField(targetBind.sprites);
    UpdateTarget(true);
}

// The pictures passed in matter only when the group has no prefab name; otherwise names decide. In
// both cases overlap items are a fallback, counted only if the ordinary pieces gave 0.
int TargetObject::CountFromField(const std::vector<const engine::Sprite*>& targetBindSprites) const {
    std::vector<Item*> pieces = GetEntity().GetRuntime().FindObjectsOfType<Item>();
    int found = 0;
    if (targetBind.prefab.empty()) {
        for (Item* piece : pieces) {
            if (!IsPiece(piece)) continue;
            for (const auto& renderer : piece->sr) {
                // Adds one per matching renderer, so a piece with two matching renderers adds 2.
                if (renderer && Contains(targetBindSprites, renderer->sprite)) ++found;
            }
        }
        if (found > 0) return found;
        for (Item* piece : pieces) {
            if (!IsPiece(piece) && Contains(targetBindSprites, piece->FirstSprite())) ++found;
        }
        return found;
    }
    // The comparison is added as 0 or 1.
    for (Item* piece : pieces) found += IsPiece(piece) && piece->GetEntity().Name() == targetBind.prefab;
    if (found > 0) return found;
    for (Item* piece : pieces) found += !IsPiece(piece) && piece->GetEntity().Name() == targetBind.prefab;
    return found;
}

// Unlike the overload above, this counts an item at most once, by name or by picture, and takes
// overlap items together with the others.
int TargetObject::CountFromField(const engine::Sprite* sprite) const {
    int found = 0;
    for (Item* piece : GetEntity().GetRuntime().FindObjectsOfType<Item>()) {
        bool named = !targetBind.prefab.empty() && piece->GetEntity().Name() == targetBind.prefab;
        bool shows = std::any_of(piece->sr.begin(), piece->sr.end(),
                                 [&](const auto& renderer) { return renderer && renderer->sprite == sprite; });
        found += named || shows;
    }
    return found;
}

// The editor icon is a second chance for a piece with another name, but only in a group that has a
// prefab name.
bool TargetObject::PrefabMatches(const Item* item) const {
    if (!item || targetBind.prefab.empty()) return false;
    if (item->GetEntity().Name() == targetBind.prefab) return true;
    auto* editorIcon = item->GetComponent<IconEditor>();
    return textureTaraget && editorIcon && !editorIcon->icon.empty() && editorIcon->icon[0] == textureTaraget;
}

void TargetObject::OnCheck(const engine::Sprite* spr, glm::vec2 pos, Item* item, std::function<void(bool)> action) {
    const TargetSprite& group = TargetBind();
    bool byPrefab = PrefabMatches(item);
    // A piece matched by name may show some other picture, so the goal's own picture stands in for
    // it in the tests and the flight below.
    if (byPrefab) spr = spriteTaraget;
    if (!byPrefab && !Contains(group.sprites, spr)) return;
    bool fakeKeepsCounting = isFakeTarget && !group.sprites.empty() && spr == group.sprites[0];
    bool tileCollected = item && item->destroyed && dynamic_cast<const MultiHitTile*>(item);
    // Because count drops on landing, two matching pieces finished within one flight both pass
    // here with 1 left; a group that counts down then ends at -1, which UpdateTarget treats as
    // met.
    if ((tileCollected || count <= 0) && !fakeKeepsCounting) return;
    // A piece that two widgets collect (its goal and the fake one at the moves counter) grants its moves once.
    const bool firstClaim = item && !item->destroyed;
    // Has to follow the reads of destroyed above: set earlier, it would make firstClaim false and
    // tileCollected true for a fresh tile.
    if (item) item->destroyed = true;

    const engine::Sprite* picture =
        !group.spritesDisplay.empty() && group.spritesDisplay[0] ? group.spritesDisplay[0] : spr;
    // Everything the landing needs from the piece is copied now, so Arrive does not touch an item
    // that may be gone by then.
    Arrival arrival{firstClaim ? MovesGranted(item) : 0, item ? item->targetAnimationFinishName : std::string(),
                    std::move(action)};
    // The widget can be destroyed during the flight; the landing then changes no count and runs no
    // action.
    engine::Ref<TargetObject> self(this);
    AnimateSprite(picture, pos, kFlightSeconds, item, BoardPointOf(GetEntity()), {}, [self, arrival] {
        if (TargetObject* widget = self.Get()) widget->Arrive(arrival);
    });
}

void TargetObject::Arrive(const Arrival& arrival) {
    // A board-counted group recounts on landing instead of subtracting, so pieces added or removed
    // in the meantime are included.
    if (targetBind.countFromField)
        count = CountFromField(targetBind.sprites);
    else
        count -= 1;
    // Brings done and the display up to date before CheckMovesAndTargets runs.
    UpdateTarget(true);
    if (imageDisplay) {
        engine::Entity* picture = &imageDisplay->GetEntity();
        // Ends a bounce still in progress, so copies landing less than 0.25 s apart do not run two
        // scale tweens on one picture.
        engine::Tween::KillTweensOf(picture, true);
        engine::Tween::PunchScale(picture, kArrivalPunch, kArrivalPunchSeconds);
    }
    LevelManager* level = LevelManager::Instance;
    if (level) level->CheckMovesAndTargets();
    if (arrival.movesGranted > 0 && level) {
        level->moveCounter += arrival.movesGranted;
        if (GUICounter* moves = level->moves.Get()) moves->IncrementValue(arrival.movesGranted);
        if (SoundBase* sound = SoundBase::Instance) sound->PlayOneShot(arrival.sound);
    }
    if (arrival.action) arrival.action(false);
}

// Returns the new entity and hands its renderer back through s. The tag is set here, so an icon
// copy carries it as well as the piece copy.
engine::Entity* TargetObject::CreateSprite(const engine::Sprite* spr, glm::vec2 pos, engine::SpriteRenderer*& s,
                                           int order) {
    engine::Runtime& runtime = GetEntity().GetRuntime();
    engine::Entity* copy = runtime.CreateEntity(kCopyName, PuzzleRoot());
    copy->SetTag(kFlyingTag);
    copy->SetPosition({pos.x, pos.y, 0});
    s = copy->AddComponent<engine::SpriteRenderer>();
    s->sprite = spr;
    s->SetSortingLayer(kCopyLayer);
    s->SetSortingOrder(order);
    return copy;
}

// item may be null: the copy then keeps its initial scale and gets no icon. The piece itself is
// only marked with fallAnimated; what moves is the copy.
void TargetObject::AnimateSprite(const engine::Sprite* spr, glm::vec2 pos, float time, Item* item,
                                 glm::vec3 targetPosition, glm::vec3, std::function<void()> callback) {
    engine::SpriteRenderer* renderer = nullptr;
    engine::Entity* copy = CreateSprite(spr, pos, renderer, kCopyOrder);
    if (item) {
        item->fallAnimated = true;
        // The copy is as large as the piece looks on the board (unless the piece has shrunk away already).
        if (!item->sr.empty() && item->sr[0]) {
            glm::vec3 scale = item->sr[0]->GetEntity().LossyScale();
            if (std::min(std::abs(scale.x), std::abs(scale.y)) > kSmallestScale) copy->SetLocalScale(scale);
        }
        auto* icon = item->GetEntity().GetComponentInChildren<Icon>(false);
        engine::SpriteRenderer* iconRenderer = icon ? icon->spriteRenderer.Get() : nullptr;
        if (iconRenderer && iconRenderer->sprite && iconRenderer->GetEntity().ActiveInHierarchy()) {
            engine::SpriteRenderer* iconCopy = nullptr;
            engine::Entity* child = CreateSprite(iconRenderer->sprite, pos, iconCopy, kIconOrder);
            child->SetParent(copy);
            child->SetLocalPosition({0, 0, 0});
            // Dividing by the copy's scale cancels what the parent multiplies in: an icon seen at
            // 0.6 under a copy at 1.2 gets 0.5, and 1.2 * 0.5 is 0.6 again. The kSmallestScale
            // test above keeps the divisor's x and y away from 0.
            child->SetLocalScale(iconRenderer->GetEntity().LossyScale() / copy->LocalScale());
        }
    }
    engine::Ref<engine::Entity> flying(copy);
    engine::Tween::Move(copy, targetPosition, time)
        .SetEase(engine::Ease::InQuart)
        .OnComplete([flying, callback = std::move(callback)] {
            // The callback runs first, so the tagged copy still exists while Arrive does its work.
            if (callback) callback();
            if (engine::Entity* done = flying.Get()) done->GetRuntime().Destroy(done);
        });
    engine::Tween::RotateLocal(copy, {0, 0, kSpinDegrees}, 2 * time);
}

// count starts at 0 unless the template sets it, so a widget that updates before SetTargetBind has
// filled it hides itself at once.
void TargetObjectFail::Update() {
    if (count <= 0) GetEntity().SetActive(false);
}
