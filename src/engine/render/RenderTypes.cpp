#include "engine/render/RenderTypes.h"

#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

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
}

}  // namespace engine
