/*
 * Turns a pointer position into a value between two bounds and shows that value by moving the
 * anchors of a fill and a handle. Presses and drags go through FromPointer to Set, which limits
 * the value, stores it, redraws and notifies.
 */
#include "engine/ui/Slider.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

TILVARO_ENUM(engine::Slider::Direction, "SliderDirection", {"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2},
             {"TopToBottom", 3});

namespace engine {

TILVARO_DEFINE_TYPE(Slider)
void Slider::Describe(TypeBuilder<Slider>& t) {
    // The value loads straight into value_, past the clamping and the event in Set; Awake then
    // draws it.
    t.Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Custom("value", FieldKind::Float, "",
                [](Slider& s, const Json& v, LoadContext& c) { FieldCodec<float>::Read(s.value_, v, c); })
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero.
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::Set(float value, bool notify) {
    // std::clamp needs its bounds in order, while minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(value, lo, hi);
    if (wholeNumbers) value = std::round(value);
    // A drag that stays on the same value, common with whole numbers, ends here without a redraw
    // or an event.
    if (value == value_) return;
    value_ = value;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

void Slider::SetValue(float value) { Set(value, true); }
void Slider::SetValueWithoutNotify(float value) { Set(value, false); }

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 min = fill->anchorMin, max = fill->anchorMax;
        // Only the slider's axis is written; the other keeps its anchors. At 0.25 a reversed fill
        // spans 0.75 to 1 and its handle sits at 0.75.
        min[axis] = reverse ? 1 - n : 0;
        max[axis] = reverse ? 1 : n;
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 min = handle->anchorMin, max = handle->anchorMax;
        min[axis] = max[axis] = reverse ? 1 - n : n;
        handle->SetAnchors(min, max);
    }
}

void Slider::FromPointer(const PointerData& data) {
    auto* rect = GetComponent<RectTransform>();
    glm::vec2 local;
    if (!rect || !EventSystem::ViewToLocal(GetEntity(), data.position, local)) return;
    UiRect r = rect->Rect();
    int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    float size = r.Size()[axis];
    if (size <= 0) return;
    // On a rectangle from -100 to 100, a pointer at 50 gives 0.75, so bounds of 0 and 10 give 7.5,
    // or 2.5 when reversed. Pointers beyond the ends count as the ends.
    float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.f, 1.f);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    SetValue(minValue + (maxValue - minValue) * n);
}

void Slider::OnPointerDown(PointerData& data) {
    Selectable::OnPointerDown(data);
    // The base refuses a press without telling, so the check is repeated before the value moves.
    if (IsInteractable()) FromPointer(data);
}

void Slider::OnDrag(PointerData& data) {
    if (IsInteractable()) FromPointer(data);
}

}  // namespace engine
