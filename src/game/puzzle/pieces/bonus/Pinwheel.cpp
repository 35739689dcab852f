/*
 * Runs the colour bomb's strikes as routines on the board, alone or with a partner. A lone
 * activation goes straight to ActivationEffect, while a pair first meets in DoubleCor;
 * ActivationEffect then picks the strike by colour or the strike of the whole board. The routines
 * hold their pieces by PieceRef and ask again after a wait, since a piece can leave the board
 * meanwhile. What a strike needs from the bomb itself, such as its origin and bolt template, is
 * copied before the wind-up.
 */
#include "game/puzzle/pieces/bonus/Pinwheel.h"

#include "engine/anim/Tween.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/PieceParts.h"
#include "game/puzzle/pieces/bonus/Lightning.h"

#include <glm/gtc/quaternion.hpp>

TILVARO_DEFINE_TYPE(Pinwheel)
void Pinwheel::Describe(engine::TypeBuilder<Pinwheel>& t) {
    t.Field("rotateSpeed", &Pinwheel::rotateSpeed)
        .Field("LightningPrefab", &Pinwheel::LightningPrefab)
        .Field("colorComponents", &Pinwheel::colorComponents);
}

namespace {

constexpr const char* kSmash = "color_bomb_smash";
constexpr const char* kFirework = "firework";

void PlaySound(const char* name) {
    if (SoundBase* sound = SoundBase::Instance) sound->PlayOneShot(name);
}

// A bolt that outlives the bomb that threw it: it lives under the board and ends itself.
void Bolt(const engine::Template* prefab, glm::vec3 from, glm::vec3 to) {
    Field* field = Field::Instance;
    if (!prefab || !field) return;
    engine::Entity* object = engine::Runtime::Current().Instantiate(*prefab, &field->GetEntity());
    object->SetPosition(glm::vec3(0));
    if (auto* lightning = object->GetComponent<Lightning>()) lightning->SetLight(from, to);
}

void Firework(glm::vec3 at) {
    ObjectPooler* pool = ObjectPooler::Instance;
    if (engine::Entity* firework = pool ? pool->GetPooledObject(kFirework, nullptr, true, false) : nullptr)
        firework->SetPosition(glm::vec3(at.x, at.y, 0));
}

glm::vec3 Flat(glm::vec3 p) { return {p.x, p.y, 0}; }

}  // namespace

// The speed has to be saved before a strike changes it, because OnEnable restores it from here.
void Pinwheel::Awake() {
    saveRotateSpeed = rotateSpeed;
    childTransform = GetEntity().Find("Sprites");
    BonusItem::Awake();
}

// A piece from the pool may have been through WindUp, which leaves it spinning backwards, and its
// picture stands at whatever angle it had reached.
void Pinwheel::OnEnable() {
    rotateSpeed = saveRotateSpeed;
    if (childTransform) childTransform->SetLocalRotation(glm::quat(1, 0, 0, 0));
    BonusItem::OnEnable();
}

// The step is per frame and not scaled by time: at speed 1, sixty updates turn the picture by 60
// degrees.
void Pinwheel::Update() {
    if (!childTransform) return;
    childTransform->SetLocalRotation(childTransform->LocalRotation() *
                                     glm::angleAxis(glm::radians(rotateSpeed), glm::vec3(0, 0, 1)));
}

// The base gets a copy of the callback, as the strike below still needs it. In a pair the strike
// comes from DoubleBonusStartAnimation instead, so this stops after the base's part. `activated`
// keeps a second hit from starting a second strike.
void Pinwheel::ActivateBonus(bool byTouch, std::function<void()> callback) {
    if (activated) return;
    BonusItem::ActivateBonus(byTouch, callback);
    if (doubleBonus || !GetEntity().ActiveInHierarchy()) return;
    if (LevelManager* level = LevelManager::Instance) ++level->moveCounter;
    if (Field* field = Field::Instance) field->StartRoutine(ActivationEffect(std::move(callback), nullptr));
}

void Pinwheel::DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) {
    BonusItem::DoubleBonusStartAnimation(secondBonus, callback, time);
    if (Field* field = Field::Instance) field->StartRoutine(AnimateDouble(secondBonus, time, std::move(callback)));
}

// The raw pointers become PieceRefs in this call, so the routine can notice when a piece has gone.
engine::Routine Pinwheel::AnimateDouble(Item* secondBonus, float time, std::function<void()> callback) {
    return DoubleCor(this, secondBonus, time, std::move(callback));
}

// No second piece means a lone strike, another colour bomb means the whole board, and a different
// bonus means a strike by colour that converts.
engine::Routine Pinwheel::ActivationEffect(std::function<void()> callback, Item* secondBonus) {
    if (secondBonus && secondBonus->bonus && secondBonus->bonus->type == BonusItemTypes::ColorBomb)
        return StrikeBoardCor(this, std::move(callback), secondBonus);
    return StrikeCor(this, std::move(callback), secondBonus);
}

void Pinwheel::ExplosionEffect() { Firework(GetEntity().Position()); }

void Pinwheel::CreateLightning(glm::vec3 pos1, glm::vec3 pos2) { Bolt(LightningPrefab, pos1, pos2); }

// The changed speed lasts until OnEnable restores it when the piece is used again.
void Pinwheel::WindUp() {
    PlaySound(kSmash);
    if (sortingGroup) sortingGroup->sortingOrder = 1000;
    SetLayer(1, "UI");
    rotateSpeed = -1;
    falling = true;  // treated as moving until it is finished
    if (childTransform) engine::Tween::Scale(childTransform.Get(), 1.2f, kWindUp);
}

// The early exits still call the callback, so that whoever waits for the pair is not left hanging.
engine::Routine Pinwheel::DoubleCor(PieceRef bomb, PieceRef secondBonus, float time, std::function<void()> callback) {
    Item* p = bomb.Get();
    Item* q = secondBonus.Get();
    if (!p || !q) {
        if (callback) callback();
        co_return;
    }
    // The pair's own sound; the strike then adds its own.
    switch (q->bonus ? q->bonus->type : BonusItemTypes::ColorBomb) {
        case BonusItemTypes::Rocket: PlaySound("combo_color_bomb_rocket"); break;
        case BonusItemTypes::Dynamite: PlaySound("combo_color_bomb_dynamite"); break;
        default: PlaySound("combo_color_bomb_color_bomb"); break;
    }
    q->SetLayer(99, "Default");
    p->SetLayer(200, "Default");
    // Both pieces head for the midpoint: from x = 2 and x = 4 they meet at 3.
    glm::vec3 middle = (p->GetEntity().Position() + q->GetEntity().Position()) * 0.5f;
    engine::Tween::Move(&p->GetEntity(), middle, time);
    engine::Tween::Move(&q->GetEntity(), middle, time);
    co_await engine::Seconds(time);
    // Fetched again, since either piece may have gone during the flight. Without the bomb there is
    // no strike; without the partner ActivationEffect gets null and the bomb strikes alone.
    auto* pinwheel = dynamic_cast<Pinwheel*>(bomb.Get());
    Field* field = Field::Instance;
    if (!pinwheel || !field) {
        if (callback) callback();
        co_return;
    }
    field->StartRoutine(pinwheel->ActivationEffect(std::move(callback), secondBonus.Get()));
}

// Strikes one piece at a time, so the length depends on the board: 12 pieces take 1 second of
// wind-up, 12 * 0.1 of bolts and 0.2 of pause, 2.4 seconds in all.
engine::Routine Pinwheel::StrikeCor(PieceRef bomb, std::function<void()> callback, PieceRef secondBonus) {
    auto* self = dynamic_cast<Pinwheel*>(bomb.Get());
    if (!self) {
        if (callback) callback();
        co_return;
    }
    self->WindUp();
    // Copied now because the bomb may be gone after the wait; `self` is not used past it.
    const int color = self->Color();
    const glm::vec3 origin = Flat(self->GetEntity().Position());
    const engine::Template* prefab = self->LightningPrefab;
    // With a rocket or a dynamite beside it, every struck piece first turns into that kind.
    std::string convertTo;
    // The partner's object name serves as the type name for SetType; left empty, it means no
    // conversion.
    if (Item* second = secondBonus.Get(); second && second->bonus) convertTo = second->GetEntity().Name();
    int sc = 0;
    std::vector<PieceRef> converted;
    co_await engine::Seconds(kWindUp);

    int n = 0;
    Field* field = Field::Instance;
    // The grid is read as the strike goes: a piece of the colour that arrives in a cell not yet passed is struck.
    for (size_t i = 0; field && i < field->items.size(); ++i) {
        Item* candidate = field->items[i];
        if (!candidate || !candidate->simpleItem || !candidate->matchable || candidate->Color() != color) continue;
        // Other colour bombs of the same colour are spared, so one strike does not set off the
        // next.
        if (candidate->bonus && candidate->bonus->type == BonusItemTypes::ColorBomb) continue;
        if (candidate->explodable) {
            if (BonusItem::IsSpent(candidate)) continue;
            PieceRef target(candidate);
            Bolt(prefab, origin, Flat(candidate->GetEntity().Position()));
            PlaySound(kSmash);
            co_await engine::Seconds(kStrikeInterval);
            // The piece may have been destroyed, or its object handed out again, while the bolt flew.
            if (Item* struck = target.Get()) {
                // Counted before the piece is converted or destroyed, while its own score can
                // still be read.
                sc += struck->score;
                struck->latestMoveCounter = 0;
                OverlapItem* overlay = struck->overlapItem();
                auto* changer = struck->GetComponent<ItemTypeChanger>();
                // A piece under an overlay is not converted unless the overlay is a bubble; it is
                // only destroyed.
                if (!convertTo.empty() && changer && (!overlay || overlay->itemType == BonusItemTypes::Bubble)) {
                    // The new bonus is noted twice: in `converted` for PinwheelEffectFinish, and
                    // in the level's list of bonuses being destroyed.
                    if (Item* made = changer->SetType(convertTo, false)) {
                        converted.emplace_back(made);
                        if (LevelManager* level = LevelManager::Instance)
                            level->destroyingBonusesList.emplace_back(made);
                    }
                }
                // Asked once more because the conversion may have replaced the struck piece.
                if (Item* still = target.Get()) still->DestroyItemStart(false, 0, false, "", true);
            }
        }
        // A firework on the first matching piece and every third after it (n = 0, 3, 6). Pieces
        // that cannot explode get no bolt but still count; spent ones do not.
        if (n % 3 == 0) Firework(origin);
        ++n;
    }
    co_await engine::Seconds(kFinishPause);
    if (field) field->PinwheelEffectFinish(callback, converted, sc, bomb.Get(), secondBonus.Get());
    if (callback) callback();
}

// Takes the board column by column, one interval for each, so the time depends on the width and
// not on the number of pieces: 9 columns take 0.9 seconds between wind-up and pause.
engine::Routine Pinwheel::StrikeBoardCor(PieceRef bomb, std::function<void()> callback, PieceRef secondBonus) {
    auto* self = dynamic_cast<Pinwheel*>(bomb.Get());
    if (!self) {
        if (callback) callback();
        co_return;
    }
    // Stops at the shorter of the two lists; vanes beyond the sixth keep their colour.
    for (size_t i = 0; i < self->colorComponents.size() && i < std::size(kRainbow); ++i) {
        if (ColorComponent* vane = self->colorComponents[i].Get()) vane->SetColor(kRainbow[i]);
    }
    self->WindUp();
    const glm::vec3 origin = Flat(self->GetEntity().Position());
    const engine::Template* prefab = self->LightningPrefab;
    int sc = 0;
    co_await engine::Seconds(kWindUp);

    for (const PieceRef& piece : {bomb, secondBonus}) {
        // Marked as already fired, so that a hit during the strike does not make a colour bomb
        // start one of its own.
        if (Item* item = piece.Get(); item && item->bonus) item->bonus->activated = true;
    }
    Field* field = Field::Instance;
    for (int x = 0; field && x < field->Width(); ++x) {
        // The column is listed before anything in it is hit, because the hits can change the
        // board. Both bombs are left out and finished after the last column.
        std::vector<PieceRef> column;
        for (Item* item : field->GetColumn(x)) {
            if (item->explodable && !(PieceRef(item) == bomb) && !(PieceRef(item) == secondBonus))
                column.emplace_back(item);
        }
        // Plain object refs and not PieceRefs, which stop answering once a piece has left the
        // board, while the mark still has to be taken off it.
        std::vector<engine::Ref<Item>> marked;
        for (const PieceRef& entry : column) {
            Item* item = entry.Get();  // an earlier hit of this column may have taken it
            if (!item || BonusItem::IsSpent(item)) continue;
            Bolt(prefab, origin, Flat(item->GetEntity().Position()));
            sc += item->score;
            // An overlay takes the hit in place of the piece under it, though the piece's score is
            // added either way.
            if (OverlapItem* overlay = item->overlapItem()) {
                overlay->DestroyItemStart();
            } else if (!item->damagedThisTurn) {
                // Set before the hit, so that it is already in place for whatever the hit sets
                // off. It is lifted after the interval, so a piece that turns up in a later column
                // too can be hit again.
                item->damagedThisTurn = true;
                marked.emplace_back(item);
                item->DestroyItemStart();
            }
        }
        PlaySound(kSmash);
        co_await engine::Seconds(kStrikeInterval);
        // Also on pieces that have gone back to the pool, or they would come out marked.
        for (auto& item : marked) {
            if (item) item->damagedThisTurn = false;
        }
    }
    // Both bombs leave now; the strike goes on from the board.
    if (Item* q = secondBonus.Get()) q->DestroyItemFinish(0, false, "", false);
    if (Item* p = bomb.Get()) p->DestroyItemFinish(0, false, "", false);
    co_await engine::Seconds(kFinishPause);
    // The list is empty because this strike converts nothing. The bombs have been finished by now,
    // so their refs may give null.
    if (field) field->PinwheelEffectFinish(callback, {}, sc, bomb.Get(), secondBonus.Get());
    if (callback) callback();
}
