/*
 * Moves objects by code in four independent ways. The spin and the animator offset are recomputed
 * in each Update, the row tilt is applied once per enabling, and the sheen runs as an endless
 * routine begun in Start.
 */
#include "game/ui/framework/MotionWidgets.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

TILVARO_DEFINE_TYPE(RotateItem)
void RotateItem::Describe(engine::TypeBuilder<RotateItem>& t) { t.Field("rotationSpeed", &RotateItem::rotationSpeed); }

void RotateItem::Update() {
    float degrees = rotationSpeed * engine::Time::DeltaTime();
    engine::Entity& self = GetEntity();
    // Multiplying on the right turns about the object's own z axis, whatever its present tilt. At
    // 90 degrees per second, a frame of 0.02 s adds 1.8 degrees.
    self.SetLocalRotation(self.LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
}

TILVARO_DEFINE_TYPE(RotateVerticalLayoutGroup)
void RotateVerticalLayoutGroup::Describe(engine::TypeBuilder<RotateVerticalLayoutGroup>& t) {
    t.Field("parent", &RotateVerticalLayoutGroup::parent).Field("angle", &RotateVerticalLayoutGroup::angle);
}

void RotateVerticalLayoutGroup::OnEnable() {
    if (!parent) return;
    float sign = -1;
    for (engine::Entity* child : parent->Children()) {
        // A skipped child does not flip the sign, so the visible ones still alternate: with an
        // angle of 5 and the second of three children inactive, the first gets -5 and the third
        // +5.
        if (!child->ActiveSelf()) continue;
        glm::vec3 euler = child->LocalEulerAngles();
        // The angle is assigned, not added, so enabling again does not build up tilt.
        child->SetLocalEulerAngles({euler.x, euler.y, sign * angle});
        sign = -sign;
    }
}

TILVARO_DEFINE_TYPE(SheenEffect)
void SheenEffect::Describe(engine::TypeBuilder<SheenEffect>& t) {
    t.Field("whiteRectangle", &SheenEffect::whiteRectangle)
        .Field("speed", &SheenEffect::speed)
        .Field("delay", &SheenEffect::delay);
}

void SheenEffect::Start() {
    rectTransform = GetEntity().GetComponent<engine::RectTransform>();
    // The width is read once, so a later resize does not change the sweep. Without a rect
    // transform it is 0 and both ends fall on the same point.
    float width = rectTransform ? rectTransform->Size().x : 0;
    initialPosition = {-width, 0};
    targetPosition = {2 * width, 0};
    StartRoutine(Sweep());
}

engine::Routine SheenEffect::Sweep() {
    for (;;) {
        float t = 0;
        // `speed` must be above 0, or t never passes 1 and the sweep never reaches its pause. At
        // 0.8 a sweep takes about 1.25 s.
        while (t <= 1) {
            t += engine::Time::DeltaTime() * speed;
            if (whiteRectangle) {
                // The motion runs from targetPosition to initialPosition: for a width of 200, from
                // x = 400 to x = -200. Capping t at 1 makes the last step land on the end point
                // instead of beyond it.
                whiteRectangle->SetAnchoredPosition(targetPosition +
                                                    (initialPosition - targetPosition) * std::min(t, 1.f));
            }
            co_await engine::NextFrame();
        }
        co_await engine::Seconds(delay);
    }
}

TILVARO_DEFINE_TYPE(AnimationOffset)
void AnimationOffset::Describe(engine::TypeBuilder<AnimationOffset>& t) {
    t.Field("animator", &AnimationOffset::animator).Field("offsetMultiplier", &AnimationOffset::offsetMultiplier);
}

void AnimationOffset::Start() {
    if (!animator) engine::Log::Error("Animator component is not assigned!");
}

// Without an animator there is nothing to drive; the first frame has said so.
void AnimationOffset::Update() {
    // A controller without the "offset" parameter is left alone. With the default multiplier, an
    // object at x = 3 sets it to 0.3.
    if (animator && animator->HasParameter(kParameter)) {
        animator->SetFloat(kParameter, GetEntity().Position().x * offsetMultiplier);
    }
}
