/*
 * Turns the text form of a puzzle level (board, goals, rewards) into a Level and then judges the
 * level as a whole. Each reader checks only what it can see in its own field and reports through
 * the load context, whose location text it narrows to the entry at hand. Rules that span fields,
 * such as colours against the colour count or goals against the board, wait for a deferred check,
 * so the fields may come in different orders. The legend table ties the letters on the board to
 * piece names, limits and goal yields, and both the board reader and the final check depend on it.
 */
#include "game/puzzle/level/LevelText.h"

#include "game/puzzle/level/LevelEnums.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <sstream>

namespace {

constexpr int kMaxBoardSide = 9;
// Bounds the level's colour count and sizes the name table below. A level with n colours uses the
// first n indices, so with 4 colours red to blue are allowed and purple (4) is refused.
constexpr int kMaxColors = 6;
constexpr int kMinColors = 2;
// The plain piece has no row in the legend, so lookups by name return null for it. That is why the
// goal reader and the final check compare with this name separately.
constexpr const char* kPlainPiece = "Item";
// The one target that gathers the colour goals. It is not accepted as a goal name in the text,
// being neither a colour, the plain piece nor a legend name.
constexpr const char* kColorGoal = "Colors";
// Must stay different from every real yield in the legend, since the check tests for it before
// adding. An aquarium written "Y3" is stored with layer 2 and so supplies 3 goal pieces, while a
// Cooler supplies 4 whatever its state.
constexpr int kPerHitPoint = -1;  // a goal yield: one goal piece per hit

constexpr std::array<const char*, kMaxColors> kColorNames{"red", "yellow", "green", "blue", "purple", "orange"};
// The position of a letter is the colour index and must match the order of the names above: "b" is
// at 3, and name 3 is "blue". Reordering one without the other would make boards and goals
// disagree.
constexpr std::string_view kColorLetters = "rygbpo";

// The board's legend. Pieces first, then the overlays written after "+".
constexpr std::array<PieceCode, 26> kCodes{{
    {"W", "Wheel", BonusItemTypes::Wheel, 0, false, 1, false, 1},
    {"G", "BigWheel", BonusItemTypes::BigWheel, 0, false, 2, false, 1},
    {"O", "BallItemNoncolor", BonusItemTypes::BallItemNoncolor, 0, false, 1, false, 1},
    {"H", "ColorHeadlight", BonusItemTypes::ColorHeadlight, 0, true, 1, false, 1},
    {"S", "Stone", BonusItemTypes::Stone, 0, false, 1, false, 1},
    {"K", "Coconut", BonusItemTypes::Coconut, 3, false, 1, false, 1},
    {"C", "Cone", BonusItemTypes::Cone, 3, false, 1, false, 1},
    {"X", "BoxItemColor", BonusItemTypes::BoxItemColor, 3, true, 1, false, 1},
    {"M", "Marshmallow", BonusItemTypes::Marshmallow, 0, false, 1, false, 1},
    {"A", "AddMovesItem", BonusItemTypes::AddMovesItem, 9, false, 1, false, 1},
    {"Z", "CrosswalkSign", BonusItemTypes::CrosswalkSign, 0, false, 1, false, 1},
    {"L", "Lamp", BonusItemTypes::Lamp, 2, false, 1, false, 1},
    {"V", "Speedometer", BonusItemTypes::Speedometer, 3, true, 1, false, 1},
    {"T", "Trailer", BonusItemTypes::Trailer, 6, false, 2, false, 1},
    {"F", "FlatTire", BonusItemTypes::FlatTire, 3, false, 1, false, 1},
    {"Q", "Cooler", BonusItemTypes::Cooler, 0, true, 2, false, 4},
    {"U", "MixedCooler", BonusItemTypes::MixedCooler, 0, false, 2, false, 4},
    {"Y", "aquarium", BonusItemTypes::None, 3, false, 1, false, kPerHitPoint},
    {"R", "Rocket", BonusItemTypes::Rocket, 0, false, 1, false, 1},
    {"D", "Dynamite", BonusItemTypes::Dynamite, 0, false, 1, false, 1},
    {"B", "ColorBomb", BonusItemTypes::ColorBomb, 0, true, 1, false, 1},  // strikes the pieces of its colour
    {"I", "Ice", BonusItemTypes::Ice, 3, false, 1, true, 1},
    {"U", "Bubble", BonusItemTypes::Bubble, 2, false, 1, true, 1},
    {"N", "Chain", BonusItemTypes::Chain, 0, false, 1, true, 1},
    {"F", "Foam", BonusItemTypes::Foam, 0, false, 1, true, 1},
    {"J", "Oil", BonusItemTypes::Oil, 0, false, 1, true, 1},
}};

// These kinds are exempt from the supply test in Check, because play can create them when the
// board starts with none.
bool IsBonus(BonusItemTypes kind) {
    return kind == BonusItemTypes::Rocket || kind == BonusItemTypes::Dynamite || kind == BonusItemTypes::ColorBomb;
}

// Coordinates count from 0 in the code and from 1 in messages: x 0, y 2 reads "row 3, column 1".
std::string Cell(int x, int y) { return "row " + std::to_string(y + 1) + ", column " + std::to_string(x + 1); }

// One token of the board, split into its parts: code, colour letter, number, rotation mark and overlay.
struct Token {
    std::string base;  // ".", "_", "#", a colour letter or an upper-case code
    int color = -1;
    int number = 0;
    // Tells a missing number from a written 0: "K" falls back to a default, while "K0" reaches the
    // range test and is refused.
    bool hasNumber = false;
    bool rotate = false;
    std::string overlay;
    int overlayNumber = 0;
    bool hasOverlayNumber = false;
};

// Splits "Xr2~+I3" into its parts; false when it does not follow the pattern.
bool Split(const std::string& text, Token& out) {
    size_t i = 0;
    // Reads digits from the shared position i and leaves both outputs untouched when there are
    // none. The cast to unsigned char is needed because the character functions are undefined for
    // negative char values, which non-ASCII text can give.
    auto number = [&](int& value, bool& has) {
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + (text[i++] - '0');
            has = true;
        }
    };
    if (text.empty()) return false;
    char first = text[0];
    if (first == '.' || first == '_' || first == '#') {
        out.base = std::string(1, first);
        i = 1;
    } else if (std::islower(static_cast<unsigned char>(first))) {
        // A lower-case base is itself the colour, and no number is read after it. "r2" therefore
        // stops at the digit and fails the final length test.
        out.base = std::string(1, first);
        out.color = LevelText::ColorOfLetter(first);
        if (out.color < 0) return false;
        i = 1;
    } else if (std::isupper(static_cast<unsigned char>(first))) {
        out.base = std::string(1, first);
        i = 1;
        // After an upper-case code a lower-case letter can only be a colour. Whether this piece
        // takes one is not known here; ReadBoard decides that from the legend.
        if (i < text.size() && std::islower(static_cast<unsigned char>(text[i]))) {
            out.color = LevelText::ColorOfLetter(text[i++]);
            if (out.color < 0) return false;
        }
        number(out.number, out.hasNumber);
    } else {
        return false;
    }
    // The order is fixed: rotation mark first, then overlay. "G~" passes, but in "_+I~" the mark
    // comes too late and is left over.
    if (i < text.size() && text[i] == '~') out.rotate = true, ++i;
    if (i < text.size() && text[i] == '+') {
        ++i;
        if (i >= text.size() || !std::isupper(static_cast<unsigned char>(text[i]))) return false;
        out.overlay = std::string(1, text[i++]);
        number(out.overlayNumber, out.hasOverlayNumber);
    }
    return i == text.size();
}

}  // namespace

// The overlay flag is part of the key because letters repeat: "U" is MixedCooler as a piece and
// Bubble after "+", and "F" is FlatTire or Foam. The pointer leads into a constant table, so it
// stays valid.
const PieceCode* LevelText::FindCode(std::string_view code, bool overlay) {
    for (const auto& entry : kCodes) {
        if (entry.code == code && entry.overlay == overlay) return &entry;
    }
    return nullptr;
}

// Names are unique across pieces and overlays, so no flag is needed. The match is exact, including
// case.
const PieceCode* LevelText::FindByName(std::string_view name) {
    for (const auto& entry : kCodes) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

int LevelText::ColorOfLetter(char letter) {
    size_t at = kColorLetters.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int LevelText::ColorOfName(std::string_view name) {
    for (size_t i = 0; i < kColorNames.size(); ++i) {
        if (name == kColorNames[i]) return static_cast<int>(i);
    }
    return -1;
}

const char* LevelText::ColorName(int color) {
    return color >= 0 && color < kMaxColors ? kColorNames[static_cast<size_t>(color)] : "?";
}

// Records where a field was read, so that the later check can point at it, and arranges a single
// check however many fields are noted before it runs.
void LevelText::Note(Level& level, const char* key, engine::LoadContext& context) {
    level.where_[key] = context.where;
    ++level.fieldsBegun_;
    if (level.checkPending_) return;
    level.checkPending_ = true;
    // The callback holds references, so the level and the context must both still exist when it
    // runs. Clearing the flag first lets a field noted afterwards arrange a new check.
    context.Defer([&level, &context] {
        level.checkPending_ = false;
        // A field that failed has been reported; the level is then incomplete and not judged as a whole.
        if (level.fieldsDone_ == level.fieldsBegun_) Check(level, context);
    });
}

void LevelText::ReadBoard(Level& level, const engine::Json& value, engine::LoadContext& context) {
    // Here and below, the code after a failure relies on Fail not returning: later lines use the
    // value, index the rows or follow a pointer that the test has just ruled on.
    if (!value.is_string()) context.Fail("expected the board as text, one row a line");
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(value.get<std::string>());
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::vector<std::string> row;
        for (std::string word; words >> word;) row.push_back(word);
        // Blank lines are dropped, so row numbers in messages count only lines with cells. With a
        // blank second line, the third line of text is row 2.
        if (!row.empty()) rows.push_back(std::move(row));
    }
    if (rows.empty()) context.Fail("the board has no rows");
    int width = static_cast<int>(rows[0].size());
    int height = static_cast<int>(rows.size());
    // Equal widths must be established before the cell loop, which indexes every row up to the
    // width of the first.
    for (int y = 1; y < height; ++y) {
        if (static_cast<int>(rows[static_cast<size_t>(y)].size()) != width) {
            context.Fail("wrong grid size: row " + std::to_string(y + 1) + " has " +
                         std::to_string(rows[static_cast<size_t>(y)].size()) + " cells, row 1 has " +
                         std::to_string(width));
        }
    }
    if (width > kMaxBoardSide || height > kMaxBoardSide) {
        context.Fail("wrong grid size: " + std::to_string(width) + " x " + std::to_string(height) + " is larger than " +
                     std::to_string(kMaxBoardSide) + " x " + std::to_string(kMaxBoardSide));
    }
    level.size = {width, height};
    // Cells are stored row by row: on a board 9 wide, x 2, y 1 is block 11. Assigning fresh blocks
    // also discards what an earlier read left.
    level.Blocks.assign(static_cast<size_t>(width * height), LevelBlock{});
    // Two records of the 2 x 2 pieces: cells claimed by a piece, and cells written as "#". They
    // must agree in the end, each claim being tested when it is made and each mark after the scan.
    std::vector<bool> covered(level.Blocks.size(), false);
    std::vector<bool> coverMark(level.Blocks.size(), false);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::string& text = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            size_t index = static_cast<size_t>(x + y * width);
            LevelBlock& block = level.Blocks[index];
            auto fail = [&](const std::string& message) { context.Fail(Cell(x, y) + ": " + message); };
            Token token;
            if (!Split(text, token)) fail("unknown kind \"" + text + "\"");
            if (token.base == ".") {
                block.type = BlocksTypes::None;
            } else if (token.base == "#") {
                block.type = BlocksTypes::Square;
                coverMark[index] = true;
            } else if (token.base == "_" || std::islower(static_cast<unsigned char>(token.base[0]))) {
                // A plain piece: random (Square) or of a given colour (an Item block of the plain template).
                if (token.base == "_") {
                    block.type = BlocksTypes::Square;
                } else {
                    block.type = BlocksTypes::Item;
                    block.prefab = kPlainPiece;
                    block.color = token.color;
                }
            } else {
                const PieceCode* code = FindCode(token.base, false);
                if (!code) fail("unknown kind \"" + token.base + "\"");
                block.type = BlocksTypes::Item;
                block.prefab = std::string(code->name);
                block.rotate = token.rotate;
                block.size = {code->footprint, code->footprint};
                if (code->colored && token.color < 0) fail(std::string(code->name) + " needs a colour letter");
                if (!code->colored && token.color >= 0) fail(std::string(code->name) + " takes no colour");
                block.color = code->colored ? token.color : kNoColor;
                if (token.hasNumber && code->maxHitPoints == 0) fail(std::string(code->name) + " takes no hit points");
                // Without a number a piece has 1 hit point, except AddMovesItem, which gives 5.
                // Pieces that take no number pass with that 1, as their upper limit of 0 is not
                // applied.
                int hitPoints = token.hasNumber ? token.number : (code->kind == BonusItemTypes::AddMovesItem ? 5 : 1);
                if (hitPoints < 1 || (code->maxHitPoints > 0 && hitPoints > code->maxHitPoints)) {
                    fail("hit points " + std::to_string(hitPoints) + " of " + std::string(code->name) +
                         " out of range 1 to " + std::to_string(code->maxHitPoints));
                }
                // The same number lands in a different field by kind. Moves are stored as written,
                // while hit points are stored as the layers above the last one: "K3" gives layer 2
                // and "F3" gives layer0 2.
                if (code->kind == BonusItemTypes::AddMovesItem)
                    block.count = hitPoints;
                else if (code->kind == BonusItemTypes::FlatTire)
                    block.layer0 = hitPoints - 1;
                else
                    block.layer = hitPoints - 1;
                // The piece is written in its top-left cell and claims the cells to the right and
                // below. "G" at row 1, column 1 needs "#" in column 2 of row 1 and in columns 1
                // and 2 of row 2.
                if (code->footprint > 1) {
                    for (int dy = 0; dy < code->footprint; ++dy) {
                        for (int dx = 0; dx < code->footprint; ++dx) {
                            if (dx == 0 && dy == 0) continue;
                            int cx = x + dx, cy = y + dy;
                            if (cx >= width || cy >= height) {
                                fail(std::string(code->name) + " covers " + std::to_string(code->footprint) + " x " +
                                     std::to_string(code->footprint) + " cells and leaves the board");
                            }
                            // Looks at the raw text because these cells are usually not parsed
                            // yet. The claimed test keeps two large pieces from sharing a cell.
                            const std::string& other = rows[static_cast<size_t>(cy)][static_cast<size_t>(cx)];
                            size_t at = static_cast<size_t>(cx + cy * width);
                            if (other != "#" || covered[at]) {
                                fail(std::string(code->name) + " covers " + Cell(cx, cy) + ", which must be \"#\"");
                            }
                            covered[at] = true;
                        }
                    }
                }
            }
            if (!token.overlay.empty()) {
                const PieceCode* overlay = FindCode(token.overlay, true);
                if (!overlay) fail("unknown kind \"+" + token.overlay + "\"");
                // By now the block holds its final piece, so empty cells, covered cells and
                // special pieces can all be told apart. Both "_" and a colour letter count as
                // plain.
                if (block.type == BlocksTypes::None || coverMark[index] ||
                    (block.type == BlocksTypes::Item && block.prefab != kPlainPiece)) {
                    fail(std::string(overlay->name) + " lies only on a plain piece");
                }
                if (token.hasOverlayNumber && overlay->maxHitPoints == 0) {
                    fail(std::string(overlay->name) + " takes no hit points");
                }
                int hitPoints = token.hasOverlayNumber ? token.overlayNumber : 1;
                // Overlays with a limit of 0 still have one hit point, so the limit is raised to 1
                // for the range test.
                int most = std::max(1, overlay->maxHitPoints);
                if (hitPoints < 1 || hitPoints > most) {
                    fail("hit points " + std::to_string(hitPoints) + " of " + std::string(overlay->name) +
                         " out of range 1 to " + std::to_string(most));
                }
                // Over a random piece the block becomes an overlay block, while a coloured piece
                // stays an Item and keeps its colour. "_+I3" gives Overlap with prefab Ice, "r+I3"
                // gives Item with colour 0; both record Ice with currentHP 2.
                if (block.type == BlocksTypes::Square) {
                    block.type = BlocksTypes::Overlap;
                    block.prefab = std::string(overlay->name);
                }
                block.overlapBlockObject.gameObject = std::string(overlay->name);
                block.overlapBlockObject.currentHP = hitPoints - 1;
            }
        }
    }
    // Has to wait for the whole scan, since only then has every large piece claimed its cells.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t index = static_cast<size_t>(x + y * width);
            if (coverMark[index] && !covered[index]) {
                context.Fail(Cell(x, y) + ": \"#\" is covered by no piece of 2 x 2 cells");
            }
        }
    }
}

void LevelText::ReadGoals(Level& level, const engine::Json& value, engine::LoadContext& context) {
    if (!value.is_object()) context.Fail("expected goals as a map, such as {red: 20, Cone: 6}");
    level.targets.clear();
    std::string where = context.where;
    for (auto it = value.begin(); it != value.end(); ++it) {
        context.where = where + "." + it.key();
        if (!it.value().is_number_integer() || it.value().get<int>() < 1) {
            context.Fail("expected a count of 1 or more");
        }
        int count = it.value().get<int>();
        int color = ColorOfName(it.key());
        // Colours share one target with a slot each, other kinds get a target of their own and use
        // slot 0. {red: 20, blue: 10, Cone: 6} makes two targets: Colors with 20 in slot 0 and 10
        // in slot 3, then Cone with 6 in slot 0.
        std::string kind = color >= 0 ? kColorGoal : it.key();
        if (color < 0 && it.key() != kPlainPiece && !FindByName(it.key())) {
            context.Fail("unknown goal \"" + it.key() + "\"; a colour (red ...) or a piece kind (Cone ...)");
        }
        auto found =
            std::find_if(level.targets.begin(), level.targets.end(), [&](const Target& t) { return t.target == kind; });
        if (found == level.targets.end()) {
            Target target;
            target.index = static_cast<int>(level.targets.size());
            target.target = kind;
            level.targets.push_back(target);
            found = level.targets.end() - 1;
        }
        found->count.values[static_cast<size_t>(std::max(0, color))] = count;
    }
    // The location was narrowed to each goal in turn and is put back for whoever reads next.
    context.where = where;
}

void LevelText::ReadRewards(Level& level, const engine::Json& value, engine::LoadContext& context) {
    if (!value.is_array()) context.Fail("expected rewards as a list, such as [{Coins: 50}, {Life: 1}]");
    level.RewardsList.clear();
    std::string where = context.where;
    const engine::EnumInfo& kinds = engine::EnumTraits<LevelHandle::RewardType>::Info();
    for (size_t i = 0; i < value.size(); ++i) {
        context.where = where + "[" + std::to_string(i) + "]";
        const engine::Json& row = value[i];
        // Only the shape, the kind and the number type are tested here. Negative counts and
        // repeated kinds are left to Check.
        if (!row.is_object() || row.size() != 1) context.Fail("expected one kind and its count, such as {Coins: 50}");
        const int* kind = kinds.ValueOf(row.begin().key());
        if (!kind) context.Fail("unknown reward kind \"" + row.begin().key() + "\"");
        if (!row.begin().value().is_number_integer()) context.Fail("expected a whole number");
        level.RewardsList.emplace_back(static_cast<LevelHandle::RewardType>(*kind), row.begin().value().get<int>());
    }
    context.where = where;
}

void LevelText::Check(Level& level, engine::LoadContext& context) {
    std::string file;
    if (!level.where_.empty()) {
        const auto& [key, where] = *level.where_.begin();
        // Strips the key and the two characters before it to get the part shared by all fields:
        // "L1: moves" has 9 characters, less 5 and 2, which leaves "L1". It serves fields that
        // were never written and so have no location.
        file = where.size() > key.size() + 2 ? where.substr(0, where.size() - key.size() - 2) : where;
    }
    auto fail = [&](const std::string& key, const std::string& message) {
        auto found = level.where_.find(key);
        context.where = found != level.where_.end() ? found->second : file + ": " + key;
        context.Fail(message);
    };
    // Comes first because the later tests read the size and blocks that only a board provides.
    if (!level.where_.count("board")) fail("board", "a level needs a board");
    if (level.moves < 1) fail("moves", "a level needs 1 move or more");
    if (level.colors < kMinColors || level.colors > kMaxColors) {
        fail("colors", "colour count " + std::to_string(level.colors) + " out of range " + std::to_string(kMinColors) +
                           " to " + std::to_string(kMaxColors));
    }
    // A written size is optional, with 0 x 0 standing for none. The size taken from the board is
    // the one used.
    if (level.writtenSize_ != glm::ivec2{0, 0} && level.writtenSize_ != level.size) {
        fail("size", "wrong grid size: " + std::to_string(level.writtenSize_.x) + " x " +
                         std::to_string(level.writtenSize_.y) + " written, the board is " +
                         std::to_string(level.size.x) + " x " + std::to_string(level.size.y));
    }
    const auto& stars = level.stars.values;
    // The count is tested first so that the indexing after it stays in range. Equal thresholds are
    // refused too.
    if (stars.size() != 3 || stars[0] < 1 || stars[1] <= stars[0] || stars[2] <= stars[1]) {
        fail("stars", "expected three rising star thresholds above 0, such as [1000, 2000, 3000]");
    }
    std::set<LevelHandle::RewardType> paid;
    for (const auto& row : level.RewardsList) {
        if (row.count < 0) fail("rewards", "reward " + row.name + " has a count below 0");
        if (!paid.insert(row.RewardType).second) fail("rewards", "repeated reward kind " + row.name);
    }

    // Colours and what the board holds for the goals.
    std::map<std::string, int> supply;
    int playable = 0;
    for (int y = 0; y < level.size.y; ++y) {
        for (int x = 0; x < level.size.x; ++x) {
            const LevelBlock& block = level.Block(x, y);
            // Counts cells under large pieces as well, as their blocks are Square.
            if (block.type != BlocksTypes::None) ++playable;
            if (block.type == BlocksTypes::Item && block.color >= level.colors) {
                fail("board", Cell(x, y) + ": colour " + ColorName(block.color) + " out of range for " +
                                  std::to_string(level.colors) + " colours");
            }
            if (block.type == BlocksTypes::Item) {
                const PieceCode* code = FindByName(block.prefab);
                int yield = code ? code->goalYield : 1;
                supply[block.prefab] += yield == kPerHitPoint ? block.layer + 1 : yield;
            }
            // An overlay adds 1 however many hit points it has. A random piece under one is an
            // Overlap block, not an Item, so its prefab is not counted a second time above.
            if (!block.overlapBlockObject.Empty()) supply[block.overlapBlockObject.gameObject] += 1;
        }
    }
    if (playable == 0) fail("board", "the board has no playable cell");
    for (const Target& target : level.targets) {
        std::string key = "goals." + target.target;
        if (target.target == kColorGoal) {
            for (int color = 0; color < CountArray::kSlots; ++color) {
                if (target.count.values[static_cast<size_t>(color)] > 0 && color >= level.colors) {
                    fail(std::string("goals.") + ColorName(color),
                         "the board has only " + std::to_string(level.colors) + " colours");
                }
            }
            continue;
        }
        const PieceCode* code = FindByName(target.target);
        int asked = target.count.values[0];
        if (target.target == kPlainPiece || (code && IsBonus(code->kind))) continue;  // made by play
        // A kind that is not on the board reads as 0 here, so asking for even one of it fails
        // below.
        int held = supply[target.target];
        if (code && code->kind == BonusItemTypes::Oil) {
            // Oil spreads over the board: it needs a first cell, and cannot cover more than the board.
            if (held == 0 || asked > playable) {
                fail(key, "the board cannot supply " + std::to_string(asked) + " (it holds " + std::to_string(held) +
                              " and has " + std::to_string(playable) + " cells)");
            }
        } else if (asked > held) {
            fail(key, "the board cannot supply " + std::to_string(asked) + " (it holds " + std::to_string(held) + ")");
        }
    }
}
