#pragma once
// A smooth path through waypoints (a Catmull-Rom spline), optionally looped, for dolly carts and camera bodies to
// ride. Waypoints are local to the path's object and evaluated in world space, so moving, turning or scaling the
// object moves the path. A position on the path is measured in one of three units (PathUnits); the ends are exact:
// position 0 is the first waypoint and the largest position (normalized 1) is the last one. Owned by its object.
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class PathUnits : uint8_t {
    Normalized,  // 0 at the start to 1 at the end, by distance travelled
    Distance,    // world units from the start
    Waypoints,   // 0 at the first waypoint, 1 at the second, ...
};

class SmoothPath : public Component {
    TILVARO_TYPE(SmoothPath, Component)

public:
    bool looped = false;  // the last waypoint joins the first
    int resolution = 16;  // samples per segment of the distance table

    const std::vector<glm::vec3>& Waypoints() const { return waypoints_; }
    size_t WaypointCount() const { return waypoints_.size(); }
    void SetWaypoints(std::vector<glm::vec3> localPoints);
    void SetWaypoint(size_t index, const glm::vec3& local);
    // Moves a waypoint to a world position.
    void SetWaypointWorld(size_t index, const glm::vec3& world);
    glm::vec3 WaypointWorld(size_t index) const;

    // In world units; 0 for fewer than two waypoints.
    float Length() const;
    // The range of positions: 0 to MaxPosition. A looped path wraps at MaxPosition (which is then the start again).
    float MaxPosition(PathUnits units) const;
    // Clamps to the range, or wraps into it on a looped path.
    float ClampPosition(float position, PathUnits units) const;
    float ConvertUnits(float position, PathUnits from, PathUnits to) const;

    // World position, unit tangent (the direction of travel) and an orientation looking along the tangent with +y
    // up. Without waypoints the path is its object's position.
    glm::vec3 EvaluatePosition(float position, PathUnits units = PathUnits::Normalized) const;
    glm::vec3 EvaluateTangent(float position, PathUnits units = PathUnits::Normalized) const;
    glm::quat EvaluateOrientation(float position, PathUnits units = PathUnits::Normalized) const;
    // The position on the path nearest a world point.
    float FindClosestPosition(const glm::vec3& world, PathUnits units = PathUnits::Normalized) const;

private:
    int SegmentCount() const;
    float WaypointUnits(float position, PathUnits units) const;
    // The four control points of segment `segment`, in world space.
    void ControlPoints(int segment, glm::vec3 out[4]) const;
    glm::vec3 PointAt(float waypointUnits) const;
    glm::vec3 DerivativeAt(float waypointUnits) const;
    void Refresh() const;

    std::vector<glm::vec3> waypoints_;

    // World waypoints and the distance table, rebuilt when the waypoints or the object's transform change.
    mutable std::vector<glm::vec3> world_;
    mutable std::vector<float> distances_;  // cumulative distance at each sample, resolution samples per segment
    mutable int samplesPerSegment_ = 0;
    mutable uint64_t builtVersion_ = 0;
    mutable uint64_t builtTransform_ = 0;
    uint64_t version_ = 1;
};

}  // namespace engine
