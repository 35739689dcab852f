/*
 * Registers the editable fields of the clipping and shadow components and gives each clip area in
 * the element's local space, or a default rectangle without a RectTransform.
 */
#include "engine/ui/Mask.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"

namespace engine {

TILVARO_DEFINE_TYPE(Mask)
void Mask::Describe(TypeBuilder<Mask>& t) {
    t.Field("showMaskGraphic", &Mask::showMaskGraphic).Field("inverse", &Mask::inverse);
}
// The element's full rectangle, whatever the graphic's shape or the inverse flag.
UiRect Mask::Area() const {
    auto* rect = GetComponent<RectTransform>();
    return rect ? rect->Rect() : UiRect{};
}

TILVARO_DEFINE_TYPE(RectMask)
void RectMask::Describe(TypeBuilder<RectMask>&) {}
UiRect RectMask::Area() const {
    auto* rect = GetComponent<RectTransform>();
    return rect ? rect->Rect() : UiRect{};
}

TILVARO_DEFINE_TYPE(Shadow)
void Shadow::Describe(TypeBuilder<Shadow>& t) {
    t.Field("effectColor", &Shadow::effectColor).Field("effectDistance", &Shadow::effectDistance);
}

}  // namespace engine
