#pragma once
// A simple orbit for code to drive: keeps its object on a sphere round a look target, at a yaw, a pitch and a
// distance within limits, and turned to look at the target. Game code turns it by Rotate and Zoom (from a drag, a
// wheel or a script); it also follows a moving target each frame, in the camera brain phase before the virtual
// cameras, so it can carry a virtual camera's object or any other. Without a target it orbits the point
// `targetOffset`. Owned by its object.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

namespace engine {

class Entity;

class OrbitCamera : public Component {
    TILVARO_TYPE(OrbitCamera, Component)

public:
    Ref<Entity> target;
    glm::vec3 targetOffset{0};
    float yaw = 0;     // degrees about +y; 0 looks along +z
    float pitch = 20;  // degrees; above 0 looks down on the target
    float distance = 6;
    float minPitch = -80;
    float maxPitch = 80;
    float minDistance = 2;
    float maxDistance = 20;

    void SetTarget(Entity* lookTarget) {
        target = lookTarget;
        Apply();
    }
    void Rotate(float deltaYaw, float deltaPitch);
    void Zoom(float deltaDistance);
    void SetAngles(float yawDegrees, float pitchDegrees);
    void SetDistance(float value);
    // The point looked at.
    glm::vec3 Focus() const;
    // Clamps the values and places the object now.
    void Apply();

    static void StepAll();
};

}  // namespace engine
