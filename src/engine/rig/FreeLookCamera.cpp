/*
 * Turns a heading and a height value into a camera place around the follow target, and back again.
 * RigPoint gives the radius and height on the curve through the rings, OrbitOffset swings that
 * point round the target, and UpdatePose moves the object towards the result with damping before
 * aiming it. PlaceAt goes the other way, searching for the axis values that come nearest a given
 * pose. Both directions share headingAxis and heightAxis, so whatever changes the axes decides the
 * camera's next goal.
 */
#include "engine/rig/FreeLookCamera.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

TILVARO_DEFINE_RECORD(OrbitRig)
void OrbitRig::Describe(TypeBuilder<OrbitRig>& t) {
    t.Field("height", &OrbitRig::height).Field("radius", &OrbitRig::radius);
}

TILVARO_DEFINE_TYPE(FreeLookCamera)
void FreeLookCamera::Describe(TypeBuilder<FreeLookCamera>& t) {
    t.Field("topRig", &FreeLookCamera::topRig)
        .Field("middleRig", &FreeLookCamera::middleRig)
        .Field("bottomRig", &FreeLookCamera::bottomRig)
        .Field("headingAxis", &FreeLookCamera::headingAxis)
        .Field("heightAxis", &FreeLookCamera::heightAxis);
}

FreeLookCamera::FreeLookCamera() {
    headingAxis.minValue = -180;
    headingAxis.maxValue = 180;
    headingAxis.wrap = true;
    headingAxis.speed = 1.5f;  // degrees per unit: a drag across the view's width turns it about 160 degrees
    headingAxis.inputName = "Mouse X";
    // The middle ring: RigPoint doubles the value, so 0, 0.5 and 1 fall on the bottom, middle and
    // top rings. Recentering returns to the same ring.
    heightAxis.value = 0.5f;
    heightAxis.minValue = 0;
    heightAxis.maxValue = 1;
    heightAxis.speed = 0.01f;
    heightAxis.invert = true;  // dragging up lowers the camera, as if the finger tilted the scene
    heightAxis.inputName = "Mouse Y";
    heightAxis.recentering.center = 0.5f;
}

// Works in the plane of (radius, height). With the default rings, height 0.25 lies halfway from
// bottom to middle and gives about (2.33, 1.46), a little wider than the straight average radius
// of 2.15.
glm::vec2 FreeLookCamera::RigPoint(float height) const {
    glm::vec2 b(bottomRig.radius, bottomRig.height), m(middleRig.radius, middleRig.height),
        t(topRig.radius, topRig.height);
    float u = std::clamp(height, 0.f, 1.f) * 2;
    // A Catmull-Rom curve through the three rings, running straight on past the ends.
    glm::vec2 p0, p1, p2, p3;
    if (u <= 1) {
        // The missing neighbour is the middle ring mirrored through the end ring, which gives the
        // curve a fourth point at its ends.
        p0 = 2.f * b - m, p1 = b, p2 = m, p3 = t;
    } else {
        p0 = b, p1 = m, p2 = t, p3 = 2.f * t - m;
        u -= 1;
    }
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * (2.f * p1 + (p2 - p0) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * u3);
}

// With a radius of 3, heading 0 gives z = -3 and heading 90 gives x = -3.
glm::vec3 FreeLookCamera::OrbitOffset(float heading, float height) const {
    glm::vec2 ring = RigPoint(height);
    float a = glm::radians(heading);
    // Heading 0 is behind the target (-z); growing headings turn clockwise seen from above (towards -x first).
    return {-ring.x * std::sin(a), ring.y, -ring.x * std::cos(a)};
}

void FreeLookCamera::PlaceAt(const glm::vec3& position, const glm::quat& rotation) {
    // The base call comes first, so the pose is passed on even when there is no follow target and
    // the axis values stay as they are.
    VirtualCamera::PlaceAt(position, rotation);
    headingAxis.Stop();
    heightAxis.Stop();
    Entity* target = follow.Get();
    if (!target) return;
    glm::vec3 offset = position - target->Position();
    glm::vec2 wanted(std::sqrt(offset.x * offset.x + offset.z * offset.z), offset.y);
    // The inverse of OrbitOffset: an offset of x = -3, z = 0 gives atan2(3, 0), heading 90.
    // Straight above or below the target no heading can be told, so the old one stays.
    if (wanted.x > 1e-5f) headingAxis.value = glm::degrees(std::atan2(-offset.x, -offset.z));
    headingAxis.Limit();
    // The height value whose ring point is nearest: a scan, then a finer one around the best.
    auto cost = [&](float h) {
        glm::vec2 d = RigPoint(h) - wanted;
        return glm::dot(d, d);
    };
    float best = 0, bestCost = cost(0);
    // The first pass tries steps of 1/64 over the whole range, the second steps of 1/2048 around
    // the winner, or 1/4096 when the winner is at an end. Scanning everything first avoids
    // settling in a merely local minimum, as the curve can come near a point more than once.
    for (int pass = 0, steps = 64; pass < 2; ++pass) {
        float lo = pass == 0 ? 0.f : std::max(0.f, best - 1.f / 64),
              hi = pass == 0 ? 1.f : std::min(1.f, best + 1.f / 64);
        for (int i = 0; i <= steps; ++i) {
            float h = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(steps);
            if (float c = cost(h); c < bestCost) {
                bestCost = c;
                best = h;
            }
        }
    }
    heightAxis.value = best;
    heightAxis.Limit();
    // The pose asked for may lie off the curve, so the camera settles on the nearest orbit point;
    // the snap makes it go there without damping.
    Snap();
}

Entity* FreeLookCamera::AimTarget() const { return lookAt.Get() ? lookAt.Get() : follow.Get(); }

void FreeLookCamera::UpdatePose(float deltaTime) {
    headingAxis.Update(deltaTime);
    heightAxis.Update(deltaTime);
    // Taken once, before the target test, because both the position and the aim depend on it.
    bool snap = TakeSnap();
    Entity* target = follow.Get();
    if (!target) {
        Aim(deltaTime, snap);
        return;
    }
    Entity& e = GetEntity();
    glm::vec3 goal = target->Position() + OrbitOffset(headingAxis.value, heightAxis.value);
    // The damping moves along the straight line to the goal, so during a fast turn the camera
    // passes inside the ring.
    e.SetPosition(snap ? goal : glm::mix(e.Position(), goal, DampFactor(followDamping, deltaTime)));
    Aim(deltaTime, snap, target);
}

}  // namespace engine
