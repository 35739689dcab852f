#pragma once
// Where the goal and star animations fly: the pieces lie in the world on the board's plane (z = 0), the goal
// widgets and star marks sit on a canvas. These helpers give a canvas element's place on the board's plane as the
// board's camera shows it, and the object that flying pictures live under, so that they end with the puzzle.
#include <glm/vec3.hpp>

namespace engine {
class Camera;
class Entity;
}  // namespace engine

// A UI element's pivot as seen on the board's plane; for any other object, its own position with z = 0.
glm::vec3 BoardPointOf(const engine::Entity& object);
// The camera the board is drawn with: the board's camera when it has one, else the main camera.
engine::Camera* BoardCamera();
// The root of the running puzzle (the level controller's top object), or null outside a level.
engine::Entity* PuzzleRoot();
