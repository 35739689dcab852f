#pragma once
// A puzzle level as authored: moves, colours, board, goals, star thresholds and rewards, loaded from the record
// "Levels/Level_N". The level controller loads it when a level starts and hands it to the board; the goal panels and
// the game manager read it too. The game never changes a loaded level. The file is written by hand (see
// content/Levels/README.md) and read by LevelText; the checks that keep a level playable run when the content is
// built and fail with the file and key.
#include "engine/assets/Asset.h"
#include "engine/core/Type.h"

namespace engine {
class Template;
}

#include <glm/vec2.hpp>

#include <map>
#include <string>
#include <vector>

// What a level block and a board cell are.
enum class BlocksTypes { None = 0, Square = 1, Item = 2, Overlap = 3 };

// The kind of a piece; Rocket, Dynamite and ColorBomb are also the bonus kinds. 26 is not used.
enum class BonusItemTypes {
    Rocket = 0,
    Dynamite = 1,
    ColorBomb = 2,
    None = 3,
    Wheel = 4,
    Stone = 5,
    Oil = 6,
    Lamp = 7,
    Item = 8,
    Ice = 9,
    Foam = 10,
    Cone = 11,
    ColorHeadlight = 12,
    Coconut = 13,
    Chain = 14,
    Bubble = 15,
    BoxItemColor = 16,
    BigWheel = 17,
    BallItemNoncolor = 18,
    AddMovesItem = 19,
    FlatTire = 20,
    Speedometer = 21,
    Marshmallow = 22,
    CrosswalkSign = 23,
    Trailer = 24,
    MixedCooler = 25,
    Cooler = 27,
};

enum class EditorIconTypes { None = 0, Layered = 1, Rotatable = 2 };

// What a goal kind asks of its pieces.
enum class TargetActions { Spread = 0, ReachBottom = 1, Destroy = 2 };

// Colour indexes shared by the pieces besides 0 to colors - 1.
constexpr int kAnyColor = 999;
constexpr int kNoColor = -1000;

// Star thresholds; a score earns one star per threshold it reaches, sorted or not.
struct StarsArray {
    TILVARO_RECORD(StarsArray)
public:
    std::vector<int> values{100, 200, 300};
    int GetEarnedStars(int score) const;
};

// The amounts a goal asks for, one per picture of its goal kind; 0 asks for nothing.
struct CountArray {
    TILVARO_RECORD(CountArray)
public:
    static constexpr int kSlots = 20;
    std::vector<int> values = std::vector<int>(kSlots, 0);
};

// One goal: the goal kind by name ("Colors" for plain pieces by colour, else a piece kind such as "Cone") and its
// amounts.
struct Target {
    TILVARO_RECORD(Target)
public:
    int index = 0;
    std::string target;
    CountArray count;
};

// An overlay piece on a block: its template name (the pool name) and hit points - 1.
struct OverlapItemEditor {
    TILVARO_RECORD(OverlapItemEditor)
public:
    std::string gameObject;
    int currentHP = 0;
    bool Empty() const { return gameObject.empty(); }
};

// One cell of the level as authored, at index x + y * width.
struct LevelBlock {
    TILVARO_RECORD(LevelBlock)
public:
    BlocksTypes type = BlocksTypes::None;
    std::string prefab;  // Item: the piece's template name; Overlap: the overlay's
    int color = 0;
    int count = 0;   // moves granted by an add-moves piece
    int layer = 0;   // starting layer of a layered piece
    int layer0 = 0;  // a snail starts with layer0 + 1 hit points
    OverlapItemEditor overlapBlockObject;
    glm::ivec2 size{1, 1};
    EditorIconTypes secondClick = EditorIconTypes::None;
    bool rotate = false;
};

// A simulated play; kept with the level, read by nothing in the game.
struct TSVParseObject {
    TILVARO_RECORD(TSVParseObject)
public:
    int id = 0, score = 0, stars = 0, level = 0, colors = 0, moves = 0;
    bool fail = false;
    int winChance = 0;
};

namespace LevelHandle {
// What a won level pays; apart from the economy's reward kinds.
enum class RewardType { Coins = 0, Crystals = 1, Life = 2, Booster1 = 3, Booster2 = 4, Booster3 = 5, LevelXP = 6 };
}  // namespace LevelHandle

struct LevelReward {
    TILVARO_RECORD(LevelReward)
public:
    LevelReward() = default;
    LevelReward(LevelHandle::RewardType kind, int count);
    std::string name;
    LevelHandle::RewardType RewardType = LevelHandle::RewardType::Coins;
    int count = 0;
};

// A row of the reward widget tables: which row template shows a reward kind.
struct RewardPrefabs {
    TILVARO_RECORD(RewardPrefabs)
public:
    RewardPrefabs() = default;
    RewardPrefabs(LevelHandle::RewardType kind, const engine::Template* row);
    std::string name;
    LevelHandle::RewardType RewardType = LevelHandle::RewardType::Coins;
    const engine::Template* prefab = nullptr;  // a LevelRewardItem row
};

class Level : public engine::Asset {
    TILVARO_TYPE(Level, engine::Asset)

public:
    Level();

    int num = 0;
    int moves = 20;
    int colors = 4;
    glm::ivec2 size{6, 6};
    StarsArray stars;
    std::vector<Target> targets;
    std::vector<LevelBlock> Blocks;
    std::vector<TSVParseObject> simulationAggregate;
    std::vector<LevelReward> RewardsList;

    // Rows whose count is above 0; a kind may occur once among them (the content build makes sure).
    std::map<LevelHandle::RewardType, int> GetRewards() const;
    // The count of the first row of that kind, 0 without one.
    int GetReward(LevelHandle::RewardType kind) const;
    void InitRewards();

    const LevelBlock& Block(int x, int y) const { return Blocks[static_cast<size_t>(x + y * size.x)]; }
    // The resource path of a level number.
    static std::string PathOf(int number);
    // A level that does not write its number is the number of its file ("Levels/Level_12" is 12).
    void OnLoaded() override;

private:
    friend class LevelText;
    // The file and key of each field as read, so that checks run after the whole record name the right key.
    std::map<std::string, std::string> where_;
    glm::ivec2 writtenSize_{0, 0};  // the optional `size` key; 0 x 0 when absent
    bool checkPending_ = false;
    int fieldsBegun_ = 0, fieldsDone_ = 0;
};
