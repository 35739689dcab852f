#pragma once
// The 3D pass of a camera: meshes with sun, shadow and fog, drawn before the camera's 2D renderables into the
// camera's target. The device calls Render for each camera that draws 3D.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

struct CameraView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};
    glm::vec4 viewport{0};  // x, y, width, height in framebuffer pixels (GL convention: from the bottom left)
    uint32_t cullingMask = ~0u;
    bool orthographic = false;
};

class Renderer3D {
public:
    // Draws every active mesh renderer the camera sees. The camera's target framebuffer is bound and cleared.
    static void Render(const CameraView& camera);
    // Frees GPU objects (before the device goes).
    static void Shutdown();
};

}  // namespace engine
