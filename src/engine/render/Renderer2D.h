#pragma once
// Draws a filled draw list on the device: one draw call per command, stencil masks, clip rectangles. Used by
// Graphics for every camera's 2D pass and the screen pass; it owns the 2D shaders and streaming buffers.
#include "engine/render/DrawList2D.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace engine {

class Renderer2D {
public:
    // `viewport` in framebuffer pixels from the bottom left; it is bound and scissored by the call. Returns the
    // number of draw calls.
    static int Draw(const DrawList2D& list, const glm::mat4& viewProjection, const glm::vec4& viewport);
    static void Shutdown();
};

}  // namespace engine
