/*
 * Describes how a level record and the records inside it are read, and answers questions about
 * stars and rewards. Each top-level key of a level has its own reader, which notes the key's
 * place, reads the value and then reports that it is done, with goals, board and rewards handed to
 * LevelText. Once the record is loaded, OnLoaded takes a missing level number from the path. The
 * reward methods then work on the rows that were read.
 */
#include "game/puzzle/level/Level.h"

#include "engine/assets/AssetCodecs.h"

#include "game/puzzle/level/LevelEnums.h"
#include "game/puzzle/level/LevelText.h"

TILVARO_DEFINE_RECORD(StarsArray)
void StarsArray::Describe(engine::TypeBuilder<StarsArray>& t) { t.Field("values", &StarsArray::values); }

// Counts the thresholds reached instead of stopping at the first one missed, so their order does
// not matter. With 100, 200 and 300, a score of 250 earns 2 stars and exactly 300 earns 3. An
// empty list earns 0.
int StarsArray::GetEarnedStars(int score) const {
    int stars = 0;
    for (int threshold : values) {
        if (score >= threshold) ++stars;
    }
    return stars;
}

TILVARO_DEFINE_RECORD(CountArray)
void CountArray::Describe(engine::TypeBuilder<CountArray>& t) { t.Field("values", &CountArray::values); }

TILVARO_DEFINE_RECORD(Target)
void Target::Describe(engine::TypeBuilder<Target>& t) {
    t.Field("index", &Target::index).Field("target", &Target::target).Field("count", &Target::count);
}

TILVARO_DEFINE_RECORD(OverlapItemEditor)
void OverlapItemEditor::Describe(engine::TypeBuilder<OverlapItemEditor>& t) {
    t.Field("gameObject", &OverlapItemEditor::gameObject).Field("currentHP", &OverlapItemEditor::currentHP);
}

TILVARO_DEFINE_RECORD(LevelBlock)
void LevelBlock::Describe(engine::TypeBuilder<LevelBlock>& t) {
    t.Field("type", &LevelBlock::type)
        .Field("prefab", &LevelBlock::prefab)
        .Field("color", &LevelBlock::color)
        .Field("count", &LevelBlock::count)
        .Field("layer", &LevelBlock::layer)
        .Field("layer0", &LevelBlock::layer0)
        .Field("overlapBlockObject", &LevelBlock::overlapBlockObject)
        .Field("size", &LevelBlock::size)
        .Field("secondClick", &LevelBlock::secondClick)
        .Field("rotate", &LevelBlock::rotate);
}

TILVARO_DEFINE_RECORD(TSVParseObject)
void TSVParseObject::Describe(engine::TypeBuilder<TSVParseObject>& t) {
    t.Field("id", &TSVParseObject::id)
        .Field("score", &TSVParseObject::score)
        .Field("stars", &TSVParseObject::stars)
        .Field("level", &TSVParseObject::level)
        .Field("colors", &TSVParseObject::colors)
        .Field("moves", &TSVParseObject::moves)
        .Field("fail", &TSVParseObject::fail)
        .Field("winChance", &TSVParseObject::winChance);
}

TILVARO_DEFINE_RECORD(LevelReward)
void LevelReward::Describe(engine::TypeBuilder<LevelReward>& t) {
    t.Field("name", &LevelReward::name)
        .Field("RewardType", &LevelReward::RewardType)
        .Field("count", &LevelReward::count);
}

TILVARO_DEFINE_RECORD(RewardPrefabs)
void RewardPrefabs::Describe(engine::TypeBuilder<RewardPrefabs>& t) {
    t.Field("name", &RewardPrefabs::name)
        .Field("RewardType", &RewardPrefabs::RewardType)
        .Field("prefab", &RewardPrefabs::prefab);
}

// The row's name is taken from the enum's name table and dereferenced unchecked, so kind must be
// one of the named values and not a number cast to the type.
RewardPrefabs::RewardPrefabs(LevelHandle::RewardType kind, const engine::Template* row)
    : name(*engine::EnumTraits<LevelHandle::RewardType>::Info().NameOf(static_cast<int>(kind))),
      RewardType(kind),
      prefab(row) {}

// The name comes from the same table, so the same precondition holds for kind. The count is stored
// as given, even 0 or below, and GetRewards filters such rows later.
LevelReward::LevelReward(LevelHandle::RewardType kind, int count)
    : name(*engine::EnumTraits<LevelHandle::RewardType>::Info().NameOf(static_cast<int>(kind))),
      RewardType(kind),
      count(count) {}

TILVARO_DEFINE_TYPE(Level)
void Level::Describe(engine::TypeBuilder<Level>& t) {
    using engine::FieldKind;
    using engine::Json;
    using engine::LoadContext;
    // Every field notes where it was read, so that the whole-level check names the key at fault.
    auto plain = [&t](const char* name, int Level::*member) {
        // The inner reader captures name and member by value because it runs when a record is
        // loaded, after this helper has gone out of scope.
        t.Custom(name, FieldKind::Int, "", [name, member](Level& level, const Json& v, LoadContext& c) {
            // Note has to come before the read and Done after it. A new field must keep this pair,
            // or the whole-level check loses track of where the field was read and whether reading
            // has finished.
            LevelText::Note(level, name, c);
            engine::FieldCodec<int>::Read(level.*member, v, c);
            LevelText::Done(level);
        });
    };
    plain("num", &Level::num);
    plain("moves", &Level::moves);
    plain("colors", &Level::colors);
    // Stored in writtenSize_ and not in size, so a written size can't override the one the board
    // gives.
    t.Custom("size", FieldKind::Vector, "2", [](Level& level, const Json& v, LoadContext& c) {
        LevelText::Note(level, "size", c);
        // The board gives the size; a size written beside it must agree (checked with the whole level).
        engine::FieldCodec<glm::ivec2>::Read(level.writtenSize_, v, c);
        LevelText::Done(level);
    });
    // Read straight into the values, so the file holds a plain list such as [100, 200, 300] and
    // not an object with a values key.
    t.Custom("stars", FieldKind::List, "", [](Level& level, const Json& v, LoadContext& c) {
        LevelText::Note(level, "stars", c);
        engine::FieldCodec<std::vector<int>>::Read(level.stars.values, v, c);
        LevelText::Done(level);
    });
    // Goals have no fixed field type here: the raw JSON goes to LevelText, which turns it into the
    // level's targets.
    t.Custom("goals", FieldKind::Json, "", [](Level& level, const Json& v, LoadContext& c) {
        LevelText::Note(level, "goals", c);
        LevelText::ReadGoals(level, v, c);
        LevelText::Done(level);
    });
    t.Custom("board", FieldKind::String, "", [](Level& level, const Json& v, LoadContext& c) {
        LevelText::Note(level, "board", c);
        LevelText::ReadBoard(level, v, c);
        LevelText::Done(level);
    });
    t.Custom("rewards", FieldKind::List, "", [](Level& level, const Json& v, LoadContext& c) {
        LevelText::Note(level, "rewards", c);
        LevelText::ReadRewards(level, v, c);
        LevelText::Done(level);
    });
}

// One block for each cell of the default 6 x 6 size, so Block(5, 5), at index 5 + 5 * 6 = 35, is
// valid before any board is read. Whoever changes size must resize Blocks with it.
Level::Level() : Blocks(36) {}

std::map<LevelHandle::RewardType, int> Level::GetRewards() const {
    std::map<LevelHandle::RewardType, int> out;
    for (const auto& row : RewardsList) {
        // Assignment, not addition: if a kind did occur twice with a count above 0, the later row
        // would win.
        if (row.count > 0) out[row.RewardType] = row.count;
    }
    return out;
}

// Stops at the first row of the kind even when its count is 0, whereas GetRewards passes over such
// a row.
int Level::GetReward(LevelHandle::RewardType kind) const {
    for (const auto& row : RewardsList) {
        if (row.RewardType == kind) return row.count;
    }
    return 0;
}

// Sets default amounts on rows that already exist and adds none, so a level without a Coins row
// still pays no coins. The two flags limit the change to the first row of each kind, and later
// rows keep their counts.
void Level::InitRewards() {
    bool coins = false, crystals = false;
    for (auto& row : RewardsList) {
        // The comma joins both assignments into one statement, so the flag is set only when the
        // count is.
        if (row.RewardType == LevelHandle::RewardType::Coins && !coins) row.count = 400, coins = true;
        if (row.RewardType == LevelHandle::RewardType::Crystals && !crystals) row.count = 10, crystals = true;
    }
}

// OnLoaded reads the number back from this form, so the "Level_" part must stay the same in both.
std::string Level::PathOf(int number) { return "Levels/Level_" + std::to_string(number); }

void Level::OnLoaded() {
    // A number of 0 means the record did not write one; any other number is kept, even if the file
    // name differs.
    if (num != 0) return;
    const std::string& path = Path();
    // The search runs from the end, so a folder with the same text earlier in the path does not
    // matter.
    const size_t at = path.rfind("Level_");
    if (at == std::string::npos) return;
    // Skips the 6 characters of "Level_". In "Levels/Level_12" the match is at 7, so the text from
    // 13 on is "12".
    const std::string digits = path.substr(at + 6);
    // At most 6 digits and nothing else, so std::stoi can neither throw nor overflow. A name such
    // as "Level_12b" leaves the number at 0.
    if (!digits.empty() && digits.size() <= 6 && digits.find_first_not_of("0123456789") == std::string::npos)
        num = std::stoi(digits);
}
