#pragma once
// A blur over an interface image that eases in and out (popups blur what lies behind them). The image draws with
// the blur material; its strength ("_Size") moves by a smooth step over the given time.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

class BlurEffect : public engine::Component {
    TILVARO_TYPE(BlurEffect, engine::Component)

public:
    void Start() override;

    // From none to `startBlurValue`, and back.
    void AnimateOpenBlur(float time);
    void AnimateCloseBlur(float time);
    // From the current strength to `value`.
    void AnimBlur(float value, float time);
    // At once; a running transition goes on.
    void SetBlurInstant(float value);
    float BlurValue() const;

private:
    engine::Routine Transition(float target, float time);
    void StartTransition(float target, float time);

    engine::Ref<engine::Image> image;
    float startBlurValue = 2.46f;
    float tempBlurValue = 0;
    engine::RoutineHandle transition_;
};
