/*
 * Turns pointer input into camera movement, and passes a timeline's signal on to a van. The
 * free-look part writes axis inputs each frame and leaves the movement to its sibling camera,
 * while the orbit part computes its own object's pose from yaw, pitch and distance. The look
 * target remembers one van between starting the entrance and receiving its signal. A missing
 * camera or player turns the calls that need it into no-ops.
 */
#include "game/world/WorldControls.h"

#include "engine/anim/Timeline.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/rig/FreeLookCamera.h"
#include "engine/rig/InputAxes.h"
#include "engine/scene/Entity.h"
#include "engine/scene/SceneCodecs.h"
#include "game/vans/VanController.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

TILVARO_DEFINE_TYPE(FreeLookInput)
void FreeLookInput::Describe(engine::TypeBuilder<FreeLookInput>& t) {
    t.Field("standardPosition", &FreeLookInput::standardPosition)
        .Field("standardRotation", &FreeLookInput::standardRotation)
        .Field("XAxisName", &FreeLookInput::XAxisName)
        .Field("YAxisName", &FreeLookInput::YAxisName)
        .Operation("DoReset", &FreeLookInput::DoReset);
}

engine::FreeLookCamera* FreeLookInput::FreeLookCamera() const { return freeLookCamera.Get(); }

void FreeLookInput::Awake() {
    freeLookCamera = GetComponent<engine::FreeLookCamera>();
    if (!freeLookCamera) return;
    // The camera reads nothing of its own; Update feeds it only while the pointer is held.
    freeLookCamera->headingAxis.inputName.clear();
    freeLookCamera->heightAxis.inputName.clear();
}

void FreeLookInput::Update() {
    engine::FreeLookCamera* camera = freeLookCamera.Get();
    if (!camera) return;
    bool held = engine::Input::PointerHeld();
    // Zero is written on release, not skipped, because the axis would otherwise keep the last
    // drag's value.
    camera->headingAxis.input = held ? engine::InputAxes::Value(XAxisName) : 0;
    camera->heightAxis.input = held ? engine::InputAxes::Value(YAxisName) : 0;
}

void FreeLookInput::DoReset() {
    engine::FreeLookCamera* camera = freeLookCamera.Get();
    if (!camera) return;
    camera->SetPriority(2);
    // The quaternion constructor takes radians, so the degrees are scaled by pi/180: 90 becomes
    // about 1.571.
    camera->PlaceAt(standardPosition, glm::quat(standardRotation * 0.017453292f));
}

TILVARO_DEFINE_TYPE(CameraRotateAround)
void CameraRotateAround::Describe(engine::TypeBuilder<CameraRotateAround>& t) {
    t.Field("target", &CameraRotateAround::target)
        .Field("offset", &CameraRotateAround::offset)
        .Field("sensitivity", &CameraRotateAround::sensitivity)
        .Field("limit", &CameraRotateAround::limit)
        .Field("zoom", &CameraRotateAround::zoom)
        .Field("zoomMax", &CameraRotateAround::zoomMax)
        .Field("zoomMin", &CameraRotateAround::zoomMin)
        .Field("X", &CameraRotateAround::X)
        .Field("Y", &CameraRotateAround::Y);
}

void CameraRotateAround::Start() {
    // Update clamps between -limit and limit, which needs a limit that is not negative; -80
    // becomes 80 and 120 becomes 90.
    limit = std::min(std::abs(limit), 90.f);
    // Replaces any configured z with half the largest distance: a zoomMax of 10 starts at -5.
    offset.z = -std::abs(zoomMax) * 0.5f;
    if (target) GetEntity().SetPosition(target->Position() + offset);
}

void CameraRotateAround::Update() {
    float wheel = engine::InputAxes::Value("Mouse ScrollWheel");
    if (wheel > 0) offset.z += zoom;
    if (wheel < 0) offset.z -= zoom;
    // z is negative, so adding zoom moves nearer. With the defaults it stays within -10 to -3: a
    // step from -3 to -2.75 is put back to -3. The size of zoomMax must not be below that of
    // zoomMin, or the clamp has no valid range.
    offset.z = std::clamp(offset.z, -std::abs(zoomMax), -std::abs(zoomMin));
    engine::Entity& self = GetEntity();
    if (engine::Input::PointerHeld()) {
        X = self.LocalEulerAngles().y + engine::InputAxes::Value("Mouse X") * sensitivity;
        Y += engine::InputAxes::Value("Mouse Y") * sensitivity;
    }
    // Runs without a drag too, so a Y set from elsewhere is also bounded.
    Y = std::clamp(Y, -limit, limit);
    self.SetLocalEulerAngles({-Y, X, 0});
    glm::vec3 centre = target ? target->Position() : glm::vec3(0);
    // Uses the rotation set just above, so the object swings round the centre at the offset's
    // distance. Without a target the centre is the world origin.
    self.SetPosition(self.LocalRotation() * offset + centre);
}

TILVARO_DEFINE_TYPE(LookTargetController)
void LookTargetController::Describe(engine::TypeBuilder<LookTargetController>& t) {
    t.Field("signalReceiver", &LookTargetController::signalReceiver)
        .Operation("OnVanArrived", &LookTargetController::OnVanArrived);
}

engine::TimelinePlayer* LookTargetController::Entrance() const { return signalReceiver.Get(); }

void LookTargetController::Awake() {
    if (!signalReceiver) signalReceiver = GetComponent<engine::TimelinePlayer>();
}

void LookTargetController::SetVanToSignal(VanController* van) {
    // Stored before Play, so that a signal raised at once already finds this van; it replaces the
    // previous one, which gets no later signal.
    van_ = van;
    if (engine::TimelinePlayer* entrance = signalReceiver.Get()) entrance->Play();
}

void LookTargetController::OnVanArrived() {
    if (VanController* van = van_.Get()) van->CallCameraUIBuild();
}
