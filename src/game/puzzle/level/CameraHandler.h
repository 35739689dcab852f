#pragma once
// The puzzle's orthographic camera, part of the puzzle object and ending with it. It fits the board into the
// screen area given by `rect` by stepping its orthographic size once per physics step, parks beside the board,
// ends the loading screen, starts the level at Prepare one real second later, slides onto the board when the level
// asks, and shakes for blasts. The board reaches it as its camera handler.
//
// The fit stops at the smallest size on the 0.1 grid from 6 that holds the whole board, whatever the window's
// shape; it takes at most kMaxFitSteps steps and parks with the size it has reached then.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/puzzle/board/Field.h"

#include <glm/vec3.hpp>

#include <functional>

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class CameraHandler : public engine::Component {
    TILVARO_TYPE(CameraHandler, engine::Component)

public:
    static constexpr float kStartSize = 6;
    static constexpr float kSizeStep = 0.1f;
    static constexpr float kMinSize = 1;
    static constexpr int kMaxFitSteps = 600;
    static constexpr float kParkedX = -1000;
    // Fitting-area widths between the parked camera and the board's centre.
    static constexpr float kParkWidths = 1.5f;
    static constexpr float kPrepareDelay = 1;  // real seconds
    static constexpr float kSlideSeconds = 0.6f;
    static constexpr float kShakeSeconds = 0.2f;

    engine::Ref<Field> field;
    // The screen area the board must fit into.
    engine::Ref<engine::RectTransform> rect;
    engine::Ref<engine::Entity> pivot;
    // The camera's place before the level begins and before each shake.
    glm::vec3 savepos{0};
    bool shake = false;
    engine::Ref<engine::Camera> camera;
    // The world environment's root, hidden while the level runs.
    engine::Ref<engine::Entity> fauna;

    void Awake() override;
    void Start() override;

    engine::Routine FindSize();
    void BeginGame();
    // Slides onto the board in 0.6 s of game time, then calls onComplete.
    void CameraShowAnimation(std::function<void()> onComplete);
    // One shake at a time: a request while one runs is ignored, and the camera ends where the first began.
    void Shake();
    // The screen area of rt as this camera sees it, in world units: its bottom-left corner and its size.
    WorldRect GetWorldRect(const engine::RectTransform& rt) const;

    // Whether the fit has been reached, and after how many steps.
    bool Fitted() const { return fitted_; }
    int FitSteps() const { return fitSteps_; }

private:
    engine::Routine StartLevelLater();
    bool fitted_ = false;
    int fitSteps_ = 0;
};
