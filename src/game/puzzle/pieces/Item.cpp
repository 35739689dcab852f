/*
 * Runs the life of a board piece: tap, group search, fall, destruction and return to the pool. A
 * tap is checked here and handed to LevelManager, whose shared matchedSquares list also holds the
 * group being searched. Falling alternates between CheckBelow, which claims the landing cells in
 * the board arrays, and MoveToCor, which moves the object there. Destruction runs from
 * DestroyItemStart through DestroyItemFinish to PutBackIntoPool, and an overlay on the cell takes
 * the hit first. Because pieces are reused, OnDisable raises a generation number that PieceRef and
 * FollowCor compare.
 */
#include "game/puzzle/pieces/Item.h"
#include "engine/assets/AssetCodecs.h"
#include "game/puzzle/level/LevelEnums.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/board/BonusMatchesSettings.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/level/CanvasExtensions.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/GameSettings.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/PieceParts.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace {
LevelManager* Controller() { return LevelManager::Instance.Get(); }
Field* Board() { return Field::Instance.Get(); }
// Without a level manager the state reads as Prepare, so nothing here takes the level as being
// played.
GameState StateNow() {
    LevelManager* lm = Controller();
    return lm ? lm->GetGameState() : GameState::Prepare;
}
}  // namespace

TILVARO_DEFINE_TYPE(Item)
void Item::Describe(engine::TypeBuilder<Item>& t) {
    using I = Item;
    t.Field("maxOneDamage", &I::maxOneDamage)
        .Field("itemType", &I::itemType)
        .Field("collectedSprite", &I::collectedSprite)
        .Field("canBePooled", &I::canBePooled)
        .Field("explodable", &I::explodable)
        .Field("fixedPosition", &I::fixedPosition)
        .Field("matchable", &I::matchable)
        .Field("anyColor", &I::anyColor)
        .Field("destroyOnBottomRow", &I::destroyOnBottomRow)
        .Field("coloredObstacle", &I::coloredObstacle)
        .Field("nonColoredObstacle", &I::nonColoredObstacle)
        .Field("destroyObstaclesAround", &I::destroyObstaclesAround)
        .Field("canFallThrough", &I::canFallThrough)
        .Field("fallAfter", &I::fallAfter)
        .Field("touchable", &I::touchable)
        .Field("hp", &I::hp)
        .Field("size", &I::size)
        .Field("appearSoundName", &I::appearSoundName)
        .Field("activateSoundName", &I::activateSoundName)
        .Field("explosionSoundName", &I::explosionSoundName)
        .Field("targetAnimationFinishName", &I::targetAnimationFinishName)
        .Field("simpleItem", &I::simpleItem)
        .Field("score", &I::score)
        .Field("layerMultiplicator", &I::layerMultiplicator)
        .Field("itemsParticles", &I::itemsParticles)
        .Field("canTouch", &I::canTouch);
}

void Item::Awake() {
    engine::Entity& e = GetEntity();
    // Read once, before any squeeze can run: OnDisable and the squeeze animations return to this
    // scale, and a later reading could catch a shrunken piece.
    templateScale_ = e.LocalScale();
    saveScale = templateScale_;
    sr.clear();
    for (engine::SpriteRenderer* r : e.GetComponentsInChildren<engine::SpriteRenderer>()) sr.emplace_back(r);
    colorComponent.clear();
    for (ColorComponent* c : e.GetComponentsInChildren<ColorComponent>()) colorComponent.emplace_back(c);
    sortingGroup = e.GetComponent<engine::SortingGroup>();
    // Null unless the object carries a BonusItem; both destruction steps branch on it.
    bonus = e.GetComponent<BonusItem>();
    animator = e.GetComponentInChildren<engine::Animator>();
    layeredBlock = e.GetComponentInChildren<LayeredBlock>();
    if (sortingGroup) {
        sortingLayerName = sortingGroup->SortingLayerName();
        sortingLayerOrder = sortingGroup->sortingOrder;
    }
    // The end test waits until half a second has passed without a piece being finished.
    OnDestroyed.Add(this, &Item::OnFinished);
}

void Item::OnFinished(const engine::Sprite*) {
    if (LevelManager* lm = Controller()) lm->cooldown = 0.5f;
}

void Item::OnEnable() {
    // A goal's mark belongs to one stay on the board.
    destroyed = false;
    inMove = false;
    fallAnimated = false;
    touchable = true;
    falling = false;
    startTimeGlobal = 0;
    // A far-off target, so the first MoveTo sees a changed destination and starts a move.
    targetPosition = {-100, -100};
    GameState state = StateNow();
    // The sound is limited to Playing, PreWinAnimation and Tutorial; pieces switched on in another
    // state, such as Prepare, appear silently.
    bool play = (state == GameState::Playing && !appearSoundName.empty()) || state == GameState::PreWinAnimation ||
                state == GameState::Tutorial;
    if (play && !appearSoundName.empty() && SoundBase::Instance.Get())
        SoundBase::Instance.Get()->PlayOneShot(appearSoundName);
    if (animator) animator->Rebind();
}

void Item::OnDisable() {
    // Leaving the board: references held across waits go void, and nothing begun on the piece carries over to the
    // next use of the pooled object.
    ++generation_;
    // SqueezeAnimation scales the entity but names the piece as owner, and its completion holds
    // raw pointers to both, so tweens are ended under either key. The scale is set afterwards,
    // since a squeeze cut short may have left it near zero.
    engine::Tween::KillTweensOf(&GetEntity());
    engine::Tween::KillTweensOf(this);
    GetEntity().SetLocalScale(templateScale_);
    falling = false;
    startTimeGlobal = 0;
}

// anyColor is tested first, so such a piece reports kAnyColor even if it carries a colour
// component. With neither, the result is kNoColor.
int Item::Color() const {
    if (anyColor) return kAnyColor;
    if (!colorComponent.empty() && colorComponent.front()) return colorComponent.front()->color;
    return kNoColor;
}

void Item::SetColor(int value) {
    for (const auto& c : colorComponent)
        if (c) c->SetColor(value);
}

void Item::ActivateItem() {
    LevelManager* lm = Controller();
    if (!lm) return;
    GameManager* gm = GameManager::Instance.Get();
    // A non-empty boostTypesGame lifts the touchable test, so a piece that ignores plain taps can
    // still be chosen. The state and UI tests below apply either way.
    bool armed = gm && !gm->boostTypesGame.empty();
    if (!touchable && !armed) return;
    GameState state = lm->GetGameState();
    if (state != GameState::Playing && state != GameState::Tutorial) return;
    if (CanvasExtensions::IsPointerOverUIObject()) return;
    OnPress.Raise();
    lm->lastTouchPosition = GetEntity().Position();
    lm->ActivateItem(this);
}

// Rebuilds the shared matchedSquares list with this piece first, lets the coloured overload spread
// over the neighbours, then counts the result. The next scan overwrites the list, so the group is
// valid only until then.
int Item::CheckMatches() {
    LevelManager* lm = Controller();
    if (!lm) return 0;
    auto& group = lm->matchedSquares;
    group.clear();
    group.push_back(this);
    CheckMatches(Color());
    // Only simple pieces count towards the bonus, and an overlay other than a bubble takes its
    // piece out of the count. A group of six simple pieces with one under foam returns 6 but asks
    // BonusNumFor(5).
    auto counted = [](const Item* piece) {
        if (!piece->simpleItem) return false;
        const OverlapItem* over = piece->overlapItem();
        return !over || over->itemType == BonusItemTypes::Bubble;
    };
    int plain = static_cast<int>(std::count_if(group.begin(), group.end(), counted));
    localMatches = static_cast<int>(group.size());
    bonusNum = lm->bonusMatch ? lm->bonusMatch->BonusNumFor(plain) : 0;
    latestMoveCounterMatch = lm->moveAfterCounter;
    // OnMatch reaches this piece's own listeners. A piece that is not counted or not matchable
    // reports 0 even when its group earns a bonus.
    OnMatch.Raise(counted(this) && matchable ? bonusNum : 0);
    return localMatches;
}

// Depth-first spread through the cross neighbours. It ends because pieces already in the list are
// skipped, so the caller must put the starting piece in first. The start's colour is passed on
// unchanged, so an any-colour piece can join and link the group without letting other colours in.
void Item::CheckMatches(int color) {
    Field* field = Board();
    LevelManager* lm = Controller();
    if (!field || !lm) return;
    // Foam holds a piece in its group but does not let the group spread out of its cell.
    if (const OverlapItem* over = overlapItem(); over && over->itemType == BonusItemTypes::Foam) return;
    auto& group = lm->matchedSquares;
    for (Item* next : field->GetItemsCross(this)) {
        // A falling piece already owns its landing cell in the board arrays while it is still
        // drawn elsewhere, so it stays out of groups until it has landed.
        if (!next || !next->matchable || next->falling || next->inMove) continue;
        int c = next->Color();
        if (c != color && c != kAnyColor) continue;
        if (std::find(group.begin(), group.end(), next) != group.end()) continue;
        group.push_back(next);
        next->CheckMatches(color);
    }
}

// Finds the lowest place the piece can drop to and claims it in the board arrays before anything
// moves on screen; MoveTo then starts the visible fall. Other pieces therefore see the new cell as
// taken at once.
void Item::CheckBelow(int itemX, int itemY) {
    Field* field = Board();
    if (!field) return;
    const int W = field->Width(), H = field->Height();
    if (IsOverlapFixed()) return;
    bool found = false;
    glm::ivec2 newPos{0, 0};
    // r is the row the bottom edge would reach. A 2x2 piece at row 3 starts with r = 5; if both
    // cells there are free, its top-left row becomes 5 - 2 + 1 = 4.
    for (int r = itemY + size.y; r < H; ++r) {
        int free = 0;
        bool stop = false;
        const int end = std::min(itemX + size.x, W);
        for (int x = itemX; x < end; ++x) {
            Item* there = field->GetItem(x, r);
            Square* cell = field->GetSquare(x, r, false);
            if (!there && cell && cell->CanMoveIn()) ++free;
            // Any piece in the row stops the fall, so a wide piece never lands across one.
            if (there && there != this) stop = true;
            OverlapItem* over = field->GetOverlap(x, r);
            if (over && over->fixedItem && over->GetEntity().ActiveInHierarchy()) stop = true;
        }
        // Only a row free over the whole width is a landing place, and a lower one replaces a
        // higher one. An empty cell under an active fixed overlay sets both found and stop: the
        // piece may enter it but goes no further.
        if (free == size.x) {
            newPos = {itemX, r - size.y + 1};
            found = true;
        }
        // A partly free row ends the search, as a wide piece cannot pass through it. A row with no
        // free cell and nothing that stops the fall is skipped, so a piece can drop across a gap
        // to free cells below.
        if (stop || (free > 0 && free < size.x)) break;
    }
    if (!found) return;
    // A wide piece lands by its top-left cell.
    int newIndex = newPos.x + newPos.y * W;
    if (newPos == pos) return;
    if (size == glm::ivec2(1, 1)) {
        int old = pos.x + pos.y * W;
        // The old slot is emptied only if it still holds this piece, so another piece recorded
        // there is not wiped out.
        if (field->items[static_cast<size_t>(old)] == this) field->items[static_cast<size_t>(old)] = nullptr;
        field->items[static_cast<size_t>(newIndex)] = this;
        OverlapItem* over = field->overlapItems[static_cast<size_t>(old)];
        // An overlay that travels with its piece changes slots in the same step. overlapItem()
        // looks it up by the piece's index, so the overlay array has to be updated before index
        // is.
        if (over && over->moveWithItem) {
            field->overlapItems[static_cast<size_t>(old)] = nullptr;
            field->overlapItems[static_cast<size_t>(newIndex)] = over;
            over->index = newIndex;
            over->pos = newPos;
        }
    } else {
        // The old area is cleared before the new one is written: a tall piece falling one row
        // shares cells between the two, and the reverse order would erase them.
        field->FillItemsArray(nullptr, pos.x, pos.y, size, false);
        field->FillItemsArray(this, newPos.x, newPos.y, size, false);
    }
    index = newIndex;
    pos = newPos;
    MoveTo();
}

void Item::MoveTo() {
    Field* field = Board();
    if (!field) return;
    // The order shrinks towards the bottom: with layerMultiplicator 0, row 2 gets 18 and row 5
    // gets 15, so within one sorting layer an upper piece is drawn over a lower one. Listeners of
    // OnSetLayer get one more, 19 and 16.
    SetSortingOrder(layerMultiplicator + 20 - pos.y, sortingGroup ? sortingGroup->SortingLayerName() : "Default");
    OnSetLayer.Raise(21 - pos.y);
    if (animator) animator->SetTrigger("fall");
    Square* cell = field->GetSquare(pos);
    if (!cell) return;
    glm::vec2 dest = cell->GetWorldPosition(this);
    glm::vec2 d = dest - targetPosition;
    // A move already heading for this spot keeps running, since a restart would reset its starting
    // point and time. The distance is compared squared, so 1e-10 means 0.00001 units.
    if (glm::dot(d, d) >= 1e-10f || !moveToCor.Running()) {
        moveToCor.Stop();
        targetPosition = dest;
        // The raised serial tells an older MoveToCor that it has been replaced, which matters when
        // that routine itself called CheckBelow and so led here.
        moveToCor = StartRoutine(MoveToCor(dest, ++moveSerial_));
    }
    if (OverlapItem* over = overlapItem(); over && over != this && over->moveWithItem) over->MoveTo(this);
}

// Moves the object to destPos at a speed read from the falling curve, testing on the way whether
// the fall can go on. startTimeGlobal survives from one chained move to the next, so a long fall
// continues along the curve instead of starting slowly again at each new target; StopFall resets
// it.
engine::Routine Item::MoveToCor(glm::vec2 destPos, int serial) {
    LevelManager* lm = Controller();
    const engine::Curve* curve = lm && lm->gameSettings ? &lm->gameSettings->fallingCurve : nullptr;
    auto speedAt = [curve](float t) {
        // The curve must stay above zero or a piece would hang in the air.
        float v = curve ? curve->Evaluate(t) : 20.f;
        return std::max(v, 0.5f);
    };
    if (startTimeGlobal == 0) startTimeGlobal = engine::Time::Now();
    float startTime = engine::Time::Now();
    float speed = speedAt(0);
    glm::vec3 startPos = GetEntity().Position();
    glm::vec2 delta = destPos - glm::vec2(startPos);
    float distance = glm::length(delta);
    falling = true;
    auto notWin = [] { return StateNow() != GameState::Win; };
    co_await engine::Until(notWin);
    for (;;) {
        float now = engine::Time::Now();
        // Elapsed time of this move times the latest speed, not a sum over frames: 0.1 s at speed
        // 20 covers 2 units, which is half of a 4-unit fall.
        float covered = (now - startTime) * speed;
        speed = speedAt(now - startTimeGlobal);
        float fraction = distance > 0 ? covered / distance : 1.f;
        float f = std::clamp(fraction, 0.f, 1.f);
        GetEntity().SetPosition(glm::vec3(glm::vec2(startPos) + delta * f, 0));
        co_await engine::EndOfFrame();
        // Looking below before arrival lets the fall run on without a stop when more cells have
        // become free. A long frame can jump over this window; the check after the loop covers
        // that case.
        if (fraction > 0.5f && fraction < 0.7f && !IsOverlapFixed()) {
            CheckBelow(pos.x, pos.y);
            if (moveSerial_ != serial) co_return;  // the fall went on as a new move
        }
        if (fraction < 1) {
            falling = true;
            co_await engine::Until(notWin);
            continue;
        }
        break;
    }
    OverlapItem* over = overlapItem();
    if (!(over && over != this && over->fixedItem)) {
        CheckBelow(pos.x, pos.y);
        if (moveSerial_ != serial) co_return;
    }
    co_await engine::EndOfFrame();
    StopFall();
}

void Item::StopFall() {
    Field* field = Board();
    LevelManager* lm = Controller();
    if (destroyOnBottomRow && field && field->IsBottom(pos, size)) {
        DestroyItemStart();
        // Reaching the bottom is not a tap: an armed booster stays armed.
        if (lm) lm->ActivateItem(this, false);
    }
    // The overlay decides whether a landed piece can be tapped; without one, touchable keeps its
    // value.
    if (OverlapItem* over = overlapItem(); over && over != this) touchable = over->canBeTouch;
    falling = false;
    startTimeGlobal = 0;
    if (lm) lm->fallingAnimation = false;
    if (animator) animator->SetTrigger("bounce");
    if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayLimitSound("fall_down");
}

// Follows another piece instead of a fixed point; overlays use it to ride on their piece. The
// target's generation is taken now, so a target that is pooled and reused meanwhile is no longer
// followed.
void Item::MoveTo(Item* destPosItem) {
    if (!destPosItem) return;
    moveToCor.Stop();
    ++moveSerial_;
    moveToCor = StartRoutine(FollowCor(engine::Ref<Item>(destPosItem), destPosItem->Generation()));
}

engine::Routine Item::FollowCor(engine::Ref<Item> other, uint32_t generation) {
    auto present = [&] { return other && other->Generation() == generation; };
    while (present() && other->falling) {
        co_await engine::EndOfFrame();
        if (present()) GetEntity().SetPosition(other->GetEntity().Position());
    }
    co_await engine::NextFrame();
    // The loop can end before the target's last position has been copied, so one final copy
    // follows a frame later.
    if (present()) GetEntity().SetPosition(other->GetEntity().Position());
    moveToCor = {};
}

void Item::DestroyItemStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                            bool destroyAround) {
    // An overlay with hit points left takes the hit in place of the piece, whose own hit for this
    // move is not used up.
    if (OverlapItem* over = overlapItem(); over && over != this && over->Hp() > 0) {
        over->DestroyItemStart();
        return;
    }
    if (!AcceptHit()) return;
    // A bonus piece that has not fired stops here, before anything is peeled, reported or cleared.
    if (bonus && !bonus->activated) return;
    // This has to come before DestroyItemFinish, which reads HasLayersLeft to choose between a
    // peeled layer and the end of the piece: it is removed once currentLayer is down to 0.
    if (layeredBlock) layeredBlock->ChangeLayer(-1);
    OnDestroyEvent.Raise();
    if (destroyAround && destroyObstaclesAround) DestroyObstaclesAround();
    DestroyItemFinish(delay, noEffect, effectName, noScore);
}

// Allows one hit per move. With moveCounter at 7 the first call stores 7 and passes; a second one
// finds 7 >= 7 and is refused. A stored 0 never blocks, so hits while the counter is still 0 all
// pass, and resetting the field to 0 reopens the piece.
bool Item::AcceptHit() {
    LevelManager* lm = Controller();
    const int counter = lm ? lm->moveCounter : 0;
    if (latestMoveCounter >= counter && latestMoveCounter > 0) return false;
    latestMoveCounter = counter;
    return true;
}

void Item::DestroyLayeredStart(bool noScore, float delay, bool noEffect, const std::string& effectName,
                               bool destroyAround) {
    if (hp <= 0) {
        // Clearing the counter keeps the finishing call from being refused as a second hit in the
        // same move. The base version is named outright, because a virtual call could land in an
        // override that leads back here.
        latestMoveCounter = 0;
        Item::DestroyItemStart(noScore, delay, noEffect, effectName, destroyAround);
        return;
    }
    if (AcceptHit()) DestroyObstacle(this);
}

void Item::DestroyItemFinish(float delay, bool noEffect, const std::string& effectName, bool noScore) {
    // A second finish of a piece already back in the pool must not count, report or clear anything.
    if (!GetEntity().ActiveInHierarchy()) return;
    Field* field = Board();
    LevelManager* lm = Controller();
    const bool isOverlay = Type().IsA(OverlapItem::StaticType());
    if (OverlapItem* over = isOverlay ? nullptr : overlapItem()) {
        // Read before the hit, which may remove the overlay; the cell is looked up again
        // afterwards for the same reason. A plain piece with effects on goes further only if the
        // overlay had destroyWithItem and whatever is now on top is explodable.
        bool hadDestroyWith = over->destroyWithItem;
        over->DestroyObstacle(this);
        if (!GetEntity().ActiveInHierarchy()) return;  // the overlay's hit finished this piece already
        OverlapItem* still = overlapItem();
        bool explodes = still ? still->explodable : explodable;
        // A fired bonus piece always goes on, or it would stay dead on the board.
        if (!noEffect && !bonus && !(hadDestroyWith && explodes)) return;
    }
    const glm::vec3 where = GetEntity().Position();
    const int colour = Color();
    const bool lastLayer = !HasLayersLeft();
    // The cells are cleared only while the board still records this piece there, so a piece that
    // has since taken the place stays.
    if (lastLayer && field && field->GetItem(pos) == this) field->FillItemsArray(nullptr, pos.x, pos.y, size, true);
    // A layer peeled off sounds as a hit when the layers have sounds of their own; the last one as the break.
    const bool layerSound = !lastLayer && layeredBlock && layeredBlock->PlayLayerSound();
    if (!layerSound && !explosionSoundName.empty())
        if (SoundBase* sound = SoundBase::Instance.Get()) sound->PlayLimitSound(explosionSoundName);
    if (!noEffect) PlayEffect(effectName, colour, where);
    if (!noScore && lm && lm->score) lm->score->IncrementValue(score);
    // Listeners are told before pooling, which moves the object away. A peeled layer also raises
    // OnDestroyed, but it sends no collected sprite and leaves the piece on the board.
    if (lastLayer) LevelManager::DestroySpriteEvent(CollectedSprite(), glm::vec2(where), this, {});
    OnDestroyed.Raise(FirstSprite());
    if (lastLayer) PutBackIntoPool(delay);
}

void Item::PlayEffect(const std::string& effectName, int colour, glm::vec3 where) {
    engine::Entity* effect = nullptr;
    ObjectPooler* pool = ObjectPooler::Instance.Get();
    // A name passed in wins over the piece's own particle prefab. If the pool hands out nothing, a
    // new copy of that prefab is made, even when a different effect was named.
    std::string name = !effectName.empty() ? effectName : (itemsParticles ? itemsParticles->Name() : "");
    // Placed and coloured before it wakes: an effect bursts the moment it is switched on.
    if (pool && !name.empty()) effect = pool->GetPooledObject(name, &GetEntity(), false, false);
    if (!effect && itemsParticles) {
        Field* field = Board();
        engine::Entity* parent = field ? &field->GetEntity() : nullptr;
        effect = engine::Runtime::Current().Instantiate(*itemsParticles, parent, true);
    }
    if (effect) {
        effect->SetPosition(where);
        if (auto* colours = effect->GetComponent<ExplosionColors>()) colours->SetColor(colour);
        effect->SetActive(true);
    }
}

void Item::PlayEffect() { PlayEffect("", Color(), GetEntity().Position()); }

void Item::DestroyObstacle(Item* itemDestroyed) {
    // The coloured rule comes first, so with both flags set the colours still have to match.
    // Indices above 5 never match.
    if (coloredObstacle) {
        int own = Color();
        if (itemDestroyed && own <= 5 && own == itemDestroyed->Color()) DestroyItemStart();
    } else if (nonColoredObstacle) {
        DestroyItemStart();
    }
}

void Item::DestroyObstaclesAround() {
    Field* field = Board();
    if (!field) return;
    for (Item* next : field->GetItemsCross(this))
        if (next && (next->coloredObstacle || next->nonColoredObstacle)) next->DestroyObstacle(this);
}

void Item::DestroyObstacles(bool destroyAround) {
    if (destroyAround && destroyObstaclesAround) DestroyObstaclesAround();
}

void Item::DestroyObstacles(Item* item) {
    if (coloredObstacle || nonColoredObstacle) DestroyObstacle(item);
}

void Item::Rotate(const glm::vec3& eulerDegrees) { GetEntity().SetLocalEulerAngles(eulerDegrees); }

void Item::PutBackIntoPool(float delay) {
    SetSortingOrder(layerMultiplicator + 1, "Default");
    OnSetLayer.Raise(2);
    // Plain pieces get these flags back before reuse, or a change made on the board would pass to
    // the next piece made from the object.
    if (itemType == BonusItemTypes::Item) {
        matchable = true;
        nonColoredObstacle = false;
    }
    if (delay == 0)
        DeleteDelay();
    else if (GetEntity().ActiveInHierarchy())
        StartRoutine(DeleteDelayCor(delay));
}

void Item::DeleteDelay() {
    GetEntity().SetPosition({-2000, 0, 0});
    // Overlays skip DeleteItem; the board keeps them in overlapItems, apart from the pieces.
    if (!Type().IsA(OverlapItem::StaticType()))
        if (Field* field = Board()) field->DeleteItem(this);
    if (ObjectPooler* pool = ObjectPooler::Instance.Get())
        pool->PutBack(&GetEntity());
    else
        GetEntity().SetActive(false);
}

engine::Routine Item::DeleteDelayCor(float delay) {
    // The object leaves the view at once, but nothing here switches it off before the delay is
    // over, so a PieceRef to it can still resolve meanwhile.
    GetEntity().SetPosition({-2000, 0, 0});
    co_await engine::Seconds(delay);
    destroyed = false;
    DeleteDelay();
}

// With a sorting group the object moves as one and its renderers keep their order among
// themselves; without one, every renderer gets the same order.
void Item::SetSortingOrder(int order, const std::string& layerName) {
    if (sortingGroup) {
        sortingGroup->SetSortingLayerName(layerName);
        sortingGroup->sortingOrder = order;
    } else {
        for (const auto& r : sr) {
            if (!r) continue;
            r->SetSortingLayer(layerName);
            r->SetSortingOrder(order);
        }
    }
}

void Item::SetLayer(int layer, const std::string& layerName) {
    SetSortingOrder(layer + layerMultiplicator, layerName);
    OnSetLayer.Raise(layer + 1);
}

void Item::BackupLayer() {
    // A piece already on the Popups layer keeps its earlier backup; otherwise RestoreLayer would
    // put it back on Popups.
    if (!sortingGroup || sortingGroup->SortingLayerName() == "Popups") return;
    sortingLayerName = sortingGroup->SortingLayerName();
    sortingLayerOrder = sortingGroup->sortingOrder;
}

// The layer name comes from the backup, but the order comes from the present row, 20 - 3 = 17 in
// row 3, so a piece that has changed rows still sorts correctly by row.
void Item::RestoreLayer() { SetSortingOrder(20 - pos.y, sortingLayerName.empty() ? "Default" : sortingLayerName); }

void Item::SqueezeAnimation(std::function<void()> squeeze, std::function<void()> unsqueeze, float duration) {
    // Always back to the template's scale: a squeeze begun during another would otherwise keep a shrunk size.
    saveScale = templateScale_;
    engine::Entity* e = &GetEntity();
    const glm::vec3 back = templateScale_;
    // Shrinks to nothing, calls squeeze at that point, then grows back and calls unsqueeze. Each
    // half takes duration, so 0.2 means 0.4 s in all.
    engine::Tween::Scale(e, glm::vec3(0), duration)
        .SetOwner(this)
        .OnComplete([e, back, duration, squeeze, unsqueeze, this] {
            if (squeeze) squeeze();
            engine::Tween::Scale(e, back, duration).SetOwner(this).OnComplete(unsqueeze);
        });
}

void Item::UnSqueezeAnimation(std::function<void()> callback, float duration) {
    engine::Tween::Scale(&GetEntity(), templateScale_, duration).SetOwner(this).OnComplete(std::move(callback));
}

std::vector<Item*> Item::GetHorizontalLineList() const {
    Field* field = Board();
    return field ? field->GetItemsHorizontalLineList(this) : std::vector<Item*>{};
}

std::vector<Item*> Item::GetVerticalLineList() const {
    Field* field = Board();
    return field ? field->GetItemsVerticalLineList(this) : std::vector<Item*>{};
}

bool Item::IsOverlapFixed() const {
    const OverlapItem* over = overlapItem();
    return over && over != this && over->fixedItem && over->GetEntity().ActiveInHierarchy();
}

// Looks the overlay up by index, and an index outside the board gives null. Called on an overlay
// it can return that overlay itself, which is why callers test over != this.
OverlapItem* Item::overlapItem() const {
    Field* field = Board();
    if (!field || index < 0 || index >= static_cast<int>(field->overlapItems.size())) return nullptr;
    return field->overlapItems[static_cast<size_t>(index)];
}

bool Item::HasLayersLeft() const { return layeredBlock && layeredBlock->currentLayer > 0; }

const engine::Sprite* Item::FirstSprite() const {
    for (const auto& r : sr)
        if (r) return r->sprite;
    return nullptr;
}

const engine::Sprite* Item::CollectedSprite() const { return collectedSprite ? collectedSprite : FirstSprite(); }

PieceRef::PieceRef(Item* item) : ref_(item), generation_(item ? item->Generation() : 0) {}

// A reused object is still alive, but its generation has moved on, say from 4 to 5, so the old
// reference gives null instead of a different piece.
Item* PieceRef::Get() const {
    Item* piece = ref_.Get();
    if (!piece || piece->Generation() != generation_ || !piece->GetEntity().ActiveInHierarchy()) return nullptr;
    return piece;
}
