/*
 * Stateless conversions between UI elements, the world and a canvas, with the pointer test passed
 * on to the event system.
 */
#include "game/puzzle/level/CanvasExtensions.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

WorldRect CanvasExtensions::GetWorldRect(const engine::RectTransform& rt) {
    glm::vec3 corners[4];
    rt.GetWorldCorners(corners);
    glm::vec3 scale = rt.GetEntity().LossyScale();
    engine::UiRect local = rt.Rect();
    return {{corners[0].x, corners[0].y}, {local.width * scale.x, local.height * scale.y}};
}

bool CanvasExtensions::IsPointerOverUIObject() { return engine::EventSystem::IsPointerOverUIObject(); }

glm::vec2 CanvasExtensions::WorldToCanvas(const engine::Canvas& canvas, glm::vec2 worldPosition,
                                          const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    auto* rect = canvas.GetComponent<engine::RectTransform>();
    glm::vec2 s = rect ? rect->Rect().Size() : glm::vec2(0);
    // Without a camera or a screen size there is nothing to project with, and the divisions below
    // would be by zero. The result is then the canvas centre.
    if (!camera || engine::Screen::Width() <= 0 || engine::Screen::Height() <= 0) return {0, 0};
    // View pixels have their origin at the top left; the viewport's is at the bottom left.
    glm::vec3 screen = camera->WorldToScreenPoint({worldPosition, 0});
    glm::vec2 v{screen.x / static_cast<float>(engine::Screen::Width()),
                1 - screen.y / static_cast<float>(engine::Screen::Height())};
    // Moves the origin from the bottom-left corner to the centre. On a 1080 x 1920 screen, view
    // pixel (810, 480) gives v = (0.75, 0.75), which on a 1000 x 2000 canvas is (250, 500).
    return {v.x * s.x - s.x * 0.5f, v.y * s.y - s.y * 0.5f};
}
