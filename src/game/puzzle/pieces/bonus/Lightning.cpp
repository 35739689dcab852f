/*
 * Draws a jittering line between two points until its object is destroyed. SetLight stores the
 * ends and calls StartLight, which finds the line renderer, starts the redraw routine and
 * schedules the end. Each pass of the routine rebuilds the shared point list from those ends, so
 * moving them shows in the next frame.
 */
#include "game/puzzle/pieces/bonus/Lightning.h"

#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

TILVARO_DEFINE_TYPE(Lightning)
void Lightning::Describe(engine::TypeBuilder<Lightning>& t) {
    t.Field("amplitude", &Lightning::amplitude).Field("perlin", &Lightning::perlin);
    t.Operation("Kill", &Lightning::Kill);
}

void Lightning::SetLight(glm::vec3 position1, glm::vec3 position2) {
    pos1 = glm::vec2(position1);
    pos2 = glm::vec2(position2);
    StartLight();
}

void Lightning::StartLight() {
    line = GetComponentInChildren<engine::LineRenderer>();
    StartRoutine(StartLightning());
    engine::Runtime::Current().Destroy(&GetEntity(), kLife);
}

// The loop has no exit of its own; it relies on the destruction StartLight schedules, or on Kill.
engine::Routine Lightning::StartLightning() {
    for (;;) {
        glm::vec2 along = pos2 - pos1;
        float length = glm::length(along);
        // The jitter goes across the bolt, so that a bolt straight up or down flickers as much as a flat one.
        glm::vec2 across = length > 0 ? glm::vec2(-along.y, along.x) / length : glm::vec2(0, 1);
        engine::Random& random = engine::Random::Visual();
        for (int i = 0; i < kPoints; ++i) {
            float t = std::clamp(static_cast<float>(i) / (kPoints - 1), 0.f, 1.f);
            glm::vec2 p = pos1 + along * t;
            if (perlin) {
                // Noise of about -0.5 to 0.5 is lifted to about 0 to 1 and then given a random
                // sign and size, so a point strays at most about one unit to either side: 0.2
                // becomes 0.7, and times -0.5 moves it by -0.35.
                float noise = PerlinNoise(random.Range(0.f, 100.f), random.Range(0.f, 100.f)) + 0.5f;
                p += across * noise * random.Range(-1.f, 1.f);
            }
            posList[static_cast<size_t>(i)] = glm::vec3(p, 0);
        }
        // The loop jitters the end points too; they are put back so that the bolt touches both
        // ends exactly.
        posList.front() = glm::vec3(pos1, 0);
        posList.back() = glm::vec3(pos2, 0);
        if (line) line->SetPositions(posList);
        co_await engine::EndOfFrame();
    }
}

void Lightning::Kill() { engine::Runtime::Current().Destroy(&GetEntity()); }

namespace {
// Runs from 0 to 1 with a flat slope at both ends, which hides the seams between lattice cells;
// 0.5 gives 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// A gradient per lattice corner from a small hash of its coordinates.
float Gradient(int x, int y, float dx, float dy) {
    // Unsigned, so that the products wrap with a defined result and negative corners hash as well.
    // The same corner gives the same gradient, which makes neighbouring cells agree on their
    // shared edge.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    switch ((h >> 16) & 7u) {
        case 0: return dx + dy;
        case 1: return dx - dy;
        case 2: return -dx + dy;
        case 3: return -dx - dy;
        case 4: return dx;
        case 5: return -dx;
        case 6: return dy;
        default: return -dy;
    }
}
}  // namespace

// Floor rather than a plain cast keeps the fractions in 0 to 1 below zero too: -0.3 lies in cell
// -1 at 0.7.
float Lightning::PerlinNoise(float x, float y) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    float u = Fade(fx), v = Fade(fy);
    float a = Lerp(Gradient(x0, y0, fx, fy), Gradient(x0 + 1, y0, fx - 1, fy), u);
    float b = Lerp(Gradient(x0, y0 + 1, fx, fy - 1), Gradient(x0 + 1, y0 + 1, fx - 1, fy - 1), u);
    return Lerp(a, b, v) * 0.5f;
}
