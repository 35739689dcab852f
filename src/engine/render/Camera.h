#pragma once
// A camera on a scene object: what part of the world the view shows and in which order. The object's position and
// rotation place it; it looks along the object's forward axis (+z), with +y up. Several cameras draw in order of
// depth, each into its rectangle of the view. Owned by its object like every component.
#include "engine/core/Color.h"
#include "engine/render/Renderer3D.h"
#include "engine/scene/Component.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

class Camera : public Component {
    TILVARO_TYPE(Camera, Component)

public:
    enum class Projection : uint8_t { Orthographic, Perspective };
    enum class ClearFlags : uint8_t { Color, Depth, None };

    Projection projection = Projection::Orthographic;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, in degrees
    // A perspective view narrower than this (width over height) widens its vertical field of view so that it
    // still sees as wide as at this shape: a tall phone sees more sky and ground, not less of the sides. 0: never.
    float narrowestAspect = 0;
    float nearClip = 0.3f;
    float farClip = 1000;
    int depth = 0;  // lower draws first
    ClearFlags clearFlags = ClearFlags::Color;
    Color background = Color::Hex(0x6CC3F0);
    uint32_t cullingMask = ~0u;  // bit n: draws objects on layer n
    glm::vec4 rect{0, 0, 1, 1};  // x, y, width, height as fractions of the view, from its bottom left

    // The camera tagged "MainCamera", else the first active one; null when there is none.
    static Camera* Main();
    // Every active, enabled camera in drawing order (depth, then creation).
    static std::vector<Camera*> AllCameras();

    bool Sees(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u); }
    // The camera's rectangle in view pixels: x, y from the view's top left, width, height.
    glm::vec4 PixelRect() const;
    float Aspect() const;
    // The vertical field of view drawn with, in degrees: fieldOfView, widened on a view narrower than
    // narrowestAspect.
    float DrawnFieldOfView() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // World point to view pixels (origin at the view's top left, y down); z is the distance in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // View pixels (x, y) and a distance in front of the camera (z) to a world point. For taps on a 2D world, pass
    // the camera's distance to the plane of the board.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // The ray through a view pixel: origin on the near plane and a unit direction.
    void ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const;

    // The view handed to the 3D pass; `viewport` in framebuffer pixels from the bottom left.
    CameraView MakeView(const glm::vec4& viewport) const;
};

}  // namespace engine
