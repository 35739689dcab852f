#pragma once
// A virtual camera: a pose and a lens that a camera brain can show on the real camera. Its priority decides which
// one is live: 0 or less takes it out; among the others the highest priority is live, and among equals the one
// raised last (enabled, or given a priority above 0, most recently). A new camera has priority 1; the convention of
// the game is 0 out, 2 live.
//
// Without targets the camera is its own object's pose. With a follow target its object is moved to the target
// plus `followOffset` (in world axes, or the target's); with a look-at target it is turned to look at the target
// plus `lookAtOffset`; both approach their goal over their damping time (0: at once). A TrackedDolly beside it
// places it on a path instead. Every active camera updates each frame in the camera brain phase, live or not, so a
// blend from it sees it move. Owned by its object; the brain refers to it by Ref.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>

namespace engine {

class Camera;
class Entity;

// What a virtual camera sets on the real camera besides its pose. The projection stays the real camera's.
struct CameraLens {
    TILVARO_RECORD(CameraLens)
public:
    float fieldOfView = 60;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    float orthographicSize = 5;

    static CameraLens Lerp(const CameraLens& a, const CameraLens& b, float t);
    static CameraLens Of(const Camera& camera);
    void ApplyTo(Camera& camera) const;
};

struct CameraPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    CameraLens lens;
    bool aimed = false;  // the camera looks at `lookPoint`
    glm::vec3 lookPoint{0};

    // Position and lens straight. When both poses look at a point, the blend looks at the point between them, so a
    // subject both cameras frame stays framed on the way; otherwise the rotation turns along the shorter arc.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t);
};

class VirtualCamera : public Component {
    TILVARO_TYPE(VirtualCamera, Component)

public:
    enum class OffsetSpace : uint8_t { World, Target };

    Ref<Entity> follow;
    glm::vec3 followOffset{0};
    OffsetSpace followSpace = OffsetSpace::World;
    float followDamping = 0;      // seconds to close nearly all (99%) of the gap; 0 locks to the goal
    bool followRotation = false;  // without a look-at target, takes the follow target's rotation
    Ref<Entity> lookAt;
    glm::vec3 lookAtOffset{0};
    float lookAtDamping = 0;
    CameraLens lens;
    bool unscaledTime = false;  // damping (and a free look's input) in real time

    int Priority() const { return priority_; }
    // A priority above 0 also raises the camera: it wins ties from now on, even when the value is unchanged.
    void SetPriority(int priority);
    // The order of the last raise; later raises are larger.
    uint64_t RaiseOrder() const { return raiseOrder_; }
    // Takes part in the choice of the live camera: active, enabled and of a priority above 0.
    bool IsEligible() const;
    // Shown by an active brain, alone or as the target of its blend.
    bool IsLive() const;

    void SetFollow(Entity* target);
    void SetLookAt(Entity* target);
    // The next update goes straight to its goals, without damping (after a teleport or a change of target).
    void Snap() { snap_ = true; }
    // Puts the camera at a pose now, without damping. A free-look camera also takes its orbit from the pose.
    virtual void PlaceAt(const glm::vec3& position, const glm::quat& rotation);

    // The pose of this frame, made by the last update (its object's pose and the lens).
    CameraPose Pose() const;
    // Runs every active virtual camera's update; the rig's phase calls it before the brains.
    static void StepAll();
    // The fraction of a gap that damping closes in `deltaTime`.
    static float DampFactor(float damping, float deltaTime);
    // Looking along `direction` with +y up (or +z up when looking straight up or down).
    static glm::quat LookRotation(const glm::vec3& direction);

    void OnEnable() override;

protected:
    // Moves the camera's object to its goals for this frame.
    virtual void UpdatePose(float deltaTime);
    // What the camera looks at: its look-at target by default.
    virtual Entity* AimTarget() const;
    // Turns the object towards the look-at target (else `defaultTarget`), else to the follow target's rotation
    // when `followRotation`, else to `fallback` when given; damped unless `snap`.
    void Aim(float deltaTime, bool snap, Entity* defaultTarget = nullptr, const glm::quat* fallback = nullptr);
    bool TakeSnap() {
        bool snap = snap_;
        snap_ = false;
        return snap;
    }

private:
    int priority_ = 1;
    uint64_t raiseOrder_ = 0;
    bool snap_ = true;
};

}  // namespace engine
