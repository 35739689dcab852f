/*
 * Registers the light's authored fields, works out the direction its rays travel and picks the
 * light that acts as the sun.
 */
#include "engine/render/Light.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <glm/geometric.hpp>

namespace engine {

TILVARO_DEFINE_TYPE(Light)
void Light::Describe(TypeBuilder<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("skyColor", &Light::skyColor)
        .Field("groundColor", &Light::groundColor)
        .Field("ambientIntensity", &Light::ambientIntensity)
        .Field("shadows", &Light::shadows)
        .Field("shadowStrength", &Light::shadowStrength)
        .Field("fogColor", &Light::fogColor)
        .Field("fogStart", &Light::fogStart)
        .Field("fogEnd", &Light::fogEnd);
}

glm::vec3 Light::Direction() const { return glm::normalize(GetEntity().Forward()); }

// Searched anew on each call. The first active light found wins; with no runtime or no active
// light the result is null, so callers must check it.
Light* Light::Sun() {
    if (!Runtime::Exists()) return nullptr;
    for (Light* light : Runtime::Current().FindObjectsOfType<Light>()) {
        if (light->IsActiveAndEnabled()) return light;
    }
    return nullptr;
}

}  // namespace engine
