#pragma once
// A virtual camera that orbits its follow target on three rigs, a top, a middle and a bottom ring, each of a
// height above the target and a radius. The heading axis (`headingAxis`, degrees, wrapping) turns the camera round the
// target, seen from above clockwise as it grows, heading 0 being behind the target on -z; the height axis
// (`heightAxis`, 0 at the bottom rig to 1 at the top) moves it along a smooth curve through the three rings. Both axes
// read pointer drags by default ("Mouse X", "Mouse Y"), with limits, inertia and optional recentering; code can
// empty their input names and feed `input` instead. The camera looks at its look-at target, else at the
// follow target. Without a follow target it behaves as a plain virtual camera. Owned by its object.
#include "engine/rig/CameraAxis.h"
#include "engine/rig/VirtualCamera.h"

namespace engine {

struct OrbitRig {
    TILVARO_RECORD(OrbitRig)
public:
    float height = 0;
    float radius = 3;
};

class FreeLookCamera : public VirtualCamera {
    TILVARO_TYPE(FreeLookCamera, VirtualCamera)

public:
    FreeLookCamera();

    OrbitRig topRig{4.5f, 1.75f};
    OrbitRig middleRig{2.5f, 3};
    OrbitRig bottomRig{0.4f, 1.3f};
    CameraAxis headingAxis;
    CameraAxis heightAxis;

    // The camera's place relative to the follow target at a heading (degrees) and a height value (0..1).
    glm::vec3 OrbitOffset(float heading, float height) const;
    // Takes the heading and height nearest the pose, stops the axes and puts the camera there at once.
    void PlaceAt(const glm::vec3& position, const glm::quat& rotation) override;

protected:
    void UpdatePose(float deltaTime) override;
    Entity* AimTarget() const override;

private:
    // (radius, height) on the curve through the rigs.
    glm::vec2 RigPoint(float height) const;
};

}  // namespace engine
