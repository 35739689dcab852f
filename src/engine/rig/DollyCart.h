#pragma once
// A cart that rides a smooth path: each frame it moves its position by `speed` (in its units per second), or
// travels to a position given by MoveTo, and places its object on the path there, turned along it. The position
// is always inside the path's range, so a cart running forward stops at exactly the path's end (normalized 1);
// on a looped path it wraps instead. Without a path the position value still moves, within 0 to 1 in normalized
// units (from 0 up in the others), and the object stays where it is. A disabled cart stands still. Carts move in
// the camera brain phase, before the virtual cameras that follow them. Owned by its object.
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/rig/SmoothPath.h"
#include "engine/scene/Component.h"

namespace engine {

class DollyCart : public Component {
    TILVARO_TYPE(DollyCart, Component)

public:
    float speed = 0;
    PathUnits positionUnits = PathUnits::Normalized;
    bool unscaledTime = false;  // moves in real time, whatever the time scale
    bool orientToPath = true;   // turns the object along the path's tangent

    // Raised once each time the cart comes to rest at an end of an open path or at its MoveTo destination.
    Event<> Arrived;

    SmoothPath* Path() const { return path_.Get(); }
    // Puts the cart on another path (or none), keeping its position value clamped to the new range.
    void SetPath(SmoothPath* path);
    float Position() const { return position_; }
    // Jumps to a position (clamped or wrapped), ending a MoveTo.
    void SetPosition(float position);
    // Travels to a position at |speed| from the next step on and stops there (its speed becomes 0); at speed 0 it
    // jumps there at the next step.
    void MoveTo(float position);
    bool IsMovingTo() const { return hasDestination_; }
    // The position in normalized units (0 to 1).
    float NormalizedPosition() const;
    // The highest position in the cart's units (the lowest is 0); without a path, 1 in normalized units and
    // unbounded in the others.
    float MaxPosition() const;
    bool AtEnd() const { return position_ >= MaxPosition(); }

    void Step(float deltaTime);
    static void StepAll();

    void Awake() override;

private:
    float Clamp(float position) const;
    void PlaceOnPath();

    Ref<SmoothPath> path_;
    float position_ = 0;
    float destination_ = 0;
    bool hasDestination_ = false;
};

}  // namespace engine
