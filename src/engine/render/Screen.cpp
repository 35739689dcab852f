/*
 * Holds one shared record of the window size and of the view rectangle inside it. SetWindowSize
 * recomputes both, and the getters and the two coordinate conversions read them, so results follow
 * the last size given, or a 540 x 960 window before the first call.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct ScreenState {
    int windowWidth = 540;
    int windowHeight = 960;
    glm::vec4 view{0, 0, 540, 960};
};
ScreenState state;
}  // namespace

int Screen::Width() { return static_cast<int>(state.view.z); }
int Screen::Height() { return static_cast<int>(state.view.w); }
glm::vec4 Screen::ViewRect() { return state.view; }
int Screen::WindowWidth() { return state.windowWidth; }
int Screen::WindowHeight() { return state.windowHeight; }

glm::vec2 Screen::WindowToView(glm::vec2 windowPixels) { return windowPixels - glm::vec2(state.view.x, state.view.y); }
glm::vec2 Screen::ViewToWindow(glm::vec2 viewPixels) { return viewPixels + glm::vec2(state.view.x, state.view.y); }

void Screen::SetWindowSize(int width, int height) {
    // At least one pixel each way keeps the aspect division defined for a zero-sized window.
    width = std::max(width, 1);
    height = std::max(height, 1);
    state.windowWidth = width;
    state.windowHeight = height;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // A 1000 x 1000 window is too wide: w becomes 750 and x 125. A 400 x 1200 one is too tall: h
    // becomes 933 and y 133, the odd pixel going below.
    if (aspect > kWidestAspect)
        w = std::round(h * kWidestAspect);
    else if (aspect < kTallestAspect)
        h = std::round(w / kTallestAspect);
    float x = std::floor((static_cast<float>(width) - w) / 2);
    float y = std::floor((static_cast<float>(height) - h) / 2);
    state.view = {x, y, w, h};
}

}  // namespace engine
