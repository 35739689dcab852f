/*
 * Evaluates a Catmull-Rom curve through waypoints given in the object's local space. Refresh
 * caches the waypoints in world space and a table of distances along the curve, and the public
 * queries rely on that cache. Positions in any unit are first turned into waypoint units, where
 * the whole part is the segment and the rest the place within it; PointAt and DerivativeAt take
 * only those. These two and ControlPoints don't refresh and need at least two waypoints, so
 * callers see to both first.
 */
#include "engine/rig/SmoothPath.h"

#include "engine/rig/RigCodecs.h"
#include "engine/scene/Entity.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void RegisterPathEnums() { TypeRegistry::AddEnum(EnumTraits<PathUnits>::Info()); }

TILVARO_DEFINE_TYPE(SmoothPath)
void SmoothPath::Describe(TypeBuilder<SmoothPath>& t) {
    t.Field("waypoints", &SmoothPath::waypoints_)
        .Field("looped", &SmoothPath::looped)
        .Field("resolution", &SmoothPath::resolution);
}

void SmoothPath::SetWaypoints(std::vector<glm::vec3> localPoints) {
    waypoints_ = std::move(localPoints);
    // The version tells Refresh that the cached world points and distances are out of date.
    ++version_;
}

void SmoothPath::SetWaypoint(size_t index, const glm::vec3& local) {
    if (index >= waypoints_.size()) return;
    waypoints_[index] = local;
    ++version_;
}

void SmoothPath::SetWaypointWorld(size_t index, const glm::vec3& world) {
    SetWaypoint(index, GetEntity().InverseTransformPoint(world));
}

glm::vec3 SmoothPath::WaypointWorld(size_t index) const {
    Refresh();
    return index < world_.size() ? world_[index] : GetEntity().Position();
}

// Four waypoints make three segments on an open path and four on a looped one, the last leading
// back to the first.
int SmoothPath::SegmentCount() const {
    int n = static_cast<int>(waypoints_.size());
    if (n < 2) return 0;
    return looped ? n : n - 1;
}

// Compares the stamps of the last build and returns early if they still hold. The size test also
// catches waypoints filled in without SetWaypoints, which leaves the version unchanged.
void SmoothPath::Refresh() const {
    uint64_t transform = GetEntity().TransformVersion();
    int samples = std::max(1, resolution);
    if (builtVersion_ == version_ && builtTransform_ == transform && samplesPerSegment_ == samples &&
        world_.size() == waypoints_.size()) {
        return;
    }
    builtVersion_ = version_;
    builtTransform_ = transform;
    samplesPerSegment_ = samples;
    world_.clear();
    for (const glm::vec3& p : waypoints_) world_.push_back(GetEntity().TransformPoint(p));
    // Entry k is the distance at waypoint units k / samples, so 3 segments of 10 samples make 31
    // entries. The leading 0 is there even for an empty path, which lets Length read the last
    // entry.
    distances_.assign(1, 0.f);
    int segments = SegmentCount();
    glm::vec3 last = segments ? PointAt(0) : glm::vec3(0);
    for (int i = 1; i <= segments * samples; ++i) {
        glm::vec3 p = PointAt(static_cast<float>(i) / static_cast<float>(samples));
        distances_.push_back(distances_.back() + glm::distance(last, p));
        last = p;
    }
}

// The segment runs from out[1] to out[2]; the outer two shape its tangents.
void SmoothPath::ControlPoints(int segment, glm::vec3 out[4]) const {
    int n = static_cast<int>(world_.size());
    auto at = [&](int i) -> glm::vec3 {
        // The remainder of a negative number is negative in C++, hence the added n: with four
        // waypoints, index -1 becomes 3.
        if (looped) return world_[static_cast<size_t>(((i % n) + n) % n)];
        // Past the ends, the path continues straight, so the curve leaves its end waypoints without a kink.
        if (i < 0) return 2.f * world_[0] - world_[1];
        if (i >= n) return 2.f * world_[static_cast<size_t>(n - 1)] - world_[static_cast<size_t>(n - 2)];
        return world_[static_cast<size_t>(i)];
    };
    for (int k = 0; k < 4; ++k) out[k] = at(segment - 1 + k);
}

glm::vec3 SmoothPath::PointAt(float u) const {
    int segments = SegmentCount();
    // With three segments, u = 2.25 is segment 2 at t = 0.25, and u = 3 is held to segment 2 at t
    // = 1, the last waypoint.
    int segment = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    float t = std::clamp(u - static_cast<float>(segment), 0.f, 1.f);
    glm::vec3 p[4];
    ControlPoints(segment, p);
    // The ends of a segment are its waypoints exactly, without rounding.
    if (t == 0) return p[1];
    if (t == 1) return p[2];
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.f * p[1] + (p[2] - p[0]) * t + (2.f * p[0] - 5.f * p[1] + 4.f * p[2] - p[3]) * t2 +
                   (3.f * p[1] - p[0] - 3.f * p[2] + p[3]) * t3);
}

// The derivative is per waypoint unit, so its length varies along the path; EvaluateTangent
// normalizes it.
glm::vec3 SmoothPath::DerivativeAt(float u) const {
    int segments = SegmentCount();
    int segment = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    float t = std::clamp(u - static_cast<float>(segment), 0.f, 1.f);
    glm::vec3 p[4];
    ControlPoints(segment, p);
    return 0.5f * ((p[2] - p[0]) + 2.f * (2.f * p[0] - 5.f * p[1] + 4.f * p[2] - p[3]) * t +
                   3.f * (3.f * p[1] - p[0] - 3.f * p[2] + p[3]) * t * t);
}

// A sum of straight chords between samples, so on a bend it falls slightly short of the true arc;
// a higher resolution comes closer.
float SmoothPath::Length() const {
    Refresh();
    return distances_.back();
}

float SmoothPath::MaxPosition(PathUnits units) const {
    switch (units) {
        case PathUnits::Normalized: return 1;
        case PathUnits::Distance: return Length();
        case PathUnits::Waypoints: return static_cast<float>(SegmentCount());
    }
    return 0;
}

float SmoothPath::ClampPosition(float position, PathUnits units) const {
    float max = MaxPosition(units);
    // Also keeps fmod from dividing by zero on a path without length.
    if (max <= 0) return 0;
    if (!looped) return std::clamp(position, 0.f, max);
    // On a loop of length 10, 12 becomes 2, -3 becomes 7 and 10 itself becomes 0.
    float wrapped = std::fmod(position, max);
    if (wrapped < 0) wrapped += max;
    return wrapped;
}

// Normalized means a share of the length, not of the waypoints. With one sample per segment and a
// table of 0, 1, 4, normalized 0.5 is distance 2, a third of the way through the second segment:
// 1.333.
float SmoothPath::WaypointUnits(float position, PathUnits units) const {
    Refresh();
    int segments = SegmentCount();
    if (segments == 0) return 0;
    float p = ClampPosition(position, units);
    if (units == PathUnits::Waypoints) return p;
    float length = distances_.back();
    if (units == PathUnits::Normalized) {
        // When all waypoints coincide there is no distance to go by, so the share is spread evenly
        // over the segments.
        if (length <= 0) return p * static_cast<float>(segments);
        if (p >= 1) return static_cast<float>(segments);
        p *= length;
    }
    // Handling the end here means the search below always finds a larger entry, so k + 1 stays
    // inside the table.
    if (p >= length) return static_cast<float>(segments);
    if (p <= 0) return 0;
    // The first entry beyond p, so k is the last one at or before it and stretches of zero length
    // are passed over.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), p);
    auto k = static_cast<size_t>(it - distances_.begin()) - 1;
    float span = distances_[k + 1] - distances_[k];
    float frac = span > 0 ? (p - distances_[k]) / span : 0.f;
    return (static_cast<float>(k) + frac) / static_cast<float>(samplesPerSegment_);
}

// Goes by waypoint units and reads the table the other way: 1.333 on the table 0, 1, 4 gives
// distance 2, then 2 / 4 = 0.5 normalized. WaypointUnits also refreshes the table used below.
float SmoothPath::ConvertUnits(float position, PathUnits from, PathUnits to) const {
    if (from == to) return ClampPosition(position, to);
    float u = WaypointUnits(position, from);
    if (to == PathUnits::Waypoints) return u;
    int segments = SegmentCount();
    if (segments == 0) return 0;
    float length = distances_.back();
    float distance;
    // At the very end there is no entry k + 1 to interpolate towards.
    if (u >= static_cast<float>(segments)) {
        distance = length;
    } else {
        float scaled = u * static_cast<float>(samplesPerSegment_);
        auto k = static_cast<size_t>(std::floor(scaled));
        distance = distances_[k] + (distances_[k + 1] - distances_[k]) * (scaled - static_cast<float>(k));
    }
    if (to == PathUnits::Distance) return distance;
    if (length <= 0) return u / static_cast<float>(segments);
    return u >= static_cast<float>(segments) ? 1.f : distance / length;
}

glm::vec3 SmoothPath::EvaluatePosition(float position, PathUnits units) const {
    Refresh();
    if (world_.empty()) return GetEntity().Position();
    if (world_.size() == 1) return world_[0];
    return PointAt(WaypointUnits(position, units));
}

glm::vec3 SmoothPath::EvaluateTangent(float position, PathUnits units) const {
    Refresh();
    if (SegmentCount() == 0) return GetEntity().Forward();
    float u = WaypointUnits(position, units);
    glm::vec3 d = DerivativeAt(u);
    if (glm::dot(d, d) < 1e-12f) {
        // Coincident waypoints: the direction of the segment's chord, else the object's forward axis.
        int segment = std::clamp(static_cast<int>(std::floor(u)), 0, SegmentCount() - 1);
        glm::vec3 p[4];
        ControlPoints(segment, p);
        d = p[2] - p[1];
        if (glm::dot(d, d) < 1e-12f) return GetEntity().Forward();
    }
    return glm::normalize(d);
}

glm::quat SmoothPath::EvaluateOrientation(float position, PathUnits units) const {
    glm::vec3 forward = EvaluateTangent(position, units);
    glm::vec3 up(0, 1, 0);
    // Within about 0.8 degrees of vertical, the forward direction and +y are too nearly parallel
    // to define a sideways axis, so +z takes over as up.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(forward, up);
}

float SmoothPath::FindClosestPosition(const glm::vec3& world, PathUnits units) const {
    Refresh();
    int segments = SegmentCount();
    if (segments == 0) return 0;
    // The nearest sample of the distance table, then a golden-section search between its neighbours.
    auto samples = static_cast<int>(distances_.size());
    float step = 1.f / static_cast<float>(samplesPerSegment_);
    int best = 0;
    float bestDistance = INFINITY;
    // Looking at every sample first picks the right stretch of a path that passes the point
    // several times; the refinement alone would find only a local minimum.
    for (int k = 0; k < samples; ++k) {
        glm::vec3 d = PointAt(static_cast<float>(k) * step) - world;
        float distance = glm::dot(d, d);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = k;
        }
    }
    float lo = std::max(0.f, static_cast<float>(best - 1) * step);
    float hi = std::min(static_cast<float>(segments), static_cast<float>(best + 1) * step);
    auto cost = [&](float u) {
        glm::vec3 d = PointAt(u) - world;
        return glm::dot(d, d);
    };
    // Each turn keeps 0.618 of the bracket and one of its two inner points, so it needs just one
    // new evaluation. After 24 turns about a hundred-thousandth of the width is left.
    const float ratio = 0.618034f;
    float a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
    float fa = cost(a), fb = cost(b);
    for (int i = 0; i < 24; ++i) {
        if (fa < fb) {
            hi = b;
            b = a;
            fb = fa;
            a = hi - ratio * (hi - lo);
            fa = cost(a);
        } else {
            lo = a;
            a = b;
            fa = fb;
            b = lo + ratio * (hi - lo);
            fb = cost(b);
        }
    }
    float u = 0.5f * (lo + hi);
    // Keep the exact ends when the point lies beyond them.
    if (cost(0) <= cost(u)) u = 0;
    // The search closes in on an end without landing on it, so both ends are compared directly. On
    // a looped path the end value wraps to 0 in ConvertUnits.
    if (cost(static_cast<float>(segments)) <= cost(u)) u = static_cast<float>(segments);
    return ConvertUnits(u, PathUnits::Waypoints, units);
}

}  // namespace engine
