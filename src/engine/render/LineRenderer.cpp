/*
 * Turns a polyline into a flat strip of triangles. Draw brings the points into world space,
 * measures the distance along them, takes width and colour at each point and hands the result to
 * AppendStrip. AppendStrip is static and uses no component state, so other renderers can feed it
 * their own points; it makes two vertices per point and submits them with a single Add.
 */
#include "engine/render/LineRenderer.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/RenderCodecs.h"
#include "engine/scene/Entity.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(LineRenderer)
void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Field("sprite", &LineRenderer::sprite);
    t.Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("width", &LineRenderer::width)
        .Field("widthCurve", &LineRenderer::widthCurve)
        .Field("colorGradient", &LineRenderer::colorGradient)
        .Field("color", &LineRenderer::color)
        .Custom("blend", FieldKind::Enum, "Blend", [](LineRenderer& l, const Json& v, LoadContext& c) {
            FieldCodec<Blend>::Read(l.material.blend, v, c);
        });
    t.Property("color", &LineRenderer::GetColor, &LineRenderer::SetColor)
        .Property("width", &LineRenderer::Width, &LineRenderer::SetWidth);
}

void LineRenderer::Draw(DrawList2D& out) {
    if (positions.size() < 2) return;
    std::vector<glm::vec3> points;
    points.reserve(positions.size() + 1);
    const glm::mat4& world = GetEntity().WorldMatrix();
    for (const auto& p : positions) points.push_back(useWorldSpace ? p : glm::vec3(world * glm::vec4(p, 1)));
    if (loop) points.push_back(points.front());
    // Width and colour follow the distance along the line.
    std::vector<float> along(points.size(), 0);
    for (size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
    // The floor avoids dividing by zero when all points coincide. Points at distances 0, 1 and 4
    // get t = 0, 0.25 and 1.
    float total = std::max(along.back(), 1e-6f);
    std::vector<float> widths(points.size());
    std::vector<Color> colors(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        float t = along[i] / total;
        widths[i] = width * (widthCurve.Empty() ? 1.f : widthCurve.Evaluate(t));
        colors[i] = (colorGradient.Empty() ? Color::White() : colorGradient.Evaluate(t)) * color;
    }
    AppendStrip(out, points, widths, colors, sprite, material);
}

// widths and colors must hold an entry for each point, since they are read by the point's index.
void LineRenderer::AppendStrip(DrawList2D& out, std::span<const glm::vec3> points, std::span<const float> widths,
                               std::span<const Color> colors, const Sprite* sprite, const Material2D& material) {
    size_t n = points.size();
    if (n < 2) return;
    const Texture* texture = sprite && sprite->texture ? sprite->texture.get() : Texture::White().get();
    glm::vec4 uv = sprite ? sprite->uv : glm::vec4(0, 0, 1, 1);
    std::vector<Vertex2D> vertices;
    std::vector<uint16_t> indices;
    vertices.reserve(n * 2);
    // Drops z and turns the direction a quarter to the left, at unit length; coincident points
    // have no direction and get (0, 1).
    auto normalOf = [](glm::vec3 d) {
        glm::vec2 v(d);
        float len = glm::length(v);
        return len > 1e-6f ? glm::vec2(-v.y, v.x) / len : glm::vec2(0, 1);
    };
    glm::vec2 lastNormal(0, 1);
    for (size_t i = 0; i < n; ++i) {
        glm::vec2 normal;
        if (i == 0)
            normal = normalOf(points[1] - points[0]);
        else if (i == n - 1)
            normal = normalOf(points[n - 1] - points[n - 2]);
        else {
            // The mitre: the mean of the two segments' normals, lengthened so both edges keep their width.
            glm::vec2 a = normalOf(points[i] - points[i - 1]), b = normalOf(points[i + 1] - points[i]);
            glm::vec2 m = a + b;
            float len = glm::length(m);
            // Where the line doubles back, the two normals cancel and leave no mean to normalise.
            if (len < 1e-4f)
                normal = a;
            else {
                m /= len;
                // For a right-angled turn the dot product is 0.707, which lengthens the normal to
                // 1.414; the 0.25 floor stops a sharp corner's spike at 4 times the half width.
                normal = m / std::max(glm::dot(m, a), 0.25f);
            }
        }
        if (glm::length(normal) < 1e-6f) normal = lastNormal;
        lastNormal = normal;
        float half = widths[i] * 0.5f;
        // Counted by point, not by distance: three points sit at 0, 0.5 and 1 of the sprite
        // however far apart they are.
        float v = static_cast<float>(i) / static_cast<float>(n - 1);
        uint32_t rgba = ToRgba8(colors[i]);
        float u = uv.x + (uv.z - uv.x) * v;
        vertices.push_back({points[i] + glm::vec3(normal * half, 0), {u, uv.y}, rgba});
        vertices.push_back({points[i] - glm::vec3(normal * half, 0), {u, uv.w}, rgba});
        if (i > 0) {
            // The first vertex of the previous pair: at i = 1 there are 4 vertices, b is 0, and
            // the quad becomes triangles 0, 1, 3 and 0, 3, 2.
            auto b = static_cast<uint16_t>(vertices.size() - 4);
            for (uint16_t k : {0, 1, 3, 0, 3, 2}) indices.push_back(static_cast<uint16_t>(b + k));
        }
    }
    out.Add(texture, vertices, indices, material);
}

}  // namespace engine
