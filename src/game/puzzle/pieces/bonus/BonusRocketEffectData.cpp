/*
 * Drives a rocket's sweep from the hooks its timeline calls and turns collider contacts into hits
 * on pieces. The effect is first given its cell with SetPos, which also sets the lanes; its hooks
 * then arm the triggers, and an armed trigger passes each contact to CheckItem until Finish
 * disarms it. The combination hooks work on the board directly, by blasting, blocking columns or
 * adding up the launch score. The end is reported through callBack from several places, so the
 * receiver must bear repeated calls.
 */
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"

#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/bonus/Bomb.h"
#include "game/puzzle/pieces/bonus/Rocket.h"

TILVARO_DEFINE_TYPE(BonusRocketEffectData)
void BonusRocketEffectData::Describe(engine::TypeBuilder<BonusRocketEffectData>& t) {
    using E = BonusRocketEffectData;
    t.Field("blockingObject", &E::blockingObject)
        .Field("rockets", &E::rockets)
        .Field("delayToDestroy", &E::delayToDestroy)
        .Field("doubleBonus", &E::doubleBonus);
    t.Operation("StartTriggerAllRockets", &E::StartTriggerAllRockets)
        .Operation("FinishTriggerAllRockets", &E::FinishTriggerAllRockets)
        .Operation("OnStartColumn", &E::OnStartColumn)
        .Operation("OnStartRow", &E::OnStartRow)
        .Operation("OnFinishedColumn", &E::OnFinishedColumn)
        .Operation("OnFinishedRow", &E::OnFinishedRow)
        .Operation("SetVertical", &E::SetVertical)
        .Operation("BlockColumns", &E::BlockColumns)
        .Operation("DoubleBomb", &E::DoubleBomb)
        .Operation("LaunchColumns", &E::LaunchColumns)
        .Operation("LaunchRows", &E::LaunchRows)
        .Operation("ShowLaunchScore", &E::ShowLaunchScore);
}

// Writing `pos` directly would leave the triggers testing their lanes against the old cell.
void BonusRocketEffectData::SetPos(glm::ivec2 value) {
    pos = value;
    for (auto& trigger : rockets) {
        if (trigger) trigger->startPos = value;
    }
}

// The score is read now because the pair may be back in the pool by the time ShowLaunchScore needs
// it. Only the first piece's score counts, doubled: 50 gives 100, and a null first piece gives 0.
void BonusRocketEffectData::SetBonusItems(Item* first, Item* second) {
    bonusItems = {PieceRef(first), PieceRef(second)};
    pairScore_ = first ? 2 * first->score : 0;
}

void BonusRocketEffectData::StartTriggerAllRockets() {
    for (auto& trigger : rockets) {
        if (trigger) trigger->StartTrigger(this);
    }
}

// The triggers are disarmed before the report, so the receiver finds none of this effect's own
// still running.
void BonusRocketEffectData::FinishTriggerAllRockets() {
    for (auto& trigger : rockets) {
        if (trigger) trigger->Finish();
    }
    Report();
}

void BonusRocketEffectData::OnStartColumn() {
    for (auto& trigger : rockets) {
        if (trigger && trigger->dir.y != 0) trigger->StartTrigger(this);
    }
}

void BonusRocketEffectData::OnStartRow() {
    for (auto& trigger : rockets) {
        if (trigger && trigger->dir.x != 0) trigger->StartTrigger(this);
    }
}

void BonusRocketEffectData::OnFinishedRow() { Report(); }

// Overrides what `dir` says for the lane test. The value survives a later Awake, which only fills
// in the flag when it is false.
void BonusRocketEffectData::SetVertical() {
    for (auto& trigger : rockets) {
        if (trigger) trigger->isVertical = true;
    }
}

// Columns off the board are skipped: with pos.x = 1 and radius 3 the loop runs from -2 to 4 and
// blocks 0 to 4.
void BonusRocketEffectData::BlockColumns(int radius) {
    Field* field = Field::Instance;
    if (!field) return;
    for (int x = pos.x - radius; x <= pos.x + radius; ++x) {
        if (x >= 0 && x < field->Width() && x < static_cast<int>(field->blockColumn.size()))
            field->blockColumn[x] = blockingObject;
    }
}

// The refs give null for pieces already gone, and the blast is asked for all the same. It gets an
// empty callback, since the end is told by Report. Radius 1 makes the 3 x 3 square, where the
// two-dynamite pair passes 4 for 9 x 9.
void BonusRocketEffectData::DoubleBomb() {
    Field* field = Field::Instance;
    if (!field) return;
    Item* first = bonusItems.size() > 0 ? bonusItems[0].Get() : nullptr;
    Item* second = bonusItems.size() > 1 ? bonusItems[1].Get() : nullptr;
    field->DestroyBombBomb(pos, first, second, {}, 1);
    BlockColumns(3);
}

void BonusRocketEffectData::LaunchColumns() {
    if (Field* field = Field::Instance) launchColumns_ = field->GetDoubleRocketLaunchHorizontal(pos);
}

void BonusRocketEffectData::LaunchRows() {
    if (Field* field = Field::Instance) launchRows_ = field->GetDoubleRocketLaunchVertical(pos);
}

// Has to come after LaunchColumns and LaunchRows, or only the pair's own score is shown. With a
// pair score of 100 and three listed pieces of 50 it shows 250. The lists are emptied so that a
// second call does not count their pieces again.
void BonusRocketEffectData::ShowLaunchScore() {
    int sum = pairScore_;
    for (Item* item : launchColumns_) sum += item->score;
    for (Item* item : launchRows_) sum += item->score;
    launchColumns_.clear();
    launchRows_.clear();
    if (LevelManager* level = LevelManager::Instance) level->ShowScorePop(sum, GetEntity().Position());
}

// Reports even when the timeline was cut short before its finish hook, so that nobody waits for a
// sweep that is gone.
void BonusRocketEffectData::OnDestroy() { Report(); }

// Triggers are looked at on their own because one can be armed without a parent effect. An effect
// object counts as running for as long as it exists, even with its triggers disarmed.
bool BonusRocketEffectData::AnyEffectRunning() {
    engine::Runtime& runtime = engine::Runtime::Current();
    for (RocketTrigger* trigger : runtime.FindObjectsOfType<RocketTrigger>()) {
        if (trigger->start) return true;
    }
    return runtime.FindObjectOfType<BonusRocketEffectData>() || runtime.FindObjectOfType<DoubleBombEffect>();
}

void BonusRocketEffectData::Report() {
    // A copy: the receiver may end this effect.
    if (auto call = callBack) call();
}

TILVARO_DEFINE_TYPE(RocketTrigger)
void RocketTrigger::Describe(engine::TypeBuilder<RocketTrigger>& t) {
    t.Field("dir", &RocketTrigger::dir)
        .Field("wide", &RocketTrigger::wide)
        .Field("isVertical", &RocketTrigger::isVertical);
}

// Looked up on first use, so it also works before Awake; a missing collider is looked for again on
// the next call.
engine::BoxCollider2D* RocketTrigger::Box() {
    if (!box_) box_ = GetComponent<engine::BoxCollider2D>();
    return box_.Get();
}

void RocketTrigger::Awake() {
    Box();
    if (!isVertical) isVertical = dir.y != 0;
}

// A null parent leaves the trigger without lane or delay unless an earlier call set one. Re-arming
// clears the cell marks but not `hitItems`, so a piece already touched is not hit again. `start`
// is set before the collider comes on, as CheckItem drops contacts while it is false.
void RocketTrigger::StartTrigger(BonusRocketEffectData* parent) {
    if (parent) {
        thisBonusParent = parent;
        rocket = parent->rocket;
    }
    Field* field = Field::Instance;
    items.assign(field ? static_cast<size_t>(field->Width() * field->Height()) : 0, false);
    start = true;
    if (auto* box = Box()) box->SetEnabled(true);
}

// Disarmed before the collider goes off, since an exit contact also leads to CheckItem and would
// otherwise still hit.
void RocketTrigger::Finish() {
    start = false;
    if (auto* box = Box()) box->SetEnabled(false);
}

// Cells are numbered row by row: on a board 9 wide, (4, 2) is 4 + 2 * 9 = 22. A position off the
// board counts as not hit.
bool RocketTrigger::IsItemCollided(const Item* item) const {
    Field* field = Field::Instance;
    if (!field || !field->IsInsideField(item->pos)) return false;
    size_t cell = static_cast<size_t>(item->pos.x + item->pos.y * field->Width());
    return cell < items.size() && items[cell];
}

// With wide = 1 and lane 6 the lane is 5 to 7: the span {4, 2} covers 4 and 5 and reaches it, {3,
// 2} ends at 4 and does not.
bool RocketTrigger::IsValidItem(std::pair<int, int> span, int lane) const {
    for (int c = span.first; c < span.first + span.second; ++c) {
        if (c >= lane - wide && c <= lane + wide) return true;
    }
    return false;
}

void RocketTrigger::CheckItem(engine::Collider2D* other) {
    if (!start || !other || &other->GetEntity() == &GetEntity()) return;
    Item* item = other->GetComponent<Item>();
    if (!item) return;  // not a piece: another effect's trigger, a cell
    PieceRef ref(item);
    if (!ref) return;  // a piece that has left the board
    for (const PieceRef& hit : hitItems) {
        if (hit == ref) return;
    }
    // Noted before the tests below, so a piece turned away here, for instance for being out of the
    // lane, is not tried again on its next contact.
    hitItems.push_back(ref);

    Field* field = Field::Instance;
    if (!field) return;
    // A second piece in a cell this trigger has already hit is treated like an indestructible one:
    // at most it takes obstacle damage.
    if (!item->explodable || IsItemCollided(item)) {
        if (item->maxOneDamage) item->DestroyObstacle(rocket.Get());
        return;
    }
    // Only the cell at the piece's `pos` is marked, even for a larger piece. A negative position
    // would wrap to a huge index, which is why the board test comes first below.
    size_t cell = static_cast<size_t>(item->pos.x + item->pos.y * field->Width());
    if (field->IsInsideField(item->pos) && cell < items.size()) items[cell] = true;
    if (!thisBonusParent) {
        item->DestroyItemStart();
        return;
    }
    bool inLane = isVertical ? IsValidItem({item->pos.x, item->size.x}, startPos.x)
                             : IsValidItem({item->pos.y, item->size.y}, startPos.y);
    if (!inLane) return;
    // Holds the column of the hit piece. Sweeps along a row block nothing here.
    if (isVertical && item->pos.x >= 0 && item->pos.x < static_cast<int>(field->blockColumn.size()))
        field->blockColumn[item->pos.x] = &GetEntity();
    if (auto* hitRocket = dynamic_cast<Rocket*>(item)) hitRocket->SetHorizontal(isVertical);
    if (BonusItem::IsSpent(item)) return;
    item->DestroyItemStart(false, thisBonusParent->delayToDestroy, false, "", false);
}
