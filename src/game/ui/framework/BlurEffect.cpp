/*
 * Drives the blur strength of one image, either at once or through a routine that writes a new
 * value every frame. The open, close and free transitions all go through StartTransition, so at
 * most one runs at a time. The strength lives in the image's material, and without an image the
 * calls change nothing.
 */
#include "game/ui/framework/BlurEffect.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneCodecs.h"

#include <algorithm>

TILVARO_DEFINE_TYPE(BlurEffect)
void BlurEffect::Describe(engine::TypeBuilder<BlurEffect>& t) {
    t.Field("image", &BlurEffect::image).Field("startBlurValue", &BlurEffect::startBlurValue);
    t.Operation("AnimateOpenBlur", &BlurEffect::AnimateOpenBlur)
        .Operation("AnimateCloseBlur", &BlurEffect::AnimateCloseBlur)
        .Operation("SetBlurInstant", &BlurEffect::SetBlurInstant);
}

void BlurEffect::Start() {
    engine::Image* target = image.Get();
    if (!target) return;
    // The image's own material, blurring inside its sprite's rectangle of the atlas.
    target->material.shader = engine::Material2D::Shader::Blur;
    if (target->sprite) target->material.blurClamp = target->sprite->uv;
}

float BlurEffect::BlurValue() const { return image ? image->material.blurSize : 0.f; }

void BlurEffect::SetBlurInstant(float value) {
    if (image) image->material.blurSize = value;
}

void BlurEffect::AnimateOpenBlur(float time) {
    SetBlurInstant(0);
    StartTransition(startBlurValue, time);
}

void BlurEffect::AnimateCloseBlur(float time) {
    // Closing starts from the full strength even if an opening was cut short. The value is set
    // before the transition starts because the routine takes its starting point from the material.
    SetBlurInstant(startBlurValue);
    StartTransition(0, time);
}

void BlurEffect::AnimBlur(float value, float time) { StartTransition(value, time); }

void BlurEffect::StartTransition(float target, float time) {
    // Without this stop, an older transition would go on writing its own values to the same
    // material.
    transition_.Stop();
    transition_ = StartRoutine(Transition(target, time));
}

engine::Routine BlurEffect::Transition(float target, float time) {
    float start = engine::Time::Now();
    tempBlurValue = BlurValue();
    // A time of 0 reaches the target at once.
    for (float p = 0; p < 1;) {
        p = time > 0 ? (engine::Time::Now() - start) / time : 1.f;
        // p can pass 1 on the last frame, so the curve uses a clamped copy.
        float s = std::clamp(p, 0.f, 1.f);
        // From 0 to 2.46, p = 0.25 gives a factor of 0.156 and a strength of about 0.38, and p =
        // 0.5 gives 1.23. The last step writes the target itself, free of rounding.
        SetBlurInstant(p >= 1 ? target : tempBlurValue + (target - tempBlurValue) * (3 * s * s - 2 * s * s * s));
        co_await engine::NextFrame();
    }
}
