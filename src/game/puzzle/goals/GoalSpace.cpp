/*
 * Projects a canvas element onto the board's plane: its view point is read through the root
 * canvas, a camera ray is cast through that point, and the ray is cut with z = 0.
 */
#include "game/puzzle/goals/GoalSpace.h"

#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/board/Field.h"
#include "game/puzzle/level/LevelManager.h"

#include <cmath>

engine::Camera* BoardCamera() {
    if (Field* field = Field::Instance; field && field->camera0) {
        if (auto* camera = field->camera0->GetComponent<engine::Camera>()) return camera;
    }
    return engine::Camera::Main();
}

engine::Entity* PuzzleRoot() {
    LevelManager* level = LevelManager::Instance;
    if (!level) return nullptr;
    engine::Entity* root = &level->GetEntity();
    while (root->Parent()) root = root->Parent();
    return root;
}

glm::vec3 BoardPointOf(const engine::Entity& object) {
    auto* canvas = object.GetComponentInParent<engine::Canvas>();
    if (!object.GetComponent<engine::RectTransform>() || !canvas) {
        glm::vec3 p = object.Position();
        return {p.x, p.y, 0};
    }
    const engine::Canvas* root = canvas->RootCanvas();
    // The rectangles are applied first, so that the view point is taken from the current layout.
    if (auto* rect = root->GetComponent<engine::RectTransform>()) rect->ApplyTree();
    glm::vec2 view = root->ViewPointOf(object);
    engine::Camera* camera = root->BoundCamera();
    if (!camera) camera = BoardCamera();
    if (!camera) return {0, 0, 0};
    glm::vec3 origin, direction;
    camera->ScreenPointToRay(view, origin, direction);
    // A ray almost parallel to the plane would divide by nearly zero below, so its origin stands
    // in.
    if (std::abs(direction.z) < 1e-6f) return {origin.x, origin.y, 0};
    // With the origin at z = -10 and a direction z of 0.5, the ray runs 20 times its direction.
    glm::vec3 onPlane = origin + direction * (-origin.z / direction.z);
    return {onPlane.x, onPlane.y, 0};
}
