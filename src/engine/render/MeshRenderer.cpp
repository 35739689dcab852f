/*
 * Registers the tint and shadow switches by name for data; the mesh is not among these fields.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

TILVARO_DEFINE_TYPE(MeshRenderer)
void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("color", &MeshRenderer::color)
        .Field("castShadows", &MeshRenderer::castShadows)
        .Field("receiveShadows", &MeshRenderer::receiveShadows);
}

}  // namespace engine
