/*
 * Records where an object has been and turns that history into a strip. LateUpdate expires old
 * points and drops new ones at the back of the deque, so the front is the oldest. Draw walks it
 * backwards, computes a width and colour for each point from its age, and hands the arrays to
 * LineRenderer.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Entity.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(TrailRenderer)
void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Field("sprite", &TrailRenderer::sprite);
    t.Field("time", &TrailRenderer::time)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("width", &TrailRenderer::width)
        .Field("widthCurve", &TrailRenderer::widthCurve)
        .Field("colorGradient", &TrailRenderer::colorGradient)
        .Field("color", &TrailRenderer::color)
        .Field("emitting", &TrailRenderer::emitting)
        .Custom(
            "blend", FieldKind::Enum, "Blend",
            [](TrailRenderer& r, const Json& v, LoadContext& c) { FieldCodec<Blend>::Read(r.material.blend, v, c); })
        .Operation("Clear", &TrailRenderer::Clear);
}

// Points left from before a disable would otherwise join the old place to the new one.
void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
    float now = Time::Now();
    while (!points_.empty() && now - points_.front().born >= time) points_.pop_front();
    // Expiry has already run, so a trail that stops emitting still fades out.
    if (!emitting) return;
    glm::vec3 head = GetEntity().Position();
    if (points_.empty() || glm::distance(points_.back().position, head) >= minVertexDistance) {
        points_.push_back({head, now});
    }
}

void TrailRenderer::Draw(DrawList2D& out) {
    if (points_.empty()) return;
    // Newest first, with the object's current position as the head (age 0).
    float now = Time::Now();
    // Keeps the age division defined when `time` is zero.
    float life = std::max(time, 1e-4f);
    std::vector<glm::vec3> positions;
    std::vector<float> ages;
    positions.reserve(points_.size() + 1);
    ages.reserve(points_.size() + 1);
    // Only an emitting trail stays attached to the object; a stopped one ends at its last point.
    if (emitting) {
        positions.push_back(GetEntity().Position());
        ages.push_back(0);
    }
    for (auto it = points_.rbegin(); it != points_.rend(); ++it) {
        // A point just dropped coincides with the head, and a zero-length segment has no direction
        // to widen the strip across.
        if (!positions.empty() && glm::distance(positions.back(), it->position) <= 1e-5f) continue;
        positions.push_back(it->position);
        ages.push_back(std::clamp((now - it->born) / life, 0.f, 1.f));
    }
    if (positions.size() < 2) return;
    std::vector<float> widths(positions.size());
    std::vector<Color> colors(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        // Without a curve the width tapers linearly: with time 0.5 and width 0.2, a point 0.2 s
        // old has age 0.4 and width 0.12.
        widths[i] = width * (widthCurve.Empty() ? 1.f - ages[i] : widthCurve.Evaluate(ages[i]));
        colors[i] = (colorGradient.Empty() ? Color::White() : colorGradient.Evaluate(ages[i])) * color;
    }
    LineRenderer::AppendStrip(out, positions, widths, colors, sprite, material);
}

}  // namespace engine
