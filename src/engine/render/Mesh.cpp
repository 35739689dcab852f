/*
 * Keeps a mesh's GL buffers in step with its CPU arrays. Bind creates and fills them on first use
 * and again after the device was reopened. MarkChanged must follow an edit of the arrays, or the
 * GPU keeps the old data and the bounds go stale.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GlProgram.h"
#include "engine/render/Graphics.h"

#include <GLES3/gl3.h>
#include <glm/common.hpp>

#include <cstddef>

namespace engine {

Mesh::~Mesh() {
    // A mesh may outlive its context. Its names are then void, and the same numbers could belong
    // to other objects in a newer context, so nothing is deleted.
    if (vao_ && Graphics::IsOpen() && deviceGeneration_ == gl::DeviceGeneration()) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteBuffers(1, &ibo_);
    }
}

void Mesh::MarkChanged() {
    boundsMin_ = glm::vec3(0);
    boundsMax_ = glm::vec3(0);
    if (!vertices.empty()) {
        boundsMin_ = boundsMax_ = vertices.front().position;
        for (const auto& v : vertices) {
            boundsMin_ = glm::min(boundsMin_, v.position);
            boundsMax_ = glm::max(boundsMax_, v.position);
        }
    }
    uploaded_ = false;
}

void Mesh::Bind() const {
    if (deviceGeneration_ != gl::DeviceGeneration()) {
        // Names from a closed context are gone with it.
        vao_ = vbo_ = ibo_ = 0;
        uploaded_ = false;
        deviceGeneration_ = gl::DeviceGeneration();
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glGenBuffers(1, &ibo_);
        // The vertex array records the index buffer binding and the attribute layout, so it must
        // be bound before they are set.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
        auto offset = [](size_t o) { return reinterpret_cast<void*>(o); };
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, position)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, normal)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex), offset(offsetof(MeshVertex, color)));
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), offset(offsetof(MeshVertex, uv)));
    } else {
        glBindVertexArray(vao_);
    }
    if (!uploaded_) {
        // The array buffer binding is not part of the vertex array and has to be set again; the
        // index buffer came back with it.
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        uploaded_ = true;
    }
}

}  // namespace engine
