#pragma once
// The game view inside the window. The game is made for an upright phone: the view keeps an aspect ratio between
// 9:21 (tall) and 3:4 (wide) and is letterboxed inside the window beyond that. View pixels have their origin at the
// view's top left, y down.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Screen {
public:
    static constexpr float kTallestAspect = 9.0f / 21.0f;
    static constexpr float kWidestAspect = 3.0f / 4.0f;

    // The view's size in pixels.
    static int Width();
    static int Height();
    // The view's rectangle inside the window, in window pixels: x, y (from the top left), width, height.
    static glm::vec4 ViewRect();
    static glm::vec2 WindowToView(glm::vec2 windowPixels);
    static glm::vec2 ViewToWindow(glm::vec2 viewPixels);
    // Sets the window's size (in pixels of its drawable area) and computes the view inside it.
    static void SetWindowSize(int width, int height);
    static int WindowWidth();
    static int WindowHeight();
};

}  // namespace engine
