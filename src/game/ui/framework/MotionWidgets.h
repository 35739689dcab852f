#pragma once
// Small motions that views and scene objects carry: a steady spin, alternating tilts of a row, a highlight that
// sweeps across a button, and an animator parameter driven by the object's position. Each is owned by its object
// and set up in its template.
#include "engine/anim/Animator.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"

#include <glm/vec2.hpp>

// Turns its object about its own forward axis, `rotationSpeed` degrees per second of game time.
class RotateItem : public engine::Component {
    TILVARO_TYPE(RotateItem, engine::Component)

public:
    float rotationSpeed = 0;
    void Update() override;
};

// Each time it is enabled, tilts the active objects directly under `parent` in turn by -angle, +angle, -angle...
// about z, keeping their x and y angles.
class RotateVerticalLayoutGroup : public engine::Component {
    TILVARO_TYPE(RotateVerticalLayoutGroup, engine::Component)

public:
    void OnEnable() override;

private:
    engine::Ref<engine::Entity> parent;
    float angle = 0;
};

// Sweeps a highlight across its element from right to left, `1 / speed` seconds a sweep, then pauses `delay`
// seconds. It starts on its first frame and stops for good when its object is deactivated.
class SheenEffect : public engine::Component {
    TILVARO_TYPE(SheenEffect, engine::Component)

public:
    void Start() override;

private:
    engine::Routine Sweep();

    engine::Ref<engine::RectTransform> whiteRectangle;
    float speed = 0.8f;
    float delay = 1.5f;
    engine::Ref<engine::RectTransform> rectTransform;
    glm::vec2 initialPosition{0};
    glm::vec2 targetPosition{0};
};

// Sets the animator's float parameter "offset" each frame to the object's world x times `offsetMultiplier`, so
// copies of one animation placed side by side play out of step.
class AnimationOffset : public engine::Component {
    TILVARO_TYPE(AnimationOffset, engine::Component)

public:
    static inline const std::string kParameter = "offset";
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Animator> animator;
    float offsetMultiplier = 0.1f;
};
