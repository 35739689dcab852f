#pragma once
// The sun and the sky of a 3D world: a directional light along its object's forward axis, sky and ground ambient
// colours blended by the surface's facing, and linear fog. The first active one lights the 3D pass.
#include "engine/core/Color.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class Light : public Component {
    TILVARO_TYPE(Light, Component)

public:
    Color color = Color::Hex(0xFFF1D6);
    float intensity = 1.0f;
    Color skyColor = Color::Hex(0xBFE3F5);
    Color groundColor = Color::Hex(0x8C7B60);
    float ambientIntensity = 0.55f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 1: shadowed surfaces get no sun at all
    Color fogColor = Color::Hex(0xCFE8F3);
    float fogStart = 25;
    float fogEnd = 140;  // at or below fogStart: no fog

    // The direction the light travels (its object's forward axis).
    glm::vec3 Direction() const;
    static Light* Sun();
};

}  // namespace engine
