/*
 * Registers the gradient's fields and blends its keys at a given position.
 */
#include "engine/render/Gradient.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

TILVARO_DEFINE_RECORD(GradientKey)
void GradientKey::Describe(TypeBuilder<GradientKey>& t) {
    t.Field("time", &GradientKey::time).Field("color", &GradientKey::color);
}

TILVARO_DEFINE_RECORD(Gradient)
void Gradient::Describe(TypeBuilder<Gradient>& t) { t.Field("keys", &Gradient::keys); }

Color Gradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().time) return keys.front().color;
    // Keys must stand in ascending time: the first key at or after t ends the segment. Keys at 0.2
    // and 0.6 with t = 0.3 give a quarter of the way from a to b.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const GradientKey &a = keys[i - 1], &b = keys[i];
            float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.f);
        }
    }
    return keys.back().color;
}

}  // namespace engine
