#pragma once
// The start-of-level popup (the popup manager's play2): a banner with the level's number and its moves, and a slot
// for a goal panel. It fills itself from the running level when it shows and hides itself 1.5 s later through its
// animation; its hide lets the level go on to the camera slide. A fresh copy of its template shows for each level.
#include "game/puzzle/level/Popup.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class StartLevelPopup : public Popup {
    TILVARO_TYPE(StartLevelPopup, Popup)

public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> moves;
    // The moves box sits beside the goal slot, or in the middle when the slot holds nothing.
    engine::Ref<engine::RectTransform> movesBox;
    engine::Ref<engine::RectTransform> goals;
    float movesBesideGoalsX = -250;

    void ShowBeforeAnimation() override;
};
