/*
 * Fits an orthographic camera to the board and then hands over to the level. Start launches
 * FindSize, which waits for the board's rectangle, steps the camera size until the fitting area
 * holds it, parks the camera to the left and calls BeginGame. That ends the loading screen and
 * schedules the Prepare state. CameraShowAnimation later slides the camera over the board, and
 * Shake returns it to savepos. These moves share the entity's position and carry its z along.
 */
#include "game/puzzle/level/CameraHandler.h"

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/level/LevelManager.h"
#include "game/puzzle/level/PopupManager.h"

#include <glm/common.hpp>

TILVARO_DEFINE_TYPE(CameraHandler)
void CameraHandler::Describe(engine::TypeBuilder<CameraHandler>& t) {
    t.Field("field", &CameraHandler::field).Field("rect", &CameraHandler::rect).Field("pivot", &CameraHandler::pivot);
    t.Operation("Shake", &CameraHandler::Shake);
}

void CameraHandler::Awake() { camera = GetComponent<engine::Camera>(); }

void CameraHandler::Start() {
    // The world's environment root belongs to the meta game; it is looked up by its type's name, inactive too, so
    // the puzzle runs without it.
    if (const engine::TypeInfo* faunaType = engine::TypeRegistry::Find("Fauna")) {
        if (engine::Component* found = engine::Runtime::Current().FindObjectOfType(*faunaType, true))
            fauna = &found->GetEntity();
    }
    // Only x changes. The z kept here is the distance to the board that the later moves reuse.
    glm::vec3 p = GetEntity().Position();
    GetEntity().SetPosition({kParkedX, p.y, p.z});
    StartRoutine(FindSize());
}

engine::Routine CameraHandler::FindSize() {
    if (!camera || !field) {
        engine::Log::Error("CameraHandler: no {} to fit", camera ? "board" : "camera");
        co_return;
    }
    // The step count n below is relative to this size, so the camera has to begin at it.
    camera->orthographicSize = kStartSize;
    while (field && field->worldRect.IsZero()) co_await engine::NextFrame();
    // The wait also ends when the board goes away, so it is checked again before its rectangle is
    // read.
    if (!field) co_return;
    // A copy, so that every step compares the area with the same board size.
    const WorldRect board = field->worldRect;
    if (rect) {
        // Sizes are kStartSize + n steps, so that going down and back up lands on the same size.
        int n = 0;
        // Set once the size had to grow; the next size that holds is then the smallest one.
        // Without it the loop would shrink and grow in turn until the step limit. If the board
        // needs 5.75, the sizes run 6, 5.9, 5.8, 5.7 (too small), 5.8, and the fit ends there
        // after 4 steps.
        bool grew = false;
        for (;;) {
            WorldRect area = GetWorldRect(*rect);
            bool holds = board.size.x <= area.size.x && board.size.y <= area.size.y;
            // The size one more shrink would give; the fit stops rather than go below kMinSize.
            float smaller = kStartSize + static_cast<float>(n - 1) * kSizeStep;
            if (holds && (grew || smaller < kMinSize)) break;
            // Shrinking and growing steps count together. At the limit the size reached is kept
            // and the game still begins.
            if (fitSteps_ >= kMaxFitSteps) {
                engine::Log::Warning("CameraHandler: no fit for the board after {} steps", fitSteps_);
                break;
            }
            if (holds) {
                --n;
            } else {
                ++n;
                grew = true;
            }
            ++fitSteps_;
            camera->orthographicSize = kStartSize + static_cast<float>(n) * kSizeStep;
            co_await engine::FixedStep();
            // Either object may be destroyed during the wait; ending here leaves fitted_ false and
            // the game not begun.
            if (!field || !rect) co_return;
        }
    } else {
        engine::Log::Error("CameraHandler: no fitting area; the board keeps the start size");
    }
    fitted_ = true;
    field->worldRect = field->GetWorldRect();
    glm::vec2 centre = field->worldRect.Center();
    // The orthographic size is half the view's height. With no area, size 6 and aspect 0.5 give a
    // width of 6, which parks the camera 9 units left of the centre.
    float width = rect ? GetWorldRect(*rect).size.x : 2 * camera->orthographicSize * camera->Aspect();
    // The camera keeps its distance to the board: in the board's own plane it would see nothing of it.
    GetEntity().SetPosition({centre.x - kParkWidths * width, centre.y, GetEntity().Position().z});
    BeginGame();
}

void CameraHandler::BeginGame() {
    savepos = GetEntity().Position();
    if (PopupManager* popups = PopupManager::Instance) popups->FinishLoadingOnLoadingScreen();
    if (fauna) fauna->SetActive(false);
    StartRoutine(StartLevelLater());
}

// Waits in real time, so the game's time scale does not stretch the delay. The level is looked up
// after the wait, when it may have appeared or gone.
engine::Routine CameraHandler::StartLevelLater() {
    co_await engine::RealSeconds(kPrepareDelay);
    if (LevelManager* level = LevelManager::Instance) level->SetGameState(GameState::Prepare);
}

// Without a board the target is the camera's present place, so the tween still runs and onComplete
// is still called.
void CameraHandler::CameraShowAnimation(std::function<void()> onComplete) {
    glm::vec3 target = GetEntity().Position();
    if (field) {
        field->worldRect = field->GetWorldRect();
        glm::vec2 centre = field->worldRect.Center();
        target = {centre.x, centre.y, target.z};
    }
    auto slide = engine::Tween::Move(&GetEntity(), target, kSlideSeconds);
    if (onComplete) slide.OnComplete(std::move(onComplete));
}

void CameraHandler::Shake() {
    // A second shake would store an already displaced position in savepos and leave the camera
    // there.
    if (shake) return;
    savepos = GetEntity().Position();
    shake = true;
    engine::Tween::Shake(&GetEntity(), kShakeSeconds, glm::vec3(1), 10).OnComplete([this] {
        GetEntity().SetPosition(savepos);
        shake = false;
    });
}

// With a canvas and a camera, the result depends on the current orthographic size, which is what
// FindSize steps. Otherwise the element's own world corners and scale are used.
WorldRect CameraHandler::GetWorldRect(const engine::RectTransform& rt) const {
    const engine::Canvas* canvas = rt.GetComponentInParent<engine::Canvas>();
    engine::UiRect local = rt.Rect();
    if (!canvas || !camera) {
        glm::vec3 corners[4];
        rt.GetWorldCorners(corners);
        glm::vec3 scale = rt.GetEntity().LossyScale();
        return {{corners[0].x, corners[0].y}, {local.width * scale.x, local.height * scale.y}};
    }
    const engine::Canvas* root = canvas->RootCanvas();
    if (auto* rootRect = root->GetComponent<engine::RectTransform>()) rootRect->ApplyTree();
    // Canvas objects are not placed in the world, so the area's screen pixels are taken through this camera.
    glm::mat4 toCanvas = root->ElementToCanvas(rt.GetEntity());
    // Under an orthographic camera the depth does not affect x and y, so one value serves for both
    // corners.
    float distance = 10;
    auto toWorld = [&](glm::vec2 p) {
        glm::vec2 view = root->CanvasToView(glm::vec2(toCanvas * glm::vec4(p, 0, 1)));
        return glm::vec2(camera->ScreenToWorldPoint({view.x, view.y, distance}));
    };
    glm::vec2 a = toWorld(local.Min());
    glm::vec2 b = toWorld(local.Max());
    // View y runs down and world y runs up, so the corners can swap. From a = (-2, 5) and b = (2,
    // -3) this gives corner (-2, -3) and size (4, 8), never a negative size.
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo, hi - lo};
}
