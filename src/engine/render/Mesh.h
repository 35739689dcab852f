#pragma once
// Triangles for the 3D pass: positions, normals, vertex colours and uvs, with their bounds. Made by MeshBuilder
// from data primitives and shared by the mesh renderers that show it. The GPU copy is made at first draw and again
// after MarkChanged.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    uint32_t color;  // RGBA8 as ToRgba8
    glm::vec2 uv;
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    const glm::vec3& BoundsMin() const { return boundsMin_; }
    const glm::vec3& BoundsMax() const { return boundsMax_; }
    // Recomputes the bounds and schedules a new upload; call after changing the arrays.
    void MarkChanged();

    // Binds the mesh's vertex array, uploading it first when needed. Device only.
    void Bind() const;

private:
    glm::vec3 boundsMin_{0};
    glm::vec3 boundsMax_{0};
    mutable uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    mutable bool uploaded_ = false;
    mutable uint64_t deviceGeneration_ = 0;
};

}  // namespace engine
