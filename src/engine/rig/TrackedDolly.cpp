/*
 * Turns a stored path position into a goal for the camera and, when asked, a rotation. Goal
 * settles `pathPosition` and PathRotation reads it as it stands, so within a frame Goal has to run
 * first.
 */
#include "engine/rig/TrackedDolly.h"

#include "engine/rig/RigCodecs.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"

namespace engine {

TILVARO_DEFINE_TYPE(TrackedDolly)
void TrackedDolly::Describe(TypeBuilder<TrackedDolly>& t) {
    t.Field("path", &TrackedDolly::path)
        .Field("pathPosition", &TrackedDolly::pathPosition)
        .Field("positionUnits", &TrackedDolly::positionUnits)
        .Field("pathOffset", &TrackedDolly::pathOffset)
        .Field("trackSubject", &TrackedDolly::trackSubject)
        .Field("orientToPath", &TrackedDolly::orientToPath);
}

glm::vec3 TrackedDolly::Goal(const VirtualCamera& camera) {
    SmoothPath* rail = path.Get();
    if (!rail) return GetEntity().Position();
    if (trackSubject) {
        if (Entity* subject = camera.follow.Get())
            pathPosition = rail->FindClosestPosition(subject->Position(), positionUnits);
    }
    // The clamped value is written back, so on an open path a normalized position pushed to 1.3 is
    // kept as 1 instead of drifting further out of range.
    pathPosition = rail->ClampPosition(pathPosition, positionUnits);
    glm::vec3 point = rail->EvaluatePosition(pathPosition, positionUnits);
    if (pathOffset == glm::vec3(0)) return point;
    return point + rail->EvaluateOrientation(pathPosition, positionUnits) * pathOffset;
}

glm::quat TrackedDolly::PathRotation() const {
    SmoothPath* rail = path.Get();
    return rail ? rail->EvaluateOrientation(pathPosition, positionUnits) : GetEntity().Rotation();
}

}  // namespace engine
