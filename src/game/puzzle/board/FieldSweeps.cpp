// The board's sweeps: what each bonus piece and each pair of them destroys once it fires. The bonus pieces decide
// when they fire and which sweep they use; a sweep destroys a piece through its hit (DestroyItemStart), so
// overlays, layers and bonus pieces react as to any hit, and it damages an obstacle through DestroyObstacle.
#include "engine/anim/Tween.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/Template.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"

#include <algorithm>
#include <memory>

namespace {

// Each sweep picks pieces from the board, hits them, adds up their scores for one score pop, and
// reports through an optional callback. A hit can remove, replace or fire other pieces, so most
// sweeps copy their targets into PieceRef lists first and ask each reference again just before
// using it. The plain sweeps finish within the call. The merge effects run as coroutines started
// by StartRoutine, and these take PieceRefs because a piece may vanish while they wait. A callback
// is called only after its sweep's own hits, or at once when the pieces it needs are gone.
constexpr const char* kRocketBombEffect = "DoubleBonusPrefabs/RocketBomb";

// A destruction as the sweeps mean it: with score and effect, no delay, no damage around.
void Hit(Item* item) { item->DestroyItemStart(false, 0, false, "", false); }
// Goes straight to the end of a destruction without the start step that Hit takes. It is used for
// overlays and for bonus pieces whose effect has already played its part.
void Finish(Item* item) { item->DestroyItemFinish(0, false, "", false); }

// Without a level manager the sum is dropped and the sweep carries on.
void ScorePop(int sum, glm::vec3 at) {
    if (LevelManager* level = LevelManager::Instance) level->ShowScorePop(sum, at);
}

// By registered name, as the spent test: the tiles live with the obstacles.
bool IsMultiHitTile(const Item* item) {
    // Find gives null when no type of that name is registered, and then no piece counts as such a
    // tile.
    const engine::TypeInfo* tile = engine::TypeRegistry::Find("MultiHitTile");
    return tile && item->Type().IsA(*tile);
}

bool Contains(const std::vector<PieceRef>& list, const PieceRef& piece) {
    return std::find(list.begin(), list.end(), piece) != list.end();
}

}  // namespace

void Field::ShakeMainCamera() {
    // The camera the player watches the level through is the puzzle's; it runs one shake at a time and returns to
    // where it began.
    if (CameraHandler* camera = GetCameraHandler()) camera->Shake();
}

// Blasts the 3 by 3 block centred on the item: from (4, 4) it visits x 3 to 5 and y 3 to 5. A
// score is added before the hit, while the piece is certain to be there. The item itself is kept
// out of the hit branch and finished after the loop, because its position steers the loop until
// then.
void Field::DestroyAround(Item* item) {
    ShakeMainCamera();
    LevelManager* level = LevelManager::Instance;
    bool prewin = level && level->GetGameState() == GameState::PreWinAnimation;
    int sum = 0;
    for (int x = item->pos.x - 1; x <= item->pos.x + 1; ++x) {
        for (int y = item->pos.y - 1; y <= item->pos.y + 1; ++y) {
            // Read afresh: a bonus piece fired by this blast may have changed the board already.
            Item* piece = GetItem(x, y);
            if (!piece) continue;
            if (IsMultiHitTile(piece)) engine::Log::Info("mht.hp: {}", piece->Hp());
            if (BonusItem::IsSpent(piece)) continue;
            if (piece != item && piece->explodable) {
                // During the pre-win animation other bonus pieces are left standing and add
                // nothing to the sum, so this blast does not set them off.
                if (piece->bonus && prewin) continue;
                sum += piece->score;
                Hit(piece);
            } else if (piece->itemType != BonusItemTypes::Item) {
                // Reached by what cannot explode. Anything other than a plain item takes damage as
                // an obstacle, while a plain item loses only its overlay and stays on the board.
                piece->DestroyObstacle(item);
            } else if (OverlapItem* overlay = piece->overlapItem()) {
                Finish(overlay);
            }
        }
    }
    Finish(item);
    ScorePop(sum, item->GetEntity().Position());
}

// Sorts the pieces around p into two lists before touching any of them, then hits the first list
// and damages the second. Other bonus pieces add their score but go to the damage list: a plain
// piece worth 10 and a bonus piece worth 20 give a sum of 30, with one hit and one DestroyObstacle
// call.
void Field::DestroyBombBomb(glm::ivec2 p, Item* item1, Item* item2, std::function<void()> callback,
                            int itemAroundDestroy) {
    ShakeMainCamera();
    // Both bonus pieces are marked as activated before the first hit, so code that tests the flag,
    // as PinwheelEffectFinishCor does, sees them as already fired.
    for (Item* piece : {item1, item2}) {
        if (piece && piece->bonus) piece->bonus->activated = true;
    }
    std::vector<PieceRef> destroy, damage;
    int sum = 0;
    for (Item* piece : GetItemsAround(p.x, p.y, itemAroundDestroy)) {
        bool pair = piece == item1 || piece == item2;
        if (piece->explodable && !pair) {
            sum += piece->score;
            if (!piece->bonus && !BonusItem::IsSpent(piece)) destroy.emplace_back(piece);
        }
        if (piece != item1 && !BonusItem::IsSpent(piece)) damage.emplace_back(piece);
    }
    // The damage list was filled with everything but item1 that is not spent, so it overlaps the
    // other. Taking out the pieces due for a hit keeps them from being struck twice.
    std::erase_if(damage, [&](const PieceRef& piece) { return Contains(destroy, piece); });
    // Held by reference: a hit may clear other cells (a layer's last hit, an overlay going with its piece).
    for (const PieceRef& piece : destroy) {
        if (Item* live = piece.Get()) Hit(live);
    }
    for (const PieceRef& piece : damage) {
        if (Item* live = piece.Get()) live->DestroyObstacle(item1);
    }
    ScorePop(sum, glm::vec3(GetWorldPosition(p), 0));
    if (callback) callback();
}

// Clears two columns and two rows: the item's own and the ones before them. From (0, 4) that is
// column 0 and rows 3 and 4, as column -1 is off the board. The two merged pieces are not spared
// here, so they are hit like the rest if explodable.
void Field::DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback) {
    ShakeMainCamera();
    // Cell and position are saved now because the sweeps may take item1 away before the last row
    // and the score pop need them.
    glm::ivec2 at = item1->pos;
    glm::vec3 where = item1->GetEntity().Position();
    int sum = 0;
    // A line is read from the board only when its turn comes, so a later line sees what the
    // earlier hits left.
    auto sweep = [&](std::vector<Item*> line) {
        std::vector<PieceRef> refs(line.begin(), line.end());
        for (const PieceRef& piece : refs) {
            Item* live = piece.Get();
            if (!live || !live->explodable) continue;
            sum += live->score;
            Hit(live);
        }
    };
    for (int x : {at.x - 1, at.x}) {
        if (x >= 0 && x < size.x) sweep(GetColumn(x));
    }
    for (int y : {at.y - 1, at.y}) {
        if (y >= 0 && y < size.y) sweep(GetRow(y));
    }
    (void)item2;
    ScorePop(sum, where);
    if (callback) callback();
}

// Works like the bomb and rocket sweep, but the two merged pieces are skipped and add no score,
// which leaves their removal to the caller.
void Field::DestroyRocketRocket(Item* item1, Item* item2, std::function<void()> callback) {
    glm::ivec2 at = item1->pos;
    glm::vec3 where = item1->GetEntity().Position();
    // Picks the side for the second column. With item1 at (4, 4) and item2 at (3, 4), d is -1 and
    // columns 3 and 4 are swept; with item2 at (5, 4) it is 1 and columns 4 and 5 are.
    int d = item2->pos.x < at.x || item2->pos.y < at.y ? -1 : 1;
    PieceRef first(item1), second(item2);
    int sum = 0;
    auto sweep = [&](std::vector<Item*> line) {
        std::vector<PieceRef> refs(line.begin(), line.end());
        for (const PieceRef& piece : refs) {
            Item* live = piece.Get();
            if (!live || !live->explodable || piece == first || piece == second) continue;
            sum += live->score;
            Hit(live);
        }
    };
    for (int x : {at.x + d, at.x}) {
        if (x >= 0 && x < size.x) sweep(GetColumn(x));
    }
    for (int y : {at.y + 1, at.y}) {
        if (y >= 0 && y < size.y) sweep(GetRow(y));
    }
    ScorePop(sum, where);
    if (callback) callback();
}

void Field::DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback, float time) {
    StartRoutine(DestroyBombRocketCor(item1, item2, std::move(callback), time));
}

// Slides the second piece onto the first, waits for the slide, then hands both to the effect,
// which does the destroying. A missing second piece is tolerated: the slide is skipped and the
// effect gets null for it.
engine::Routine Field::DestroyBombRocketCor(PieceRef item1, PieceRef item2, std::function<void()> callback,
                                            float time) {
    if (!item1) {
        if (callback) callback();
        co_return;
    }
    // The cell and the meeting point are the tapped piece's at the start: both pieces are gone by the blast.
    glm::ivec2 cell = item1->pos;
    glm::vec3 p = item1->GetEntity().Position();
    if (Item* second = item2.Get()) engine::Tween::Move(&second->GetEntity(), p, time);
    co_await engine::Seconds(time);

    // Both references are resolved again, as either piece may have gone during the wait.
    Item* first = item1.Get();
    Item* partner = item2.Get();
    auto* source = engine::Resources::Load<engine::Template>(kRocketBombEffect);
    engine::Entity* object = source ? GetEntity().GetRuntime().Instantiate(*source, &GetEntity()) : nullptr;
    if (auto* effect = object ? object->GetComponent<BonusRocketEffectData>() : nullptr) {
        effect->SetBonusItems(first, partner);
        object->SetPosition(p);
        // The callback moves into the effect here, or is called below when the effect cannot be
        // made, but never both.
        effect->callBack = std::move(callback);
        effect->SetPos(cell);
    } else {
        engine::Log::Error("Board: no rocket and dynamite effect at {}", kRocketBombEffect);
        // An object that was made without the expected component is removed, or it would stay in
        // the scene with nothing driving it.
        if (object) GetEntity().GetRuntime().Destroy(object);
        if (callback) callback();
    }
    // The pieces go back only after SetBonusItems has received them.
    if (first) first->PutBackIntoPool(0);
    if (partner) partner->PutBackIntoPool(0);
    co_await engine::Seconds(2 * time);
}

void Field::DestroyPinWheel(BonusItem* pinWheelBonus, BonusItem* secondBonus, std::function<void()> callback) {
    StartRoutine(DestroyPinWheelCor(pinWheelBonus, secondBonus, std::move(callback)));
}

// Turns the matchable pieces of the wheel's colour into copies of the partner, then fires them
// together. With five such pieces of colour 2, five copies are made, and 0.2 seconds later those
// still there and explodable are hit. The partner itself is hit last.
engine::Routine Field::DestroyPinWheelCor(PieceRef pinWheel, PieceRef second, std::function<void()> callback) {
    Item* bomb = pinWheel.Get();
    Item* partner = second.Get();
    if (!bomb || !partner) {
        if (callback) callback();
        co_return;
    }
    // Colour, position and name are copied out because neither piece has to survive the replacing
    // and the wait.
    const int color = bomb->Color();
    const glm::vec3 where = bomb->GetEntity().Position();
    const std::string kind = partner->GetEntity().Name();
    std::vector<Item*> all = AllItems();
    std::vector<PieceRef> targets(all.begin(), all.end());
    std::vector<PieceRef> made;
    for (const PieceRef& old : targets) {
        Item* piece = old.Get();
        if (!piece || !piece->matchable || piece->Color() != color) continue;
        Item* created = CreateItem(kind, piece->index, piece->pos);
        // If no copy can be made, the old piece keeps its place and is not hit.
        if (!created) continue;
        made.emplace_back(created);
        if (LevelManager* level = LevelManager::Instance) level->destroyingBonusesList.emplace_back(created);
        // Looked up once more, since making the copy in the same cell may already have removed the
        // old piece.
        if (Item* stale = old.Get()) Hit(stale);
    }
    co_await engine::Seconds(0.2);
    int sum = 0;
    for (const PieceRef& piece : made) {
        Item* live = piece.Get();
        if (!live || !live->explodable) continue;
        sum += live->score;
        Hit(live);
    }
    ScorePop(sum, where);
    if (Item* live = second.Get()) Hit(live);
    if (callback) callback();
}

void Field::PinwheelEffectFinish(std::function<void()> callback, std::vector<PieceRef> list2, int sc, Item* item,
                                 Item* secondBonus) {
    StartRoutine(PinwheelEffectFinishCor(std::move(callback), std::move(list2), sc, item, secondBonus));
}

// Finishes the merged pair, then fires the listed bonus pieces half a second apart and holds the
// callback back until all the fired ones have reported. An empty list passes straight through. The
// score sc comes from the caller and is shown at the board's own position.
engine::Routine Field::PinwheelEffectFinishCor(std::function<void()> callback, std::vector<PieceRef> list2, int sc,
                                               PieceRef item, PieceRef secondBonus) {
    if (Item* second = secondBonus.Get()) Finish(second);
    if (Item* bomb = item.Get()) Finish(bomb);
    // A fired piece may report its end more than once (a rocket's sweep does); each counts once.
    auto pending = std::make_shared<int>(0);
    for (const PieceRef& piece : list2) {
        Item* live = piece.Get();
        // Gone, or already fired by another sweep before its turn: that firing reports to whoever started it.
        if (!live || !live->GetEntity().ActiveInHierarchy() || !live->explodable || !live->bonus ||
            live->bonus->activated) {
            continue;
        }
        // Counted before firing, so that a piece reporting at once takes the count from 1 to 0 and
        // not below zero.
        ++*pending;
        auto reported = std::make_shared<bool>(false);
        // The lambda holds its own shares of both counters, so a late second report still finds
        // them alive. Without the flag, two reports from one of three pieces would count as two
        // pieces and let the wait end too early.
        live->bonus->ActivateBonus(false, [pending, reported] {
            if (*reported) return;
            *reported = true;
            --*pending;
        });
        co_await engine::Seconds(0.5);
    }
    co_await engine::Until([pending] { return *pending <= 0; });
    ScorePop(sc, GetEntity().Position());
    if (callback) callback();
}

// Shows no score. A null itemExcept spares nothing, as the pieces compared with it are never null.
void Field::DestroyRow(int row, Item* itemExcept) {
    std::vector<Item*> line = GetRow(row);
    std::vector<PieceRef> refs(line.begin(), line.end());
    for (const PieceRef& piece : refs) {
        Item* live = piece.Get();
        if (live && live->explodable && live != itemExcept) Hit(live);
    }
}

void Field::DestroyColumn(int col, Item* itemExcept) {
    std::vector<Item*> line = GetColumn(col);
    std::vector<PieceRef> refs(line.begin(), line.end());
    for (const PieceRef& piece : refs) {
        Item* live = piece.Get();
        if (live && live->explodable && live != itemExcept) Hit(live);
    }
}

// Hits the explodable, matchable pieces that share the item's colour. The item is left out of the
// loop and hit at the very end, because its position is still needed for the score pop.
void Field::DestroyColor(Item* item) {
    const int color = item->Color();
    std::vector<Item*> all = AllItems();
    std::vector<PieceRef> refs(all.begin(), all.end());
    int sum = 0;
    for (const PieceRef& piece : refs) {
        Item* live = piece.Get();
        if (!live || live == item || !live->matchable || !live->explodable || live->Color() != color) continue;
        sum += live->score;
        Hit(live);
    }
    ScorePop(sum, item->GetEntity().Position());
    Hit(item);
}
