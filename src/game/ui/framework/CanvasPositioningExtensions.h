#pragma once
// Places interface elements over points of the world or the screen: each conversion gives a position on the
// canvas relative to its centre, in canvas units. Screen points are view pixels as cameras and the pointer give
// them (origin top left, y down); viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

class CanvasPositioningExtensions {
public:
    // With no camera, the main camera; with none at all, the canvas centre.
    static glm::vec3 WorldToCanvasPosition(const engine::Canvas& canvas, glm::vec3 world,
                                           const engine::Camera* camera = nullptr);
    static glm::vec3 ScreenToCanvasPosition(const engine::Canvas& canvas, glm::vec3 screen);
    static glm::vec3 ViewportToCanvasPosition(const engine::Canvas& canvas, glm::vec3 viewport);
};
