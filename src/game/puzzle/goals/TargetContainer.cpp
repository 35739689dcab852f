/*
 * Builds one goal widget per target group and keeps the counts of secondary panels in step with
 * the running level. The main panel (mainForWin) builds once the level has loaded and publishes
 * its widgets in the level's targetObjects; other panels rebuild on every enable and then copy
 * their counts from that list. The groups come from the running field, or from the level record
 * for a preview or when there is no level controller.
 */
#include "game/puzzle/goals/TargetContainer.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/LevelManager.h"

TILVARO_DEFINE_TYPE(TargetContainer)
void TargetContainer::Describe(engine::TypeBuilder<TargetContainer>& t) {
    t.Field("targetPrefab", &TargetContainer::targetPrefab)
        .Field("tempGUI", &TargetContainer::tempGUI)
        .Field("mainForWin", &TargetContainer::mainForWin)
        .Field("isCrossNeed", &TargetContainer::isCrossNeed)
        .Field("preview", &TargetContainer::preview);
    t.Operation("Regenerate", &TargetContainer::Regenerate).Operation("UpdateCounts", &TargetContainer::UpdateCounts);
}

void TargetContainer::Start() {
    if (mainForWin) StartRoutine(BuildWhenLevelLoaded());
}

engine::Routine TargetContainer::BuildWhenLevelLoaded() {
    co_await engine::Until([] {
        LevelManager* level = LevelManager::Instance;
        // Without a level controller there is nothing to wait for, so the panel builds from the
        // record.
        return !level || level->levelLoaded;
    });
    if (!targetPrefabs.empty()) DeleteAll();
    PrepareTargets();
}

void TargetContainer::OnEnable() {
    // The main panel is left to Start, because the field's targets are wanted only after loading.
    if (mainForWin) return;
    if (!targetPrefabs.empty()) DeleteAll();
    PrepareTargets();
    UpdateCounts();
}

void TargetContainer::PrepareTargets() {
    std::vector<TargetSprite> groups;
    // A running level without a field yields no groups, and the panel then stays empty; the record
    // is not used in that case.
    if (LevelManager* level = LevelManager::Instance; level && !preview) {
        if (Field* field = level->field.Get()) groups = field->targets;
    } else {
        int number = 1;
        if (GameManager* manager = GameManager::Instance) number = manager->_mapProgressManager.CurrentLevel();
        std::string path = Level::PathOf(number);
        if (!engine::Resources::Exists<Level>(path)) {
            engine::Log::Error("Goals: no level record {}", path);
        } else if (const Level* record = engine::Resources::Load<Level>(path)) {
            groups = TargetSprite::Build(*record);
        }
    }
    AddTargets(groups);
}

void TargetContainer::AddTargets(const std::vector<TargetSprite>& instanceTargets) {
    LevelManager* level = LevelManager::Instance;
    // Only the main panel may reset the shared list, as the other panels read their counts from
    // it.
    if (mainForWin && level) level->targetObjects.clear();
    targetObjects.clear();
    if (!targetPrefab) {
        if (!instanceTargets.empty()) engine::Log::Error("Goals: panel {} has no widget template", GetEntity().Name());
        return;
    }
    engine::Runtime& runtime = GetEntity().GetRuntime();
    for (const TargetSprite& group : instanceTargets) {
        engine::Entity* widget = runtime.Instantiate(*targetPrefab, &GetEntity());
        if (auto* rect = widget->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({0, 0});
        else
            widget->SetLocalPosition({0, 0, 0});
        widget->SetLocalScale({1, 1, 1});
        // Listed before the component check, so that DeleteAll also removes a widget that has no
        // TargetObject.
        targetPrefabs.emplace_back(widget);
        auto* target = widget->GetComponent<TargetObject>();
        if (!target) continue;
        target->isCrossNeed = isCrossNeed;
        target->SetTargetBind(group);
        target->SetDisplayImage(group.sprites.empty() ? nullptr : group.sprites[0],
                                group.spritesDisplay.empty() ? nullptr : group.spritesDisplay[0]);
        // A temporary panel shows its widgets but lists none of them, so UpdateCounts leaves them
        // as they were bound.
        if (tempGUI) continue;
        if (mainForWin && level) level->targetObjects.emplace_back(target);
        targetObjects.emplace_back(target);
    }
}

// Removes the widgets only; targetObjects keeps its old references until AddTargets clears it, so
// a rebuild should follow.
void TargetContainer::DeleteAll() {
    engine::Runtime& runtime = GetEntity().GetRuntime();
    for (auto& widget : targetPrefabs) {
        if (engine::Entity* object = widget.Get()) {
            // Switched off first, so that the old widget is out of sight whenever its destruction
            // takes effect.
            object->SetActive(false);
            runtime.Destroy(object);
        }
    }
    targetPrefabs.clear();
}

void TargetContainer::Regenerate() {
    if (!targetPrefabs.empty()) DeleteAll();
    PrepareTargets();
}

void TargetContainer::UpdateCounts() {
    LevelManager* level = LevelManager::Instance;
    // The widgets are paired by index, so the level's list must be at least as long as this one.
    // With 2 running widgets and 3 here, nothing is updated.
    if (preview || !level || level->targetObjects.size() < targetObjects.size()) return;
    for (size_t i = 0; i < targetObjects.size(); ++i) {
        TargetObject* mine = targetObjects[i].Get();
        TargetObject* running = level->targetObjects[i].Get();
        // Either widget may have been destroyed since it was listed; that pair is skipped and the
        // rest keep their places.
        if (!mine || !running) continue;
        mine->count = running->count;
        mine->UpdateTarget(mainForWin);
    }
}
