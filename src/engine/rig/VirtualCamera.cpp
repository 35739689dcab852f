/*
 * Moves and turns camera objects towards their targets, and blends the poses and lenses they
 * produce. StepAll gives the active cameras their time step; UpdatePose takes a position goal from
 * the dolly or the follow target, then Aim turns the object from its new place. The result lives
 * in the object's own transform, which Pose reads and the next frame's damping starts from. A
 * run-wide counter orders cameras by their last raise.
 */
#include "engine/rig/VirtualCamera.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/TrackedDolly.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"

#include <glm/geometric.hpp>

#include <cmath>

TILVARO_ENUM(engine::VirtualCamera::OffsetSpace, "OffsetSpace", {"World", 0}, {"Target", 1});

namespace engine {
namespace {
// Raises are counted across the run; the counter resets with the runtime.
Static<uint64_t> lastRaise;
}  // namespace

void RegisterVirtualCameraEnums() { TypeRegistry::AddEnum(EnumTraits<VirtualCamera::OffsetSpace>::Info()); }

// A field added to the lens also has to go into Lerp, Of and ApplyTo. Lerp starts from a default
// lens, so a field it skips would show its default during a blend.
TILVARO_DEFINE_RECORD(CameraLens)
void CameraLens::Describe(TypeBuilder<CameraLens>& t) {
    t.Field("fieldOfView", &CameraLens::fieldOfView)
        .Field("nearClip", &CameraLens::nearClip)
        .Field("farClip", &CameraLens::farClip)
        .Field("orthographicSize", &CameraLens::orthographicSize);
}

CameraLens CameraLens::Lerp(const CameraLens& a, const CameraLens& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    CameraLens lens;
    lens.fieldOfView = mix(a.fieldOfView, b.fieldOfView);
    lens.nearClip = mix(a.nearClip, b.nearClip);
    lens.farClip = mix(a.farClip, b.farClip);
    lens.orthographicSize = mix(a.orthographicSize, b.orthographicSize);
    return lens;
}

CameraLens CameraLens::Of(const Camera& camera) {
    CameraLens lens;
    lens.fieldOfView = camera.fieldOfView;
    lens.nearClip = camera.nearClip;
    lens.farClip = camera.farClip;
    lens.orthographicSize = camera.orthographicSize;
    return lens;
}

void CameraLens::ApplyTo(Camera& camera) const {
    camera.fieldOfView = fieldOfView;
    camera.nearClip = nearClip;
    camera.farClip = farClip;
    camera.orthographicSize = orthographicSize;
}

CameraPose CameraPose::Lerp(const CameraPose& a, const CameraPose& b, float t) {
    // The ends return the poses themselves, so their aim and look point arrive unchanged and a `t`
    // outside 0 to 1 cannot overshoot.
    if (t <= 0) return a;
    if (t >= 1) return b;
    CameraPose pose;
    pose.position = a.position + (b.position - a.position) * t;
    pose.lens = CameraLens::Lerp(a.lens, b.lens, t);
    if (a.aimed && b.aimed) {
        pose.aimed = true;
        pose.lookPoint = a.lookPoint + (b.lookPoint - a.lookPoint) * t;
        glm::vec3 direction = pose.lookPoint - pose.position;
        // A squared length, so the limit is 0.00001 units; below it there is no usable direction
        // to normalize and the rotations are blended instead.
        if (glm::dot(direction, direction) > 1e-10f) {
            pose.rotation = VirtualCamera::LookRotation(direction);
            return pose;
        }
    }
    pose.rotation = glm::slerp(a.rotation, glm::dot(a.rotation, b.rotation) < 0 ? -b.rotation : b.rotation, t);
    return pose;
}

TILVARO_DEFINE_TYPE(VirtualCamera)
void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
    t.Field("priority", &VirtualCamera::priority_)
        .Field("follow", &VirtualCamera::follow)
        .Field("followOffset", &VirtualCamera::followOffset)
        .Field("followSpace", &VirtualCamera::followSpace)
        .Field("followDamping", &VirtualCamera::followDamping)
        .Field("followRotation", &VirtualCamera::followRotation)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
        .Field("lookAtDamping", &VirtualCamera::lookAtDamping)
        .Field("lens", &VirtualCamera::lens)
        .Field("unscaledTime", &VirtualCamera::unscaledTime)
        .Operation("SetPriority", &VirtualCamera::SetPriority)
        .Operation("Snap", &VirtualCamera::Snap);
}

void VirtualCamera::SetPriority(int priority) {
    priority_ = priority;
    // The counter is raised before it is read, so no two raises share a number. A drop to 0 or
    // less keeps the old order.
    if (priority > 0) raiseOrder_ = ++lastRaise.Get();
}

void VirtualCamera::OnEnable() { raiseOrder_ = ++lastRaise.Get(); }

bool VirtualCamera::IsEligible() const { return priority_ > 0 && IsActiveAndEnabled(); }

bool VirtualCamera::IsLive() const {
    for (CameraBrain* brain : Runtime::Current().FindObjectsOfType<CameraBrain>()) {
        if (brain->IsActiveAndEnabled() && brain->LiveCamera() == this) return true;
    }
    return false;
}

void VirtualCamera::SetFollow(Entity* target) { follow = target; }
void VirtualCamera::SetLookAt(Entity* target) { lookAt = target; }

Entity* VirtualCamera::AimTarget() const { return lookAt.Get(); }

// The rotation is the damped one the object has now, while the look point is where the target is,
// undamped.
CameraPose VirtualCamera::Pose() const {
    const Entity& e = GetEntity();
    CameraPose pose{e.Position(), e.Rotation(), lens};
    if (const Entity* target = AimTarget()) {
        pose.aimed = true;
        pose.lookPoint = target->Position() + lookAtOffset;
    }
    return pose;
}

void VirtualCamera::PlaceAt(const glm::vec3& position, const glm::quat& rotation) {
    GetEntity().SetPosition(position);
    GetEntity().SetRotation(rotation);
}

// Exponential, so the result does not depend on the frame rate: with damping 1, one step of 0.5 s
// leaves 10% of the gap, and two steps of 0.25 s leave 31.6% of 31.6%, the same 10%. Damping is
// tested first, so an undamped camera locks to its goal even when time stands still.
float VirtualCamera::DampFactor(float damping, float deltaTime) {
    if (damping <= 0) return 1;
    if (deltaTime <= 0) return 0;
    // ln(100): after `damping` seconds 1% of the gap is left.
    return 1 - std::exp(-4.6051702f * deltaTime / damping);
}

glm::quat VirtualCamera::LookRotation(const glm::vec3& direction) {
    glm::vec3 forward = glm::normalize(direction);
    glm::vec3 up(0, 1, 0);
    // Within about 0.8 degrees of vertical, +y is nearly parallel to the view and gives no stable
    // sideways axis. `direction` must not be zero; both callers here check its length first.
    if (std::abs(glm::dot(forward, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    return glm::quatLookAtLH(forward, up);
}

void VirtualCamera::UpdatePose(float deltaTime) {
    Entity& e = GetEntity();
    // Taken once per update, even if nothing moves, so a snap does not linger into a later frame.
    bool snap = TakeSnap();
    TrackedDolly* dolly = GetComponent<TrackedDolly>();
    // A dolly that is inactive or has no path counts as absent, which lets the follow target place
    // the camera.
    if (dolly && (!dolly->IsActiveAndEnabled() || !dolly->path)) dolly = nullptr;
    bool moves = false;
    glm::vec3 goal(0);
    if (dolly) {
        goal = dolly->Goal(*this);
        moves = true;
    } else if (Entity* target = follow.Get()) {
        goal = target->Position() +
               (followSpace == OffsetSpace::Target ? target->Rotation() * followOffset : followOffset);
        moves = true;
    }
    if (moves) e.SetPosition(snap ? goal : glm::mix(e.Position(), goal, DampFactor(followDamping, deltaTime)));
    glm::quat along;
    bool hasAlong = dolly && dolly->orientToPath;
    // Goal has already moved `pathPosition` for this frame, so the rotation belongs to the same
    // point of the path as the position.
    if (hasAlong) along = dolly->PathRotation();
    Aim(deltaTime, snap, nullptr, hasAlong ? &along : nullptr);
}

// The source is chosen by which target exists, not by whether it yields a direction: a look-at
// target at the camera's own position keeps the current rotation and does not fall through to the
// follow target. With no source at all, the rotation is left as it was set.
void VirtualCamera::Aim(float deltaTime, bool snap, Entity* defaultTarget, const glm::quat* fallback) {
    Entity& e = GetEntity();
    glm::quat goal;
    bool has = false;
    if (Entity* target = lookAt.Get() ? lookAt.Get() : defaultTarget) {
        glm::vec3 direction = target->Position() + lookAtOffset - e.Position();
        if (glm::dot(direction, direction) > 1e-10f) {
            goal = LookRotation(direction);
            has = true;
        }
    } else if (Entity* leader = follow.Get(); leader && followRotation) {
        goal = leader->Rotation();
        has = true;
    } else if (fallback) {
        goal = *fallback;
        has = true;
    }
    if (!has) return;
    if (!snap) {
        glm::quat current = e.Rotation();
        if (glm::dot(current, goal) < 0) goal = -goal;
        goal = glm::slerp(current, goal, DampFactor(lookAtDamping, deltaTime));
    }
    e.SetRotation(goal);
}

void VirtualCamera::StepAll() {
    for (VirtualCamera* camera : Runtime::Current().FindObjectsOfType<VirtualCamera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        camera->UpdatePose(camera->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

}  // namespace engine
