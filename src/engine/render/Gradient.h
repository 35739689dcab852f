#pragma once
// A colour that changes over 0..1 (a particle's life, a line's length): keys blended linearly, clamped outside
// them. Authored as {keys: [{time: 0, color: "#FFFFFF"}, {time: 1, color: "#FFFFFF00"}]}.
#include "engine/core/Color.h"
#include "engine/core/Type.h"

#include <vector>

namespace engine {

struct GradientKey {
    TILVARO_RECORD(GradientKey)
public:
    float time = 0;
    Color color = Color::White();
};

struct Gradient {
    TILVARO_RECORD(Gradient)
public:
    std::vector<GradientKey> keys;

    Gradient() = default;
    explicit Gradient(std::vector<GradientKey> k) : keys(std::move(k)) {}
    static Gradient Fade(const Color& from, const Color& to) { return Gradient({{0, from}, {1, to}}); }
    Color Evaluate(float t) const;
    bool Empty() const { return keys.empty(); }
};

}  // namespace engine
