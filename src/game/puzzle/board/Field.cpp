/*
 * Builds and holds the board of one level as three flat grids, for cells, pieces and overlays,
 * which share one index and have row 0 at the top. LoadLevel drives the set-up: it makes the
 * cells, centres them on the pivot, fills them with random pieces, puts the level's own pieces
 * over those and starts the recolouring of groups too large for a start. Pieces come from the
 * object pool by name and enter the grid through FillItemsArray, which switches off what they
 * displace. A piece's pos, size and index must agree with the grid entries that point at it;
 * GridsAgree tests this.
 */
#include "game/puzzle/board/Field.h"
#include "engine/assets/AssetCodecs.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "game/puzzle/level/GameSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/puzzle/board/BonusMatchesSettings.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/goals/TargetSprite.h"
#include "game/puzzle/level/CameraHandler.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/OverlapItem.h"
#include "game/puzzle/pieces/PieceParts.h"

#include <algorithm>
#include <map>

TILVARO_DEFINE_TYPE(Field)
void Field::Describe(engine::TypeBuilder<Field>& t) {
    // Only the references set up in the scene are described; the grids and sizes are rebuilt by
    // LoadLevel.
    t.Field("fieldPivot", &Field::fieldPivot)
        .Field("squarePrefab", &Field::squarePrefab)
        .Field("camera0", &Field::camera0);
}

Field::Field() = default;
Field::~Field() = default;

void Field::Awake() {
    // The first board to wake keeps the Instance slot. A later one destroys its own entity and
    // returns before it makes a second Pieces root.
    if (Field* current = Instance.Get(); current && current != this) {
        engine::Runtime::Current().Destroy(&GetEntity());
        return;
    }
    Instance = this;
    if (!piecesRoot) {
        piecesRoot = engine::Runtime::Current().CreateEntity("Pieces", &GetEntity());
        auto* mask = piecesRoot->AddComponent<engine::SpriteMask>();
        mask->sortingOrder = 10;  // above the cells, below the board's effects
    }
}

void Field::FitPiecesMask() {
    auto* mask = piecesRoot ? piecesRoot->GetComponent<engine::SpriteMask>() : nullptr;
    if (!mask) return;
    // Open at the sides and below, so that landing pieces squash freely; closed just above the top row's pieces
    // (a row's rest point is mid-cell, and a piece is about one unit tall).
    const WorldRect rect = GetWorldRect();
    constexpr float kSide = 1.5f, kBelow = 1.5f, kAboveTopRow = 0.6f;
    // The rect ends half a cell above the top row's middle, so half a cell is taken off before the
    // margin is added. With cells 1 high the mask ends 0.1 above the rect.
    const float top = rect.Top() - sqSize.y * 0.5f + kAboveTopRow;
    const float bottom = rect.position.y - kBelow;
    mask->size = {rect.size.x + 2 * kSide, top - bottom};
    piecesRoot->SetPosition({rect.Center().x, (top + bottom) * 0.5f, GetEntity().Position().z});
    piecesRoot->SetLocalScale({1, 1, 1});
}

CameraHandler* Field::GetCameraHandler() const { return camera0 ? camera0->GetComponent<CameraHandler>() : nullptr; }

void Field::OnDestroy() {
    // A duplicate turned away by Awake must not clear the slot of the board that stays.
    if (Instance.Get() == this) Instance = nullptr;
}

// The order matters: size must be known before the grids are made, cells must exist before the
// rect can be measured, and the board must be in its final place before the mask and the pieces
// take world positions from it. The level is kept as a plain pointer and read again later, so it
// has to outlive its use here.
void Field::LoadLevel(Level* loaded) {
    targets = TargetSprite::Build(*loaded);
    level = loaded;
    size = loaded->size;
    blockColumn.assign(static_cast<size_t>(size.x), {});
    speedColumns.assign(static_cast<size_t>(size.x), 0.f);
    GenField();
    worldRect = GetWorldRect();
    const glm::vec3 pivot = fieldPivot ? fieldPivot->Position() : glm::vec3(0);
    const glm::vec2 centre = worldRect.Center();
    // Shifts the whole board so that the rect's centre lands on the pivot. A centre at (-0.5, 0.5)
    // with the pivot at the origin gives a move of (0.5, -0.5).
    GetEntity().SetPosition(GetEntity().Position() + glm::vec3(pivot.x - centre.x, pivot.y - centre.y, pivot.z));
    FitPiecesMask();
    GenItems(false);
    PreCreateItems();
    CorrectMatches();
    CreateArrows();
    CheckMatches(2);
    StartRoutine(RefillTick());
    if (LevelManager* lm = LevelManager::Instance.Get(); lm && lm->debugSettings) SetAI(lm->debugSettings->AI);
    StartRoutine(NoMoveWatcher());
}

// All three grids get the same length, so one index serves them all. A cell that cannot be made
// stays null in squares, which is why readers test for it.
void Field::GenField() {
    const size_t cells = static_cast<size_t>(size.x * size.y);
    squares.assign(cells, {});
    items.assign(cells, nullptr);
    overlapItems.assign(cells, nullptr);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) CreateSquare(x, y);
}

void Field::CreateSquare(int x, int y) {
    if (!squarePrefab) return;
    engine::Entity* object = engine::Runtime::Current().Instantiate(*squarePrefab, &GetEntity(), true);
    object->SetName("Square_" + std::to_string(x) + "_" + std::to_string(y));
    Square* cell = object->GetComponent<Square>();
    if (!cell) return;
    // Row 0 is the highest. On a 9 by 9 board with cells of size 1, x runs from -4.5 to 3.5 and y
    // from 4.5 down to -3.5; LoadLevel evens out that half-cell offset afterwards.
    object->SetLocalPosition({(x - size.x * 0.5f) * cell->size.x, (size.y * 0.5f - y) * cell->size.y, 0});
    cell->pos = {x, y};
    cell->grid = this;
    // The last cell made decides sqSize, and GetWorldRect applies it to the whole board, so cells
    // are expected to be of one size.
    sqSize = cell->size;
    squares[static_cast<size_t>(Idx(x, y))] = cell;
    cell->type = level->Block(x, y).type;
    cell->pivotY = object->Position().y + cell->offsetBase * static_cast<float>(y);
}

// Fills each open column upwards from its lowest reachable gap with randomly coloured pieces. k
// numbers the pieces of a column, so that falling ones start above each other. CreateItem gives
// null for a cell of type None, and that null goes into the list too, so callers must test the
// entries.
std::vector<Item*> Field::GenItems(bool fall) {
    std::vector<Item*> made;
    LevelManager* lm = LevelManager::Instance.Get();
    for (int x = 0; x < size.x; ++x) {
        if (IsColumnBlocked(x)) continue;
        int k = 0;
        for (int y = GetBottomEmptySquare(x); y >= 0; --y) {
            if (GetItem(x, y)) continue;
            Item* piece = CreateItem("Item", Idx(x, y), {x, y}, fall, k);
            if (piece) piece->SetColor(ColorGenerator::GenColor(lm ? lm->maxColors : 4, {}, false));
            made.push_back(piece);
            ++k;
        }
    }
    return made;
}

// Finds how far down a piece entering from the top can get. A blocking piece in row 3 gives 2, as
// its own cell is taken; a blocking overlay over an empty cell in row 3 gives 3, as the cell under
// it can still be filled. A blocking piece in row 0 gives -1, and GenItems then adds nothing.
int Field::GetBottomEmptySquare(int x) const {
    for (int y = 0; y < size.y; ++y) {
        if (Item* piece = GetItem(x, y); piece && !piece->canFallThrough) return y - 1;
        if (OverlapItem* over = GetOverlap(x, y); over && !over->canFallThrough) return y;
    }
    return size.y - 1;
}

// Runs after GenItems and replaces its random pieces wherever the level names something:
// CreateItem switches off the piece that held the cell.
void Field::PreCreateItems() {
    LevelManager* lm = LevelManager::Instance.Get();
    const int colours = lm ? lm->maxColors : level->colors;
    for (int x = 0; x < size.x; ++x) {
        int c = 0;
        for (int y = size.y - 1; y >= 0; --y) {
            const int index = Idx(x, y);
            const LevelBlock& block = level->Block(x, y);
            auto turn = [&](Item* piece) {
                piece->Rotate(block.rotate ? glm::vec3(0, 0, -90) : glm::vec3(0));
                // The mark protects the piece twice: the pass below does not send it back to the
                // pool, and CorrectMatchesCor does not recolour it.
                piece->premadeFromEditor = true;
            };
            if (block.type == BlocksTypes::Item) {
                Item* piece = CreateItem(block.prefab, index, {x, y}, false, c);
                if (!piece) continue;
                piece->SetColor(block.color);
                turn(piece);
                if (piece->layeredBlock) {
                    piece->layeredBlock->SetColor(piece->Color());
                    piece->layeredBlock->ChangeLayer(block.layer);
                }
                if (!block.overlapBlockObject.Empty())
                    CreateOverlapItem(piece, block.overlapBlockObject.gameObject, block.overlapBlockObject.currentHP);
                piece->OnPremade(block);
                ++c;
            } else if (block.type == BlocksTypes::Overlap) {
                // An overlay needs a piece under it, so a plain one is made first, in a colour
                // that is not already frequent around it.
                Item* piece = CreateItem("Item", index, {x, y}, false, c);
                if (!piece) continue;
                piece->SetColor(ColorGenerator::GenColor(colours, GetExceptColors(piece), false));
                turn(piece);
                CreateOverlapItem(piece, block.prefab, block.overlapBlockObject.currentHP);
            }
        }
    }
    // Cells below a fixed obstacle hold only the level's own pieces at the start; the rest fill by falling.
    for (size_t i = 0; i < items.size(); ++i) {
        Item* piece = items[i];
        if (!piece || !piece->GetEntity().ActiveInHierarchy()) continue;
        const glm::ivec2 p = GetPosition(static_cast<int>(i));
        // Looks through all rows above, skipping gaps and the piece's own cells, until a fixed
        // piece or overlay turns up. With one in row 2, random pieces in rows 3 and below go back
        // to the pool, while premade ones stay.
        for (int y = p.y - 1; y >= 0; --y) {
            Item* above = GetItem(p.x, y);
            if (!above || above == piece) continue;
            if (above->fixedPosition || above->IsOverlapFixed()) {
                if (!piece->premadeFromEditor) piece->PutBackIntoPool(0);
                break;
            }
        }
    }
    // Pieces sent back above may still be in the grid; an inactive piece must not stay there, or
    // GridsAgree fails.
    for (auto& entry : items)
        if (entry && !entry->GetEntity().ActiveInHierarchy()) entry = nullptr;
}

void Field::CorrectMatches() {
    CheckMatches(2);
    LevelManager* lm = LevelManager::Instance.Get();
    // The limit is the largest group that earns no bonus, so that the player does not start with
    // bonus groups made by chance; 4 stands in when the settings are not loaded.
    int maxNoBonus = lm && lm->bonusMatch ? lm->bonusMatch->NoBonusMax() : 4;
    StartRoutine(CorrectMatchesCor(maxNoBonus));
}

// Recolours and searches again, once per fixed step, until no group exceeds the limit. With a
// limit of 4, a group of 5 is recoloured and a group of 4 is left alone. It also ends when the
// level manager is gone or the camera animation begins.
engine::Routine Field::CorrectMatchesCor(int maxNoBonus) {
    auto bigGroups = [maxNoBonus] {
        std::vector<std::vector<PieceRef>> big;
        LevelManager* lm = LevelManager::Instance.Get();
        if (!lm) return big;
        for (const Matches& group : lm->matches) {
            std::vector<PieceRef> alive;
            for (Item* piece : group.items)
                if (PieceRef ref(piece); ref) alive.push_back(ref);
            if (static_cast<int>(alive.size()) > maxNoBonus) big.push_back(std::move(alive));
        }
        return big;
    };
    for (;;) {
        LevelManager* lm = LevelManager::Instance.Get();
        if (!lm || lm->GetGameState() == GameState::CameraAnimation || bigGroups().empty()) co_return;
        co_await engine::FixedStep();
        // The groups are read again after the wait, because the board may have changed during the
        // step.
        for (const auto& group : bigGroups())
            for (const PieceRef& ref : group) {
                Item* piece = ref.Get();
                // Recolouring one piece can affect another of the group, so each reference is
                // checked again just before use. Premade pieces keep the colour the level gave
                // them.
                if (!piece || piece->premadeFromEditor || piece->colorComponent.empty()) continue;
                if (ColorComponent* colour = piece->colorComponent.front().Get())
                    colour->RandomizeColor(GetExceptColors(piece));
            }
        CheckMatches(2);
    }
}

// Marks the lowest real cell of each column as an exit, but only when some piece leaves the board
// at the bottom. The pieces must therefore be in place first. In a column whose last two rows are
// None, the mark goes on the row above them.
void Field::CreateArrows() {
    bool anyLeaves = false;
    for (Item* piece : items)
        if (piece && piece->destroyOnBottomRow) anyLeaves = true;
    if (!anyLeaves) return;
    for (int x = 0; x < size.x; ++x)
        for (int y = size.y - 1; y >= 0; --y) {
            Square* cell = GetSquare(x, y, false);
            if (cell && cell->type != BlocksTypes::None) {
                cell->bottom = true;
                break;
            }
        }
}

engine::Entity* Field::GetPooledObject(const std::string& name) {
    ObjectPooler* pool = ObjectPooler::Instance.Get();
    engine::Entity* object = pool ? pool->GetPooledObject(name, nullptr, true, false) : nullptr;
    if (!object) engine::Log::Error("{} not found in pool", name);
    return object;
}

// Gives null when the index is outside the grid, the cell is None or the pool has no such piece.
// The cell is tested first, so that no pooled object is taken for nothing.
Item* Field::CreateItem(const std::string& name, int index, glm::ivec2 p, bool fall, int verticalIndex) {
    Square* cell =
        index >= 0 && index < static_cast<int>(squares.size()) ? squares[static_cast<size_t>(index)].Get() : nullptr;
    if (!cell || cell->type == BlocksTypes::None) return nullptr;
    engine::Entity* object = GetPooledObject(name);
    Item* piece = object ? object->GetComponent<Item>() : nullptr;
    if (!piece) return nullptr;
    if (piecesRoot && object->Parent() != piecesRoot.Get()) object->SetParent(piecesRoot.Get(), true);
    // Claims every cell the piece covers and switches off the previous holders.
    FillItemsArray(piece, p.x, p.y, piece->size, true);
    if (!object->ActiveInHierarchy()) object->SetActive(true);  // it may have been one of the pieces it replaced
    glm::vec2 rest = cell->GetWorldPosition(piece);
    object->SetPosition({rest, 0});
    piece->index = index;
    piece->pos = p;
    // Upper rows get higher orders: row 0 gets 20 and row 8 gets 12.
    piece->SetLayer(20 - p.y, piece->sortingGroup ? piece->sortingGroup->SortingLayerName() : "Default");
    if (fall) {
        // The piece already has its cell in the grid and only its picture starts higher up. With
        // cells 1 high and the rect's top at 5, the first three pieces of a column start at 5.4,
        // 6.4 and 7.4, and MoveTo brings them down.
        object->SetPosition({rest.x, cell->size.y * static_cast<float>(verticalIndex) + 1.08f * worldRect.Top(), 0});
        piece->MoveTo();
    }
    return piece;
}

// The item must already be on the board, since its index picks the overlay's slot and its pos and
// layer place the overlay.
OverlapItem* Field::CreateOverlapItem(Item* item, const std::string& prefabName, int hp) {
    engine::Entity* object = GetPooledObject(prefabName);
    OverlapItem* over = object ? object->GetComponent<OverlapItem>() : nullptr;
    if (!over || !item) return nullptr;
    if (piecesRoot && object->Parent() != piecesRoot.Get()) object->SetParent(piecesRoot.Get(), true);
    over->SetHP(hp + 1);
    overlapItems[static_cast<size_t>(item->index)] = over;
    // While covered, the piece can be touched only if the overlay lets touches through.
    item->touchable = over->canBeTouch;
    over->index = item->pos.x + size.x * item->pos.y;
    over->pos = item->pos;
    object->SetPosition(item->GetEntity().Position());
    int order = item->sortingGroup ? item->sortingGroup->sortingOrder : 20 - item->pos.y;
    over->SetLayer(order + 100 - over->layerMultiplicator,
                   item->sortingGroup ? item->sortingGroup->SortingLayerName() : "Default");
    over->Place(item);
    over->OnCreate();
    return over;
}

Item* Field::GetItem(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return nullptr;
    return items[static_cast<size_t>(Idx(x, y))];
}

OverlapItem* Field::GetOverlap(int x, int y) const {
    if (x < 0 || y < 0 || x >= size.x || y >= size.y) return nullptr;
    return overlapItems[static_cast<size_t>(Idx(x, y))];
}

Square* Field::GetSquare(glm::ivec2 p) const { return GetSquare(p.x, p.y, false); }

// With notNull the coordinates are pulled to the nearest edge: on a board 9 wide, -1 becomes 0 and
// 9 becomes 8. The result can still be null if the board is empty or that cell was not made.
Square* Field::GetSquare(int x, int y, bool notNull) const {
    if (size.x <= 0 || size.y <= 0) return nullptr;
    if (notNull) {
        x = std::clamp(x, 0, size.x - 1);
        y = std::clamp(y, 0, size.y - 1);
    } else if (x < 0 || y < 0 || x >= size.x || y >= size.y) {
        return nullptr;
    }
    size_t i = static_cast<size_t>(Idx(x, y));
    return i < squares.size() ? squares[i].Get() : nullptr;
}

glm::vec2 Field::GetWorldPosition(glm::ivec2 p) const {
    Square* cell = GetSquare(p);
    return cell ? cell->GetWorldPosition() : glm::vec2(0);
}

// Moves nothing, whatever its name suggests; it returns the local position by the same formula as
// CreateSquare.
glm::vec3 Field::SetSquarePosition(int x, int y, glm::vec2 squareSize) const {
    return {(x - size.x * 0.5f) * squareSize.x, (size.y * 0.5f - y) * squareSize.y, 0};
}

WorldRect Field::GetWorldRect() const {
    bool any = false;
    glm::vec2 lo(0), hi(0);
    for (const auto& cell : squares) {
        if (!cell) continue;
        glm::vec2 p = cell->GetWorldPosition();
        lo = any ? glm::min(lo, p) : p;
        hi = any ? glm::max(hi, p) : p;
        any = true;
    }
    if (!any) return {};
    // The bounds so far run through cell middles, so half a cell is added on each side. Middles at
    // 0 and 1 with cells of size 1 give -0.5 to 1.5, a width of 2.
    lo -= sqSize * 0.5f;
    hi += sqSize * 0.5f;
    return {lo, hi - lo};
}

glm::vec2 Field::GetCenter() {
    // Measured afresh, so the stored rect also follows a board that has moved.
    worldRect = GetWorldRect();
    return worldRect.Center();
}

// Keeps one entry for each direction in around, in that order; a neighbour outside the board
// becomes (-1000, 0), so the positions in the list still tell the direction.
std::vector<glm::ivec2> Field::GetCrossVectors(glm::ivec2 p) const {
    std::vector<glm::ivec2> out;
    for (glm::ivec2 d : around) out.push_back(IsInsideField(p + d) ? p + d : glm::ivec2(-1000, 0));
    return out;
}

std::vector<Item*> Field::GetItemsCross(const Item* item) const {
    std::vector<Item*> out;
    for (glm::ivec2 d : around) out.push_back(GetItem(item->pos + d));
    return out;
}

// Covers the full square, the centre included, so radius 1 looks at up to 9 cells. A piece that
// covers several of them appears once for each.
std::vector<Item*> Field::GetItemsAround(int x, int y, int radius) const {
    std::vector<Item*> out;
    for (int i = x - radius; i <= x + radius; ++i)
        for (int j = y - radius; j <= y + radius; ++j)
            if (Item* piece = GetItem(i, j)) out.push_back(piece);
    return out;
}

bool Field::IsBottom(glm::ivec2 p, glm::ivec2 itemSize) const {
    // Tests the far corner of the piece: one of size 2 by 2 at (3, 4) asks the cell (4, 5).
    Square* cell = GetSquare(p.x + itemSize.x - 1, p.y + itemSize.y - 1, false);
    return cell && cell->bottom;
}

void Field::DeleteItem(const Item* item) {
    // Only its own entry: another piece may hold the cell by now.
    int i = item->pos.x + size.x * item->pos.y;
    if (i >= 0 && i < static_cast<int>(items.size()) && items[static_cast<size_t>(i)] == item)
        items[static_cast<size_t>(i)] = nullptr;
}

// Writes the item into every cell of the rectangle whose top left is (x, y); cells outside the
// board are skipped. A null item clears the cells.
void Field::FillItemsArray(Item* item, int x, int y, glm::ivec2 itemSize, bool destroyItems) {
    for (int i = x; i < x + itemSize.x; ++i)
        for (int j = y; j < y + itemSize.y; ++j) {
            if (i < 0 || j < 0 || i >= size.x || j >= size.y) continue;
            Item*& entry = items[static_cast<size_t>(Idx(i, j))];
            if (destroyItems && entry) {
                // Kept in a local, because the nested call may overwrite this very entry. If the
                // old holder is the item itself, its cells stay but it is switched off, and
                // CreateItem switches it on again.
                Item* old = entry;
                // A wide piece leaves every cell it covered.
                if (old != item) FillItemsArray(nullptr, old->pos.x, old->pos.y, old->size, false);
                old->GetEntity().SetActive(false);
            }
            entry = item;
        }
}

// Lists each piece once, in the order of its first cell, although a wide piece fills several
// entries.
std::vector<Item*> Field::AllItems() const {
    std::vector<Item*> out;
    for (size_t i = 0; i < items.size(); ++i) {
        Item* piece = items[i];
        if (!piece) continue;
        if (std::find(out.begin(), out.end(), piece) == out.end()) out.push_back(piece);
    }
    return out;
}

bool Field::IsColumnBlocked(int x) const {
    if (x < 0 || x >= static_cast<int>(blockColumn.size())) return false;
    const auto& blocker = blockColumn[static_cast<size_t>(x)];
    // A blocker counts only while it is active, so hiding it reopens the column.
    return blocker && blocker->ActiveInHierarchy();
}

// Checks both directions, from cell to piece and from piece to cells, and stops at the first
// mismatch. Pass null for why if the text is not needed.
bool Field::GridsAgree(std::string* why) const {
    auto fail = [why](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    auto cell = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            if (OverlapItem* over = GetOverlap(x, y)) {
                if (!over->GetEntity().ActiveInHierarchy()) return fail("inactive overlay at " + cell(x, y));
                if (over->index != Idx(x, y)) return fail("overlay at " + cell(x, y) + " names another cell");
            }
            Item* piece = GetItem(x, y);
            if (!piece) continue;
            if (!piece->GetEntity().ActiveInHierarchy()) return fail("inactive piece at " + cell(x, y));
            const glm::ivec2 p = piece->pos;
            if (x < p.x || y < p.y || x >= p.x + piece->size.x || y >= p.y + piece->size.y)
                return fail("the piece at " + cell(x, y) + " says it is at " + cell(p.x, p.y));
            // Clipped at the right and lower edges, as FillItemsArray skips cells outside the
            // board.
            for (int i = p.x; i < p.x + piece->size.x && i < size.x; ++i)
                for (int j = p.y; j < p.y + piece->size.y && j < size.y; ++j)
                    if (GetItem(i, j) != piece)
                        return fail("the piece at " + cell(p.x, p.y) + " is missing from " + cell(i, j));
            if (piece->index != Idx(p.x, p.y)) return fail("the piece at " + cell(x, y) + " has another index");
        }
    return true;
}

// Returns the colours to avoid for a piece: those seen more than once in the 5 by 5 square around
// it, itself included, most frequent first. Equal counts stay in order of appearance.
std::vector<int> Field::GetExceptColors(const Item* item) const {
    std::vector<std::pair<int, int>> counts;  // colour, occurrences, in order of first appearance
    for (Item* piece : GetItemsAround(item->pos.x, item->pos.y, 2)) {
        int c = piece->Color();
        auto it = std::find_if(counts.begin(), counts.end(), [c](const auto& e) { return e.first == c; });
        if (it == counts.end())
            counts.emplace_back(c, 1);
        else
            ++it->second;
    }
    std::stable_sort(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    LevelManager* lm = LevelManager::Instance.Get();
    // Leaves at least two colours to choose from when there are two or more. With maxColors 5 the
    // limit is 3, so counts of 6, 4, 3 and 2 exclude the first three colours and the fourth stays
    // available.
    int limit = std::max(0, (lm ? lm->maxColors : 4) - 2);
    std::vector<int> out;
    for (const auto& [colour, n] : counts)
        if (n > 1 && static_cast<int>(out.size()) < limit) out.push_back(colour);
    return out;
}
