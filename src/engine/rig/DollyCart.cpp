/*
 * Advances a cart's position value and places its object at the matching point of the path. MoveTo
 * only records a destination, and Step does the travelling: towards that destination if there is
 * one, else freely by the signed speed. Clamp brings values set from outside into the path's
 * range, and PlaceOnPath then writes the object's transform.
 */
#include "engine/rig/DollyCart.h"

#include "engine/core/Time.h"
#include "engine/rig/RigCodecs.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneCodecs.h"

#include <algorithm>
#include <cmath>

namespace engine {

TILVARO_DEFINE_TYPE(DollyCart)
void DollyCart::Describe(TypeBuilder<DollyCart>& t) {
    t.Field("path", &DollyCart::path_)
        .Field("position", &DollyCart::position_)
        .Field("speed", &DollyCart::speed)
        .Field("positionUnits", &DollyCart::positionUnits)
        .Field("unscaledTime", &DollyCart::unscaledTime)
        .Field("orientToPath", &DollyCart::orientToPath)
        .Property("position", &DollyCart::Position, &DollyCart::SetPosition)
        .Operation("SetPosition", &DollyCart::SetPosition)
        .Operation("MoveTo", &DollyCart::MoveTo);
}

float DollyCart::MaxPosition() const {
    if (SmoothPath* path = path_.Get()) return path->MaxPosition(positionUnits);
    return positionUnits == PathUnits::Normalized ? 1.f : INFINITY;
}

// With a path, the path itself decides between stopping at the ends and wrapping round a loop.
float DollyCart::Clamp(float position) const {
    if (SmoothPath* path = path_.Get()) return path->ClampPosition(position, positionUnits);
    return std::clamp(position, 0.f, MaxPosition());
}

// Without a path there is no length to divide by, so units other than normalized give 0.
float DollyCart::NormalizedPosition() const {
    if (SmoothPath* path = path_.Get()) return path->ConvertUnits(position_, positionUnits, PathUnits::Normalized);
    return positionUnits == PathUnits::Normalized ? position_ : 0.f;
}

// The number is kept, not the place in the world: at distance 12, a new path of length 10 gives 10
// if open and 2 if looped. A pending MoveTo goes on along the new path.
void DollyCart::SetPath(SmoothPath* path) {
    path_ = path;
    position_ = Clamp(position_);
    if (hasDestination_) destination_ = Clamp(destination_);
    PlaceOnPath();
}

// The speed is left alone, so a cart with a speed runs on from the new position.
void DollyCart::SetPosition(float position) {
    position_ = Clamp(position);
    hasDestination_ = false;
    PlaceOnPath();
}

void DollyCart::MoveTo(float position) {
    destination_ = Clamp(position);
    hasDestination_ = true;
}

// The described position field is bound straight to position_, so a value set that way first meets
// the path's range here.
void DollyCart::Awake() {
    position_ = Clamp(position_);
    PlaceOnPath();
}

void DollyCart::PlaceOnPath() {
    SmoothPath* path = path_.Get();
    if (!path || path->WaypointCount() == 0) return;
    Entity& entity = GetEntity();
    entity.SetPosition(path->EvaluatePosition(position_, positionUnits));
    if (orientToPath) entity.SetRotation(path->EvaluateOrientation(position_, positionUnits));
}

void DollyCart::Step(float deltaTime) {
    bool arrived = false;
    if (hasDestination_) {
        float step = std::abs(speed) * deltaTime;
        // The sign of the gap gives the direction and speed only the pace. At 0.2 with destination
        // 0.5 and steps of 0.2, the cart goes to 0.4, then lands on 0.5 exactly. On a loop it
        // doesn't take the short way over the seam: 0.9 to 0.1 runs back through 0.5.
        float gap = destination_ - position_;
        if (speed == 0 || std::abs(gap) <= step) {
            position_ = destination_;
            hasDestination_ = false;
            speed = 0;
            arrived = true;
        } else {
            position_ += gap > 0 ? step : -step;
        }
    } else if (speed != 0 && deltaTime > 0) {
        float before = position_;
        position_ = Clamp(position_ + speed * deltaTime);
        SmoothPath* path = path_.Get();
        bool open = !path || !path->looped;
        float end = speed > 0 ? MaxPosition() : 0.f;
        // Clamp returns the bound itself, so exact comparison works. The test on `before` keeps a
        // cart that still pushes against the end from raising the event on every step.
        arrived = open && position_ == end && before != end;
    }
    PlaceOnPath();
    // Raised last, with the object placed and the destination and speed already cleared, so a
    // listener can start the next trip by setting them again.
    if (arrived) Arrived.Raise();
}

void DollyCart::StepAll() {
    for (DollyCart* cart : Runtime::Current().FindObjectsOfType<DollyCart>()) {
        if (!cart->IsAlive() || !cart->IsActiveAndEnabled()) continue;
        cart->Step(cart->unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    }
}

}  // namespace engine
