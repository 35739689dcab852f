#pragma once
// The goal records: a goal kind (TargetScriptable, the record "Targets/<kind>") lists the pictures that count for
// it; a level's goal names a kind and asks for an amount per picture. The board turns a level's goals into goal
// groups (TargetSprite), one goal widget each.
#include "engine/assets/Asset.h"
#include "game/puzzle/level/Level.h"

#include <string>
#include <vector>

namespace engine {
class Template;
struct Sprite;
}  // namespace engine

// One picture of a goal kind.
struct SpriteObject {
    TILVARO_RECORD(SpriteObject)
public:
    const engine::Sprite* icon = nullptr;         // the piece as it lies on the board
    const engine::Sprite* iconDisplay = nullptr;  // shown in the widget instead, when set
    bool uiSprite = false;                        // closes a goal group and gives its widget picture and count
    int count = 0;
};

// A goal kind.
class TargetScriptable : public engine::Asset {
    TILVARO_TYPE(TargetScriptable, engine::Asset)

public:
    bool showInEditor = true;
    TargetActions action = TargetActions::Destroy;
    bool countFromField = false;  // the goal left is the number of matching pieces on the board
    std::vector<SpriteObject> targetSprites;
    // When set, pieces count by this template's name instead of by picture.
    const engine::Template* prefab = nullptr;

    static std::string PathOf(const std::string& kind) { return "Targets/" + kind; }
};

// One goal group, built at run time: the pictures that count (element 0 is the widget's) and the amount.
struct TargetSprite {
    std::vector<const engine::Sprite*> sprites;
    std::vector<const engine::Sprite*> spritesDisplay;
    int count = 0;
    bool countFromField = false;
    const engine::Template* prefab = nullptr;

    // The groups of a level's goals, in the order of the goals and of their kinds' pictures. A kind whose record
    // is missing gives no group.
    static std::vector<TargetSprite> Build(const Level& level);
};
