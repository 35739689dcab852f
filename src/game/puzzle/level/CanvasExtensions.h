#pragma once
// Small UI functions of the puzzle: the world rectangle of a UI element (the tutorial window measures what it lifts
// above the fader), whether the pointer is over the UI (a tap on a piece is ignored then), and a world point on a
// canvas.
#include "game/puzzle/level/WorldRect.h"

#include <glm/vec2.hpp>

namespace engine {
class Camera;
class Canvas;
class RectTransform;
}  // namespace engine

class CanvasExtensions {
public:
    // Position: the element's bottom-left world corner; size: its local rectangle times its world scale.
    static WorldRect GetWorldRect(const engine::RectTransform& rt);
    // True with no working UI dispatcher, or when a graphic that takes presses is under the pointer.
    static bool IsPointerOverUIObject();
    // A world point in the canvas rectangle's coordinates, centred (the main camera when none is given).
    static glm::vec2 WorldToCanvas(const engine::Canvas& canvas, glm::vec2 worldPosition,
                                   const engine::Camera* camera = nullptr);
};
