#pragma once
// Builds meshes from data primitives: bevelled boxes, cylinders, spheres, capsules, tori, lathes, extruded outlines
// and planes, each placed by the current transform and coloured by the current colour, all merged into one mesh so
// that a model made of many parts costs one draw call. Units are world units; primitives are centred on the origin
// with +y up unless said otherwise.
#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <span>

namespace engine {

class MeshBuilder {
public:
    MeshBuilder& SetColor(const Color& color);
    MeshBuilder& SetTransform(const glm::mat4& transform);
    // Composes: the next primitives are placed by the current transform times `transform`.
    MeshBuilder& PushTransform(const glm::mat4& transform);
    MeshBuilder& PopTransform();

    // A box of `size` with its edges rounded by `bevel` over `bevelSegments` steps.
    MeshBuilder& Box(const glm::vec3& size, float bevel = 0, int bevelSegments = 2);
    // Along +y, `height` tall; the rims rounded by `bevel`.
    MeshBuilder& Cylinder(float radius, float height, int segments = 24, float bevel = 0);
    MeshBuilder& Sphere(float radius, int segments = 20, int rings = 12);
    // Along +y, `height` tall overall, hemispherical ends.
    MeshBuilder& Capsule(float radius, float height, int segments = 16, int rings = 8);
    // About +y, in the XZ plane.
    MeshBuilder& Torus(float radius, float tubeRadius, int segments = 24, int tubeSegments = 12);
    // A profile of (radius, height) points, bottom to top, turned about +y. Corners sharper than about 35 degrees
    // stay sharp; gentler ones are smoothed.
    MeshBuilder& Lathe(std::span<const glm::vec2> profile, int segments = 24);
    // A counter-clockwise outline in XY, extruded `depth` along z (centred), its rims rounded by `bevel`.
    MeshBuilder& Extrude(std::span<const glm::vec2> outline, float depth, float bevel = 0);
    // In XZ facing +y.
    MeshBuilder& Plane(const glm::vec2& size, int subdivisions = 1);
    // Another mesh under the current transform, its colours multiplied by the current colour.
    MeshBuilder& Append(const Mesh& mesh);

    int TriangleCount() const { return static_cast<int>(indices_.size() / 3); }
    std::shared_ptr<Mesh> Build();

private:
    uint32_t Vertex(const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv = {0, 0});
    // Two triangles, wound so that they face along their vertices' normals.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    void Triangle(uint32_t a, uint32_t b, uint32_t c);

    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<glm::mat4> stack_{glm::mat4(1)};
    uint32_t color_ = 0xFFFFFFFFu;
    Color colorValue_ = Color::White();
};

}  // namespace engine
