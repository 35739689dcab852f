/*
 * Enters the render types in the type registry and installs three hooks: a texture loader for
 * Resources, and a sort key and a pointer mapping for Physics2D. The first physics hook ranks a
 * collider by the drawing order of its object; the second turns a view pixel into world points, at
 * most one per camera.
 */
#include "engine/render/RenderTypes.h"

#include "engine/assets/Resources.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Physics2D.h"

#include <glm/geometric.hpp>

namespace engine {

void RegisterModelEnums();

namespace {

// A collider is as high as what its object draws: the nearest sorting group above it, else a renderable on it.
int64_t ColliderSortKey(const Collider2D& collider) {
    const Entity& entity = collider.GetEntity();
    // With neither a group nor a renderable, the collider counts as layer 0, order 0.
    int layer = 0, order = 0;
    if (auto* group = entity.GetComponentInParent<SortingGroup>()) {
        layer = group->sortingLayer;
        order = group->sortingOrder;
    } else if (auto* renderable = entity.GetComponentInChildren<Renderable2D>()) {
        layer = renderable->SortingLayer();
        order = renderable->SortingOrder();
    }
    // Packs rank, order and serial so that one integer comparison ranks them in that turn. The
    // serial fills bits 0 to 23 and the order bits 24 to 43, shifted by 524288 to stay positive:
    // order -1 becomes 524287, order 0 becomes 524288. Orders must lie from -524288 to 524287, or
    // they spill into the rank.
    return (static_cast<int64_t>(SortingLayers::Rank(layer)) << 44) + (static_cast<int64_t>(order + (1 << 19)) << 24) +
           static_cast<int64_t>(entity.Serial() & 0xFFFFFF);
}

// The points of the z = 0 plane under a view pixel, for each camera from the front one back.
std::vector<glm::vec2> PointerToWorld(glm::vec2 viewPixels) {
    std::vector<glm::vec2> points;
    auto cameras = Camera::AllCameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        glm::vec4 rect = (*it)->PixelRect();
        if (viewPixels.x < rect.x || viewPixels.y < rect.y || viewPixels.x > rect.x + rect.z ||
            viewPixels.y > rect.y + rect.w) {
            continue;
        }
        glm::vec3 origin, direction;
        (*it)->ScreenPointToRay(viewPixels, origin, direction);
        // A ray almost parallel to the plane has no usable crossing, and the division below would
        // blow up.
        if (std::abs(direction.z) < 1e-6f) continue;
        // From z = -10 with direction z = 0.5, t is 20; a negative t means the plane lies behind
        // the ray's origin.
        float t = -origin.z / direction.z;
        if (t < 0) continue;
        points.push_back(glm::vec2(origin + direction * t));
    }
    return points;
}

}  // namespace

void RegisterRenderTypes() {
    TypeRegistry::Add(Renderable2D::StaticType());
    TypeRegistry::Add(Camera::StaticType());
    TypeRegistry::Add(SpriteRenderer::StaticType());
    TypeRegistry::Add(SortingGroup::StaticType());
    TypeRegistry::Add(SpriteMask::StaticType());
    TypeRegistry::Add(ParticleSystem::StaticType());
    TypeRegistry::Add(ParticleBurst::StaticType());
    TypeRegistry::Add(LineRenderer::StaticType());
    TypeRegistry::Add(TrailRenderer::StaticType());
    TypeRegistry::Add(GradientKey::StaticType());
    TypeRegistry::Add(Gradient::StaticType());
    TypeRegistry::Add(MeshRenderer::StaticType());
    TypeRegistry::Add(Light::StaticType());
    TypeRegistry::Add(ModelPart::StaticType());
    TypeRegistry::Add(Model::StaticType());
    TypeRegistry::Add(ModelRenderer::StaticType());
    RegisterModelEnums();
    // Atlas pages become textures once pictures can be drawn; the content build keeps them on the CPU.
    Resources::SetTextureLoader([](const std::string& png) { return Texture::Load(png); });
    // Both functions read cameras and layer ranks at call time, so later changes count.
    Physics2D::SetSortKey(&ColliderSortKey);
    Physics2D::SetPointerToWorld(&PointerToWorld);
}

}  // namespace engine
