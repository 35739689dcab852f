#pragma once
// Small controls of the lobby's 3D world beside the world camera:
//   FreeLookInput        feeds pointer drags to the free-look camera of the lobby's camera mode, only while the
//                        pointer is held, so the camera stands still otherwise.
//   CameraRotateAround   orbits and zooms its object round a target by drag and wheel; works wherever it is placed.
//   LookTargetController the parent of the van models and the point the intro view looks at; it plays the van's
//                        entrance and tells the van shown last when the entrance reaches its signal.
// Each is a component of the world's objects and lives with them.
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"

#include <glm/vec3.hpp>

#include <string>

namespace engine {
class Entity;
class FreeLookCamera;
class TimelinePlayer;
}  // namespace engine

class VanController;

class FreeLookInput : public engine::Component {
    TILVARO_TYPE(FreeLookInput, engine::Component)

public:
    // The camera position and rotation (Euler angles in degrees) that a reset forces.
    glm::vec3 standardPosition{0};
    glm::vec3 standardRotation{0};
    std::string XAxisName = "Mouse X";
    std::string YAxisName = "Mouse Y";

    engine::FreeLookCamera* FreeLookCamera() const;
    // Makes the free-look camera live and puts it at the standard pose.
    void DoReset();

    void Awake() override;
    void Update() override;

private:
    engine::Ref<engine::FreeLookCamera> freeLookCamera;
};

class CameraRotateAround : public engine::Component {
    TILVARO_TYPE(CameraRotateAround, engine::Component)

public:
    engine::Ref<engine::Entity> target;
    // Relative to the target before rotation; only its z (the distance, negative) changes at run time.
    glm::vec3 offset{0};
    float sensitivity = 3;  // degrees per unit of pointer movement
    float limit = 80;       // largest pitch, up or down
    float zoom = 0.25f;     // distance step per wheel movement
    float zoomMax = 10;
    float zoomMin = 3;
    float X = 0;  // yaw, degrees
    float Y = 0;  // pitch, degrees

    void Start() override;
    void Update() override;
};

class LookTargetController : public engine::Component {
    TILVARO_TYPE(LookTargetController, engine::Component)

public:
    // Plays the entrance (the timeline on this object) from its start for `van`, and makes its signal reach that
    // van alone: the van raises VanUIBuild when the entrance reaches its signal.
    void SetVanToSignal(VanController* van);
    // The entrance's signal.
    void OnVanArrived();

    engine::TimelinePlayer* Entrance() const;

    // The timeline player whose signal marks the moment to build the van's task icons; this object's by default.
    engine::Ref<engine::TimelinePlayer> signalReceiver;

    void Awake() override;

private:
    engine::Ref<VanController> van_;
};
