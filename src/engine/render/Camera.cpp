/*
 * Turns a camera's fields and its object's placement into matrices, screen and world conversions,
 * and the CameraView for the 3D pass. The rectangle in pixels gives the aspect, the aspect gives
 * the drawn field of view, and both feed the projection. Results are worked out afresh on every
 * call, so a changed field takes effect at once. Drawing and picking share the same rectangle and
 * field of view; change one path without the other and taps no longer land on what is shown.
 */
#include "engine/render/Camera.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

// The numbers repeat the enumerators' values in the header, so reordering an enum means changing
// them here as well.
TILVARO_ENUM(engine::Camera::Projection, "CameraProjection", {"Orthographic", 0}, {"Perspective", 1});
TILVARO_ENUM(engine::Camera::ClearFlags, "CameraClearFlags", {"Color", 0}, {"Depth", 1}, {"None", 2});

namespace engine {

TILVARO_DEFINE_TYPE(Camera)
void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("projection", &Camera::projection)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("narrowestAspect", &Camera::narrowestAspect)
        .Field("nearClip", &Camera::nearClip)
        .Field("farClip", &Camera::farClip)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("background", &Camera::background)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("rect", &Camera::rect);
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    if (!Runtime::Exists()) return cameras;
    for (Camera* camera : Runtime::Current().FindObjectsOfType<Camera>()) {
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // The search returns creation order, so a stable sort keeps it among equal depths.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

Camera* Camera::Main() {
    if (!Runtime::Exists()) return nullptr;
    // A tagged camera that is inactive or disabled is passed over and the next tagged one is
    // tried. The fallback is the front of the drawing order, which is the camera with the lowest
    // depth.
    for (Entity* entity : Runtime::Current().FindAllWithTag("MainCamera")) {
        auto* camera = entity->GetComponent<Camera>();
        if (camera && camera->IsActiveAndEnabled()) return camera;
    }
    auto cameras = AllCameras();
    return cameras.empty() ? nullptr : cameras.front();
}

glm::vec4 Camera::PixelRect() const {
    auto w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // Clamping the fractions, then capping the far edges at 1, keeps the rectangle inside the
    // view.
    glm::vec4 r = glm::clamp(rect, glm::vec4(0), glm::vec4(1));
    float x0 = r.x * w, x1 = std::min(r.x + r.z, 1.f) * w;
    float y0 = r.y * h, y1 = std::min(r.y + r.w, 1.f) * h;
    // rect counts y from the bottom and pixels count from the top, so the top edge is h - y1. On
    // an 800 by 600 view, rect {0.5, 0, 0.5, 0.5} gives {400, 300, 400, 300}, the bottom right
    // quarter.
    return {x0, h - y1, x1 - x0, y1 - y0};
}

float Camera::Aspect() const {
    glm::vec4 r = PixelRect();
    // A rectangle without height reports a square shape instead of dividing by zero.
    return r.w > 0 ? r.z / r.w : 1.f;
}

float Camera::DrawnFieldOfView() const {
    const float aspect = Aspect();
    if (narrowestAspect <= 0 || aspect >= narrowestAspect) return fieldOfView;
    // The same horizontal half-angle as at the narrowest shape allowed.
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f) * narrowestAspect / aspect;
    // With fieldOfView 60, narrowestAspect 1 and aspect 0.5, the half-angle's tangent doubles from
    // 0.577 to 1.155, which gives about 98 degrees.
    return glm::degrees(2 * std::atan(tanHalf));
}

glm::mat4 Camera::ViewMatrix() const {
    const Entity& e = GetEntity();
    // Built from position and rotation alone, so a scale on the object does not zoom the view.
    glm::mat4 rigid = glm::translate(glm::mat4(1), e.Position()) * glm::mat4_cast(e.Rotation());
    // The camera looks along +z; GL's eye space looks along -z.
    return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(rigid);
}

glm::mat4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    if (projection == Projection::Orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(DrawnFieldOfView()), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1);
    // In perspective, w is the distance in front of the camera. It is 0 in the camera's own plane,
    // where dividing by 1 avoids infinities, and negative behind it, where x and y come out
    // mirrored. Check that z is positive before using them.
    glm::vec3 ndc = glm::vec3(clip) / (clip.w != 0 ? clip.w : 1.f);
    glm::vec4 r = PixelRect();
    float distance = glm::dot(world - GetEntity().Position(), GetEntity().Forward());
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.z, r.y + (0.5f - ndc.y * 0.5f) * r.w, distance};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    glm::vec4 r = PixelRect();
    // Undoes the mapping of WorldToScreenPoint, giving -1 to 1 across the rectangle with y up. The
    // rectangle needs a width and a height, as both are divisors.
    float nx = (screen.x - r.x) / r.z * 2 - 1;
    float ny = 1 - (screen.y - r.y) / r.w * 2;
    const Entity& e = GetEntity();
    if (projection == Projection::Orthographic) {
        // With orthographicSize 5 on a full 800 by 600 view, the top right pixel corner (800, 0)
        // gives nx = ny = 1 and a local offset of about (6.67, 5). Distance does not widen it,
        // unlike the perspective case below.
        glm::vec3 local(nx * orthographicSize * Aspect(), ny * orthographicSize, screen.z);
        return e.Position() + e.Rotation() * local;
    }
    float tanHalf = std::tan(glm::radians(DrawnFieldOfView()) * 0.5f);
    glm::vec3 local(nx * tanHalf * Aspect() * screen.z, ny * tanHalf * screen.z, screen.z);
    return e.Position() + e.Rotation() * local;
}

void Camera::ScreenPointToRay(const glm::vec2& screen, glm::vec3& origin, glm::vec3& direction) const {
    // Takes the same pixel at two depths, which serves both projections: orthographic rays come
    // out parallel, perspective rays spread. nearClip and farClip must differ, or there is no
    // direction to normalise.
    origin = ScreenToWorldPoint({screen, nearClip});
    glm::vec3 far = ScreenToWorldPoint({screen, farClip});
    direction = glm::normalize(far - origin);
}

CameraView Camera::MakeView(const glm::vec4& viewport) const {
    CameraView view;
    view.view = ViewMatrix();
    view.projection = ProjectionMatrix();
    view.position = GetEntity().Position();
    view.forward = GetEntity().Forward();
    // The projection's aspect comes from PixelRect, not from this viewport, so the two must have
    // the same shape or the picture stretches.
    view.viewport = viewport;
    view.cullingMask = cullingMask;
    view.orthographic = projection == Projection::Orthographic;
    // Color clears colour and depth, Depth clears just depth so that this camera draws over
    // earlier ones, and None clears neither.
    view.clear = clearFlags == ClearFlags::Color;
    view.clearDepth = clearFlags != ClearFlags::None;
    view.background = {background.r, background.g, background.b, background.a};
    view.nearClip = nearClip;
    view.farClip = farClip;
    return view;
}

}  // namespace engine
