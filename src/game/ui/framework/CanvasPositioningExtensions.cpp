/*
 * Converts positions in a chain: world to screen through a camera, screen to viewport by the
 * screen size, and viewport to canvas by the canvas size. The result has z = 0.
 */
#include "game/ui/framework/CanvasPositioningExtensions.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

glm::vec3 CanvasPositioningExtensions::ViewportToCanvasPosition(const engine::Canvas& canvas, glm::vec3 viewport) {
    glm::vec2 size = canvas.Size();
    // On a canvas of 1080 by 1920, viewport (0.75, 0.25) gives (270, -480).
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y, 0};
}

glm::vec3 CanvasPositioningExtensions::ScreenToCanvasPosition(const engine::Canvas& canvas, glm::vec3 screen) {
    float width = static_cast<float>(engine::Screen::Width());
    float height = static_cast<float>(engine::Screen::Height());
    // Guards the divisions below; a screen without size gives the canvas centre.
    if (width <= 0 || height <= 0) return {0, 0, 0};
    // Viewport y runs upwards, so y is flipped: on an 800 by 600 screen, (200, 150) becomes (0.25,
    // 0.75).
    return ViewportToCanvasPosition(canvas, {screen.x / width, 1 - screen.y / height, 0});
}

glm::vec3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::Canvas& canvas, glm::vec3 world,
                                                             const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return {0, 0, 0};
    return ScreenToCanvasPosition(canvas, camera->WorldToScreenPoint(world));
}
