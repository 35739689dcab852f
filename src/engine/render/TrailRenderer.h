#pragma once
// A trail behind its moving object (a rocket's smoke): points dropped as the object moves, each living `time`
// seconds, drawn as a strip whose width curve and gradient run from the head (0) to the oldest point (1).
#include "engine/core/Curve.h"
#include "engine/render/Gradient.h"
#include "engine/render/Renderable2D.h"
#include "engine/render/Sprite.h"

#include <glm/vec3.hpp>

#include <deque>

namespace engine {

class TrailRenderer : public Renderable2D {
    TILVARO_TYPE(TrailRenderer, Renderable2D)

public:
    float time = 0.5f;                // seconds a point lives
    float minVertexDistance = 0.05f;  // world units the object moves before a new point
    float width = 0.2f;
    Curve widthCurve;  // empty means 1
    Gradient colorGradient;
    Color color = Color::White();
    bool emitting = true;
    const Sprite* sprite = nullptr;
    Material2D material;

    // Drops every point (a pooled rocket taken out again starts without a trail).
    void Clear() { points_.clear(); }
    int PointCount() const { return static_cast<int>(points_.size()); }

    void OnEnable() override;
    void LateUpdate() override;
    void Draw(DrawList2D& out) override;

private:
    struct Point {
        glm::vec3 position;
        float born;
    };
    std::deque<Point> points_;
};

}  // namespace engine
