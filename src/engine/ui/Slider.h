#pragma once
// A value between two bounds that the player drags: a press or drag on it moves the value to the pointer. The fill
// rectangle stretches to the value and the handle sits at it. It notifies only on a real change; the silent setter
// serves views that show stored values. Owned by its object.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;

class Slider : public Selectable, public DragHandler {
    TILVARO_TYPE(Slider, Selectable)

public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    float NormalizedValue() const;

    void OnPointerDown(PointerData& data) override;
    void OnDrag(PointerData& data) override;
    void Awake() override;

private:
    void Set(float value, bool notify);
    void FromPointer(const PointerData& data);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace engine
