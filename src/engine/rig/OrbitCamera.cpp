/*
 * Places an object on a sphere round a focus point and turns it towards that point. Each method
 * that changes an angle or the distance ends in Apply, which limits the values and writes the
 * transform. StepAll applies again every frame, picking up a moved target or fields written
 * directly.
 */
#include "engine/rig/OrbitCamera.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>

namespace engine {

TILVARO_DEFINE_TYPE(OrbitCamera)
void OrbitCamera::Describe(TypeBuilder<OrbitCamera>& t) {
    t.Field("target", &OrbitCamera::target)
        .Field("targetOffset", &OrbitCamera::targetOffset)
        .Field("yaw", &OrbitCamera::yaw)
        .Field("pitch", &OrbitCamera::pitch)
        .Field("distance", &OrbitCamera::distance)
        .Field("minPitch", &OrbitCamera::minPitch)
        .Field("maxPitch", &OrbitCamera::maxPitch)
        .Field("minDistance", &OrbitCamera::minDistance)
        .Field("maxDistance", &OrbitCamera::maxDistance);
}

void OrbitCamera::Rotate(float deltaYaw, float deltaPitch) {
    yaw += deltaYaw;
    pitch += deltaPitch;
    Apply();
}

void OrbitCamera::Zoom(float deltaDistance) {
    distance += deltaDistance;
    Apply();
}

void OrbitCamera::SetAngles(float yawDegrees, float pitchDegrees) {
    yaw = yawDegrees;
    pitch = pitchDegrees;
    Apply();
}

void OrbitCamera::SetDistance(float value) {
    distance = value;
    Apply();
}

glm::vec3 OrbitCamera::Focus() const {
    const Entity* focus = target.Get();
    // The offset is added along the world's axes and doesn't turn with the target.
    return focus ? focus->Position() + targetOffset : targetOffset;
}

void OrbitCamera::Apply() {
    // Sorting the limits keeps std::clamp valid when they are given in reverse. Yaw has no limits
    // and may grow past 360.
    pitch = std::clamp(pitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
    distance = std::clamp(distance, std::min(minDistance, maxDistance), std::max(minDistance, maxDistance));
    // Yaw, then pitch, as the object's Euler angles would turn it.
    glm::quat rotation =
        glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0));
    Entity& e = GetEntity();
    // Steps back from the focus along the view direction: yaw 0, pitch 20 and distance 6 give an
    // offset of about (0, 2.05, -5.64).
    e.SetPosition(Focus() - rotation * glm::vec3(0, 0, distance));
    e.SetRotation(rotation);
}

void OrbitCamera::StepAll() {
    for (OrbitCamera* orbit : Runtime::Current().FindObjectsOfType<OrbitCamera>()) {
        if (orbit->IsActiveAndEnabled()) orbit->Apply();
    }
}

}  // namespace engine
