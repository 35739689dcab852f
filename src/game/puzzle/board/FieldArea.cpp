// Rows, columns, bands and random picks of the board. A piece covering several cells is listed once per cell.
#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/pieces/BonusItem.h"
#include "game/puzzle/pieces/OverlapItem.h"

#include <algorithm>
#include <cstdlib>

// Matches on the piece's own pos, not on its span: a 2x2 piece with pos.y 3 is found by row 3 and
// not by row 4. GetItemsHorizontalLineList is the variant that counts the whole span.
std::vector<Item*> Field::GetRow(int row) const {
    std::vector<Item*> out;
    for (Item* piece : items)
        if (piece && piece->pos.y == row) out.push_back(piece);
    return out;
}

std::vector<Item*> Field::GetColumn(int col) const {
    std::vector<Item*> out;
    for (Item* piece : items)
        if (piece && piece->pos.x == col) out.push_back(piece);
    return out;
}

// Tests the span pos.y to pos.y + size.y - 1, so a piece two cells high at y 3 is listed for an
// item in row 3 or 4.
std::vector<Item*> Field::GetItemsHorizontalLineList(const Item* item) const {
    std::vector<Item*> out;
    for (Item* piece : items)
        if (piece && item->pos.y >= piece->pos.y && item->pos.y < piece->pos.y + piece->size.y) out.push_back(piece);
    return out;
}

std::vector<Item*> Field::GetItemsVerticalLineList(const Item* item) const {
    std::vector<Item*> out;
    for (Item* piece : items)
        if (piece && item->pos.x >= piece->pos.x && item->pos.x < piece->pos.x + piece->size.x) out.push_back(piece);
    return out;
}

// The sign of lenght is dropped and the span runs right from x. On a board 9 wide, x 7 with 3
// cells ends at 10 and gives nullopt; x 6 fits. The result holds one entry per cell in order, so
// callers can count by position.
std::optional<std::vector<Item*>> Field::GetItemsOnRow(int x, int y, int lenght) const {
    const int n = std::abs(lenght);
    if (x < 0 || y < 0 || y >= size.y || x + n > size.x) return std::nullopt;
    std::vector<Item*> out;
    for (int i = x; i < x + n; ++i) out.push_back(GetItem(i, y));
    return out;
}

std::optional<std::vector<Item*>> Field::GetItemsOnColumn(int x, int y, int lenght) const {
    const int n = std::abs(lenght);
    if (x < 0 || y < 0 || x >= size.x || y + n > size.y) return std::nullopt;
    std::vector<Item*> out;
    for (int j = y; j < y + n; ++j) out.push_back(GetItem(x, j));
    return out;
}

namespace {
void AddOnce(std::vector<Item*>& out, const std::vector<Item*>& more) {
    for (Item* piece : more)
        if (std::find(out.begin(), out.end(), piece) == out.end()) out.push_back(piece);
}
}  // namespace

std::vector<Item*> Field::GetDoubleRocketLaunchHorizontal(glm::ivec2 p) const {
    std::vector<Item*> out;
    // A neighbour column off the board is replaced by p.x, and AddOnce drops the repeat: at p.x 0
    // the columns read are 0, 0 and 1.
    for (int col : {p.x - 1, p.x, p.x + 1}) AddOnce(out, GetColumn(col >= 0 && col < size.x ? col : p.x));
    return out;
}

std::vector<Item*> Field::GetDoubleRocketLaunchVertical(glm::ivec2 p) const {
    std::vector<Item*> out;
    for (int row : {p.y + 1, p.y, p.y - 1}) AddOnce(out, GetRow(row >= 0 && row < size.y ? row : p.y));
    return out;
}

// Compares the entity's world position, not its cells, with both bounds inclusive. All three axes
// count, so the box must also span the pieces' z.
std::vector<Item*> Field::GetNearItems(glm::vec3 boxMin, glm::vec3 boxMax) const {
    std::vector<Item*> out;
    for (Item* piece : items) {
        if (!piece) continue;
        glm::vec3 w = piece->GetEntity().Position();
        if (glm::all(glm::greaterThanEqual(w, boxMin)) && glm::all(glm::lessThanEqual(w, boxMax))) out.push_back(piece);
    }
    return out;
}

std::vector<Item*> Field::GetRandomItems(int count, bool simpleItem, bool notNear) const {
    std::vector<Item*> candidates;
    for (Item* piece : AllItems()) {
        if (simpleItem) {
            if (piece->GetEntity().Tag() != "Item") continue;
            // Overlays are looked up by the piece's own index, which must therefore be current. A
            // Bubble does not rule a piece out; other overlays do.
            OverlapItem* over = overlapItems[static_cast<size_t>(piece->index)];
            if (over && over->itemType != BonusItemTypes::Bubble) continue;
        } else if (piece->bonus) {
            continue;  // any piece but the bonus pieces
        }
        candidates.push_back(piece);
    }
    std::vector<Item*> result;
    if (candidates.empty()) return result;
    const int target = std::clamp(count, 0, size.x * size.y);
    auto& random = engine::Random::Rules();
    for (int tries = 1; static_cast<int>(result.size()) < target; ++tries) {
        // Repeats and rejected picks use up tries too. With 3 candidates and a count of 5 the
        // target is never reached, and this limit is what ends the loop with a shorter result.
        if (tries > 1000 && static_cast<int>(result.size()) < count) break;
        Item* pick = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        // Sharing a row or column with an earlier pick is refused only during the first 100 tries;
        // after that the spacing rule gives way so the count can still be filled.
        if (notNear && tries <= 100) {
            bool shares = std::any_of(result.begin(), result.end(), [pick](const Item* other) {
                return other->pos.x == pick->pos.x || other->pos.y == pick->pos.y;
            });
            if (shares) continue;
        }
        if (std::find(result.begin(), result.end(), pick) != result.end()) continue;
        result.push_back(pick);
    }
    return result;
}
