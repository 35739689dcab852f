#pragma once
// The 3D pass of a camera: meshes with sun, shadow and fog, drawn before the camera's 2D renderables into the
// camera's target. The device calls Render for each camera whose view holds mesh renderers. The pass draws into a
// multisampled buffer and resolves it into the framebuffer bound at the call, inside the camera's viewport.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

struct CameraView {
    glm::mat4 view{1};
    glm::mat4 projection{1};
    glm::vec3 position{0};
    glm::vec3 forward{0, 0, 1};
    glm::vec4 viewport{0};  // x, y, width, height in framebuffer pixels (GL convention: from the bottom left)
    uint32_t cullingMask = ~0u;
    bool orthographic = false;
    bool clear = true;  // fill with `background` first; otherwise draw over what the viewport holds
    bool clearDepth = true;
    glm::vec4 background{0, 0, 0, 1};
    float nearClip = 0.3f;
    float farClip = 1000;
};

class Renderer3D {
public:
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        bool shadowRendered = false;
    };

    // True when some active mesh renderer is on a layer the camera sees.
    static bool HasWork(const CameraView& camera);
    // Draws every active mesh renderer the camera sees.
    static void Render(const CameraView& camera);
    // The shadow map covers this world box (a level's or a van's bounds) instead of following the camera.
    static void SetShadowBounds(const glm::vec3& min, const glm::vec3& max);
    static void ClearShadowBounds();
    // How far from the camera a fitted shadow map reaches.
    static void SetShadowDistance(float distance);
    // Totals since the last ResetStats (the device resets them every frame).
    static const Stats& FrameStats();
    static void ResetStats();
    // Frees GPU objects (before the device goes).
    static void Shutdown();
};

}  // namespace engine
