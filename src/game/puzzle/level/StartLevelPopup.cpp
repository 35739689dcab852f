/*
 * Fills the banner from the running level, or takes just the number from GameManager when no level
 * runs, and then places the moves box according to what the goal slot shows.
 */
#include "game/puzzle/level/StartLevelPopup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/GameManager.h"
#include "game/puzzle/level/LevelManager.h"

TILVARO_DEFINE_TYPE(StartLevelPopup)
void StartLevelPopup::Describe(engine::TypeBuilder<StartLevelPopup>& t) {
    t.Field("title", &StartLevelPopup::title)
        .Field("moves", &StartLevelPopup::moves)
        .Field("movesBox", &StartLevelPopup::movesBox)
        .Field("goals", &StartLevelPopup::goals)
        .Field("movesBesideGoalsX", &StartLevelPopup::movesBesideGoalsX);
}

void StartLevelPopup::ShowBeforeAnimation() {
    LevelManager* level = LevelManager::Instance;
    int number = level ? level->levelNum : 0;
    if (!level && GameManager::Instance.Get()) number = GameManager::Instance->GetCurrentLevel();
    if (title) title->SetText("Level " + std::to_string(number));
    if (moves) {
        // Without a level or its counter the text is emptied, so the template's sample text cannot
        // show.
        if (level && level->moves)
            moves->SetText(std::to_string(level->moves->GetValue()));
        else
            moves->SetText("");
    }
    bool anyGoals = false;
    if (goals) {
        for (engine::Entity* child : goals->GetEntity().Children()) anyGoals = anyGoals || child->ActiveSelf();
    }
    // Only active children count as goals. One visible panel puts the box at -250 by default; a
    // slot with hidden panels only, or no slot, puts it at 0. The height is kept.
    if (movesBox) movesBox->SetAnchoredPosition({anyGoals ? movesBesideGoalsX : 0, movesBox->anchoredPosition.y});
}
