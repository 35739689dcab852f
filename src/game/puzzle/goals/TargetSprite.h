#pragma once
// The goal records: a goal kind (TargetScriptable, the record "Targets/<kind>") lists the pictures that count for
// it; a level's goal names a kind and asks for an amount per picture. The board turns a level's goals into goal
// groups (TargetSprite), one goal widget each. Records are shared for the run; groups are plain values owned by
// whoever built them.
#include "engine/assets/Asset.h"
#include "game/puzzle/level/Level.h"

#include <string>
#include <vector>

namespace engine {
struct Sprite;
}  // namespace engine

// One picture of a goal kind.
struct SpriteObject {
    TILVARO_RECORD(SpriteObject)
public:
    const engine::Sprite* icon = nullptr;         // the piece as it lies on the board
    const engine::Sprite* iconDisplay = nullptr;  // shown in the widget and on flying copies instead, when set
    bool uiSprite = false;                        // closes a goal group and gives its widget picture and count
    int count = 0;                                // not read by the game
};

// A goal kind. A level's counts line up with targetSprites, one slot per entry.
class TargetScriptable : public engine::Asset {
    TILVARO_TYPE(TargetScriptable, engine::Asset)

public:
    bool showInEditor = true;                       // level editor only
    TargetActions action = TargetActions::Destroy;  // level editor only
    bool countFromField = false;                    // the goal left is the number of matching pieces on the board
    std::vector<SpriteObject> targetSprites;
    // The template (pool) name of the kind's piece; when set, pieces count by that name instead of by picture.
    std::string prefab;

    static std::string PathOf(const std::string& kind) { return "Targets/" + kind; }
};

// One goal group, built at run time: the pictures that count (element 0 is the widget's) and the amount.
struct TargetSprite {
    std::vector<const engine::Sprite*> sprites;
    // Parallel to sprites, null where a picture has none; element 0, when set, replaces sprites[0] on the widget.
    std::vector<const engine::Sprite*> spritesDisplay;
    int count = 0;
    bool countFromField = false;
    std::string prefab;

    // The groups of a level's goals, in the order of the goals and of their kinds' pictures. A kind whose record
    // is missing is logged and gives no group.
    static std::vector<TargetSprite> Build(const Level& level);
    // The groups of one goal: pictures asked for with 0 are skipped (unless counted from the board), each uiSprite
    // picture closes a group with every other picture of the kind appended, and pictures gathered after the last
    // uiSprite picture are dropped.
    static void Append(const TargetScriptable& kind, const CountArray& count, std::vector<TargetSprite>& out);
};

// Kept with the goal records for the level editor; the game reads neither.
class PrefabList : public engine::Asset {
    TILVARO_TYPE(PrefabList, engine::Asset)

public:
    std::vector<std::string> prefabs;
};

struct JsonLevelSettings {
    TILVARO_RECORD(JsonLevelSettings)
public:
    std::string level, colors, moves;
};
