#pragma once
// A goal panel: one goal widget per goal group, laid out by the panel's template. The level's own panel
// (mainForWin) lives in the puzzle, builds its widgets once when the level has loaded and registers them with the
// level controller, whose end test asks them whether the level is won. Panels on other screens show the goals of
// the level about to be played, rebuilt whenever they are enabled, and copy the running counts during a level.
// The panel owns the widget objects it creates.
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/puzzle/goals/TargetSprite.h"

#include <vector>

namespace engine {
class Template;
}

class TargetObject;

class TargetContainer : public engine::Component {
    TILVARO_TYPE(TargetContainer, engine::Component)

public:
    const engine::Template* targetPrefab = nullptr;
    bool tempGUI = false;     // widgets are shown but registered nowhere
    bool mainForWin = false;  // the level's own panel, whose widgets decide the win
    bool isCrossNeed = false;
    // Always the goals of the level about to be played, from its record, never the running board's or its counts.
    bool preview = false;
    std::vector<engine::Ref<engine::Entity>> targetPrefabs;
    std::vector<engine::Ref<TargetObject>> targetObjects;

    void Start() override;
    void OnEnable() override;

    // The groups of the running level's board, or, outside a level, of the level about to be played.
    void PrepareTargets();
    void AddTargets(const std::vector<TargetSprite>& instanceTargets);
    void DeleteAll();
    void Regenerate();
    // Copies the running counts from the level controller's widgets.
    void UpdateCounts();

private:
    // The main panel waits until the board has built its goal groups.
    engine::Routine BuildWhenLevelLoaded();
};
