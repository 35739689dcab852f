/*
 * Derives an element's size and local position from its anchors, pivot and offsets relative to the
 * parent rectangle. Sizes are computed on demand by walking up the parents, while positions are
 * written to the entity by Apply. The setters apply the element itself; after a change of size,
 * its descendants keep their old positions until ApplyTree runs.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Canvas.h"

namespace engine {

TILVARO_DEFINE_TYPE(RectTransform)
void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition);
}

// A root canvas outside world mode supplies its own size, and Apply leaves its position alone.
Canvas* RectTransform::DrivingCanvas() const {
    Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->IsRoot() && canvas->renderMode != Canvas::RenderMode::World ? canvas : nullptr;
}

RectTransform* RectTransform::ParentRect() const {
    Entity* parent = GetEntity().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

glm::vec2 RectTransform::Size() const {
    if (Canvas* canvas = DrivingCanvas()) return canvas->Size();
    RectTransform* parent = ParentRect();
    return parent ? SizeIn(parent->Size()) : sizeDelta;
}

UiRect RectTransform::Rect() const {
    glm::vec2 size = Size();
    // Local space has its origin at the pivot: a 200 wide element with pivot 0.5 runs from -100 to
    // 100.
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

bool RectTransform::Apply() {
    if (DrivingCanvas()) return false;
    RectTransform* parent = ParentRect();
    if (!parent) return false;
    UiRect pr = parent->Rect();
    // The pivot picks the reference point between the anchors. In that 200 wide parent, anchors 0
    // and 1 with pivot 0.5 give 0, and an offset of 10 puts the element at x = 10.
    glm::vec2 anchor = pr.Min() + pr.Size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    glm::vec2 position = anchor + anchoredPosition;
    const glm::vec3& current = GetEntity().LocalPosition();
    if (current.x == position.x && current.y == position.y) return false;
    GetEntity().SetLocalPosition({position.x, position.y, current.z});
    return true;
}

// Goes on to the children even if this element did not move, since its size may have changed.
void RectTransform::ApplyTree() {
    Apply();
    for (Entity* child : GetEntity().Children()) {
        if (!child->ActiveSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) rect->ApplyTree();
    }
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    anchoredPosition = position;
    Apply();
}
void RectTransform::SetSizeDelta(glm::vec2 size) {
    sizeDelta = size;
    Apply();
}
void RectTransform::SetSize(int axis, float size) {
    RectTransform* parent = ParentRect();
    float parentSize = parent ? parent->Size()[axis] : 0;
    // Takes off the part the anchors already span: 300 wanted in a parent of 400 with anchors 0
    // and 1 gives -100.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
    Apply();
}
void RectTransform::SetSize(glm::vec2 size) {
    SetSize(0, size.x);
    SetSize(1, size.y);
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
    Apply();
}
void RectTransform::SetPivot(glm::vec2 p) {
    pivot = p;
    Apply();
}
void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
    Apply();
}

void RectTransform::GetWorldCorners(glm::vec3 out[4]) const {
    UiRect r = Rect();
    const Entity& e = GetEntity();
    // Order: bottom left, top left, top right, bottom right.
    out[0] = e.TransformPoint({r.x, r.y, 0});
    out[1] = e.TransformPoint({r.x, r.y + r.height, 0});
    out[2] = e.TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = e.TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine
