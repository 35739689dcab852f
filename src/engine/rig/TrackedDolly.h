#pragma once
// The body of a virtual camera that rides a path: placed beside a VirtualCamera, it puts the camera at
// `pathPosition` on its path, shifted by `pathOffset` in the path's frame there (x to the right of the direction
// of travel, y up, z along it). With `trackSubject` the position follows the point of the path nearest the camera's
// follow target, so the camera tracks a moving subject along a rail. The camera's follow damping smooths the ride;
// its look-at target aims it, else, with `orientToPath`, it looks along the path. Owned by its object.
#include "engine/core/Handle.h"
#include "engine/rig/SmoothPath.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

class VirtualCamera;

class TrackedDolly : public Component {
    TILVARO_TYPE(TrackedDolly, Component)

public:
    Ref<SmoothPath> path;
    float pathPosition = 0;
    PathUnits positionUnits = PathUnits::Normalized;
    glm::vec3 pathOffset{0};
    bool trackSubject = false;
    bool orientToPath = false;

    // This frame's goal for the camera's position; moves `pathPosition` first when `trackSubject`.
    glm::vec3 Goal(const VirtualCamera& camera);
    // The path's orientation at `pathPosition`.
    glm::quat PathRotation() const;
};

}  // namespace engine
