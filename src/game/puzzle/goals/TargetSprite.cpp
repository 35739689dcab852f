/*
 * Registers the fields of the goal records and turns a level's goals into the groups that widgets
 * count. Build loads the record of each goal's kind and lets Append add to one shared list, so a
 * single goal may give several groups or none.
 */
#include "game/puzzle/goals/TargetSprite.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/puzzle/level/LevelEnums.h"

TILVARO_DEFINE_RECORD(SpriteObject)
void SpriteObject::Describe(engine::TypeBuilder<SpriteObject>& t) {
    t.Field("icon", &SpriteObject::icon)
        .Field("iconDisplay", &SpriteObject::iconDisplay)
        .Field("uiSprite", &SpriteObject::uiSprite)
        .Field("count", &SpriteObject::count);
}

TILVARO_DEFINE_TYPE(TargetScriptable)
void TargetScriptable::Describe(engine::TypeBuilder<TargetScriptable>& t) {
    t.Field("showInEditor", &TargetScriptable::showInEditor)
        .Field("action", &TargetScriptable::action)
        .Field("countFromField", &TargetScriptable::countFromField)
        .Field("targetSprites", &TargetScriptable::targetSprites)
        .Field("prefab", &TargetScriptable::prefab);
}

TILVARO_DEFINE_TYPE(PrefabList)
void PrefabList::Describe(engine::TypeBuilder<PrefabList>& t) { t.Field("prefabs", &PrefabList::prefabs); }

TILVARO_DEFINE_RECORD(JsonLevelSettings)
void JsonLevelSettings::Describe(engine::TypeBuilder<JsonLevelSettings>& t) {
    t.Field("level", &JsonLevelSettings::level)
        .Field("colors", &JsonLevelSettings::colors)
        .Field("moves", &JsonLevelSettings::moves);
}

// With entries A (uiSprite), B (uiSprite) and C (plain) and counts 5, 0, 2, A closes a group of A
// and C with count 5, B is skipped, and C, gathered last, closes nothing: one group results.
void TargetSprite::Append(const TargetScriptable& kind, const CountArray& count, std::vector<TargetSprite>& out) {
    const auto& entries = kind.targetSprites;
    TargetSprite current;
    for (size_t j = 0; j < entries.size(); ++j) {
        // A level may list fewer counts than the kind has entries; a missing slot reads as 0.
        int asked = j < count.values.size() ? count.values[j] : 0;
        if (asked == 0 && !kind.countFromField) continue;
        current.sprites.push_back(entries[j].icon);
        current.spritesDisplay.push_back(entries[j].iconDisplay);
        if (!entries[j].uiSprite) continue;
        current.count = asked;
        current.countFromField = kind.countFromField;
        for (const SpriteObject& other : entries) {
            if (other.uiSprite) continue;
            current.sprites.push_back(other.icon);
            // Pushed even when null, because spritesDisplay has to stay parallel to sprites.
            current.spritesDisplay.push_back(other.iconDisplay);
        }
        current.prefab = kind.prefab;
        out.push_back(std::move(current));
        // current was moved from, so the next group starts from a fresh value.
        current = TargetSprite{};
    }
}

std::vector<TargetSprite> TargetSprite::Build(const Level& level) {
    std::vector<TargetSprite> groups;
    for (const Target& goal : level.targets) {
        const std::string path = TargetScriptable::PathOf(goal.target);
        // Tested before loading, so that a missing record is logged by name and the remaining
        // goals still get their groups.
        if (!engine::Resources::Exists<TargetScriptable>(path)) {
            engine::Log::Error("Goal kind \"{}\" has no record {}", goal.target, path);
            continue;
        }
        if (const TargetScriptable* kind = engine::Resources::Load<TargetScriptable>(path)) {
            Append(*kind, goal.count, groups);
        }
    }
    return groups;
}
