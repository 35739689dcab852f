#pragma once
// Goal kinds and goal groups. A level names each goal by its kind ("Colors", "Cone" ...); the kind is the record
// "Targets/<name>" (TargetScriptable), a list of pictures with the entries that close a goal group. When a level
// loads, the board turns the level's goals into goal groups (TargetSprite) by BuildTargetGroups, and the goal panel
// shows one widget per group. Records are shared for the run; groups are plain values owned by whoever built them.
#include "engine/assets/Asset.h"
#include "game/puzzle/level/Level.h"

#include <string>
#include <vector>

namespace engine {
struct Sprite;
}

// One picture of a goal kind.
struct SpriteObject {
    TILVARO_RECORD(SpriteObject)
public:
    const engine::Sprite* icon = nullptr;         // the piece as it lies on the board
    const engine::Sprite* iconDisplay = nullptr;  // shown on the widget and on flying copies instead, when set
    bool uiSprite = false;                        // closes a goal group and gives it its picture and count
    int count = 0;                                // not read by the game
};

// A goal kind. The level's counts line up with targetSprites, one slot per entry.
class TargetScriptable : public engine::Asset {
    TILVARO_TYPE(TargetScriptable, engine::Asset)

public:
    static constexpr const char* kFolder = "Targets/";

    bool showInEditor = true;  // level editor only
    TargetActions action = TargetActions::Destroy;  // level editor only
    // The remaining count is the number of matching pieces on the board, not a count-down.
    bool countFromField = false;
    std::vector<SpriteObject> targetSprites;
    // The template (pool) name of the kind's piece; when set, pieces are matched by name instead of by picture.
    std::string prefab;
};

// A goal group: what one goal widget counts.
struct TargetSprite {
    // The pictures that count; element 0 is the widget's picture.
    std::vector<const engine::Sprite*> sprites;
    // Display pictures parallel to sprites (null where a picture has none); element 0, when set, replaces
    // sprites[0] on the widget and on flying copies.
    std::vector<const engine::Sprite*> spritesDisplay;
    int count = 0;  // the count the level asks for
    bool countFromField = false;
    std::string prefab;  // see TargetScriptable::prefab
};

// The goal groups of a level's goals, in the order of the goals and of their kinds' entries. A goal whose kind has
// no record is logged and left out.
std::vector<TargetSprite> BuildTargetGroups(const std::vector<Target>& targets);
// The groups of one goal of a given kind: entries asked for with 0 are skipped (unless counted from the board), and
// each uiSprite entry closes a group with every other entry's pictures appended; pictures gathered after the last
// uiSprite entry are dropped.
void AppendTargetGroups(const TargetScriptable& kind, const CountArray& count, std::vector<TargetSprite>& out);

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
