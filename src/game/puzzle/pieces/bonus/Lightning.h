#pragma once
// A flickering bolt between two points, redrawn every frame with fresh jitter, that ends itself half a second after
// it is lit. Made from its template by the colour bomb for each piece it strikes.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class LineRenderer;
}

class Lightning : public engine::Component {
    TILVARO_TYPE(Lightning, engine::Component)

public:
    static constexpr int kPoints = 10;
    static constexpr float kLife = 0.5f;

    std::vector<glm::vec3> posList = std::vector<glm::vec3>(kPoints);
    engine::Ref<engine::LineRenderer> line;
    float amplitude = 5;
    glm::vec2 pos1{0, 0}, pos2{0, 0};
    bool perlin = true;

    void SetLight(glm::vec3 position1, glm::vec3 position2);
    void StartLight();
    engine::Routine StartLightning();
    void Kill();

    // Smooth noise in about -0.5 .. 0.5 over the plane; whole-number points give 0.
    static float PerlinNoise(float x, float y);
};
