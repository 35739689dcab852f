/*
 * Computes the scale that fits the reference resolution into a view.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/core/TypeBuilder.h"

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(CanvasScaler)
void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
}

float CanvasScaler::ScaleFor(glm::vec2 view) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || view.x <= 0 || view.y <= 0) return 1;
    // A 1080 by 1920 reference in a 1080 by 2400 view gives min(1, 1.25) = 1.
    return std::min(view.x / referenceResolution.x, view.y / referenceResolution.y);
}

}  // namespace engine
