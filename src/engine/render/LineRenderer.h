#pragma once
// Draws a polyline through `positions` in the XY plane (lightning, aiming guides): a strip with mitred joints,
// its width from a curve over the line's length times `width`, its colour from a gradient over the same.
#include "engine/core/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/Sprite.h"

#include <glm/vec3.hpp>

#include <span>
#include <vector>

namespace engine {

class LineRenderer : public Renderable2D {
    TILVARO_TYPE(LineRenderer, Renderable2D)

public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;  // positions in world units; otherwise local to the object
    bool loop = false;          // joins the last point to the first
    float width = 0.1f;
    Curve widthCurve;  // over 0..1 of the length; empty means 1
    Gradient colorGradient;
    Color color = Color::White();    // multiplies the gradient
    const Sprite* sprite = nullptr;  // stretched along the line; null: plain colour
    Material2D material;

    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    // Animatable properties ("LineRenderer.color.a", "LineRenderer.width").
    Color GetColor() const { return color; }
    void SetColor(const Color& c) { color = c; }
    float Width() const { return width; }
    void SetWidth(float w) { width = w; }
    void Draw(DrawList2D& out) override;

    // Appends a strip through world points with a width and colour per point. Shared with the trail renderer.
    static void AppendStrip(DrawList2D& out, std::span<const glm::vec3> points, std::span<const float> widths,
                            std::span<const Color> colors, const Sprite* sprite, const Material2D& material);
};

}  // namespace engine
