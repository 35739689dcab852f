#pragma once
// The world camera's named views and the component that moves the camera between them.
//
// Each view (CameraViewState) has its own virtual camera and the two paths a dolly cart runs when the camera flies
// to the view and back from it to Main. CameraFocus sits on the main camera beside its camera brain: a change of
// view raises the view's camera (or the shared path camera, which rides the cart), sets the cart running, and once
// the cart has reached the end of its path and the brain has stopped blending, the view's arrival event fires.
// Screens hook their next step onto that event. The views live for the whole run in the class-wide table
// `viewStates`, filled when CameraFocus wakes.
//
// CameraFocus also holds the world interaction gate: guarded lobby and world buttons test it, clear it and then
// act, so that one press cannot start two flights or open two screens. Closing a view, a completed close through
// the UI service, showing the lobby and the end of a camera flight set it again. False at start; it resets with
// the runtime.
#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine {
class CameraBrain;
class DollyCart;
class Entity;
class SmoothPath;
class VirtualCamera;
}  // namespace engine

class CameraViewState {
    TILVARO_RECORD(CameraViewState)

public:
    enum class State : uint8_t { Main, Customisation, Delivery, Fishing, FishingLoot, Intro, Orbit, FishingClaim };

    CameraViewState() = default;
    // Copies the configuration; the event handlers stay with the original.
    CameraViewState(const CameraViewState& other);
    CameraViewState& operator=(const CameraViewState& other);

    engine::Ref<engine::VirtualCamera> camera;
    // The path the cart runs when the camera flies to this view; may be none.
    engine::Ref<engine::SmoothPath> toPath;
    // The path the cart runs when the camera flies from this view back to Main.
    engine::Ref<engine::SmoothPath> fromPath;
    // The cart's speed on either path, in path positions (0 to 1) per second.
    float camSpeed = 10;
    State state = State::Main;

    // At the end of every change to this view.
    engine::Event<> Enter;
    // At the start of every change away from this view.
    engine::Event<> Exit;
    // Once per flight to this view, when the cart has reached its path's end and the brain has stopped blending.
    engine::Event<> OnReachedViewTarget;

    // The configured views by state, filled when CameraFocus wakes; other screens add or replace their handlers.
    static inline engine::Static<std::map<State, std::shared_ptr<CameraViewState>>> viewStates;
    // The view of a state, or null when it was not configured.
    static CameraViewState* Find(State state);
};

// One class per view, telling the view's kind; each takes the configuration of its view. They add no state, and
// the table holds them by shared pointers, which end each as its own class.
template <CameraViewState::State S>
class ViewStateOf : public CameraViewState {
public:
    explicit ViewStateOf(const CameraViewState& configured) : CameraViewState(configured) { state = S; }
};
using MainCameraViewState = ViewStateOf<CameraViewState::State::Main>;
using CustomisationCameraViewState = ViewStateOf<CameraViewState::State::Customisation>;
using DeliveryCameraViewState = ViewStateOf<CameraViewState::State::Delivery>;
using FishingCameraViewState = ViewStateOf<CameraViewState::State::Fishing>;
using FishingLootCameraViewState = ViewStateOf<CameraViewState::State::FishingLoot>;
using IntroCameraViewState = ViewStateOf<CameraViewState::State::Intro>;
using OrbitCameraViewState = ViewStateOf<CameraViewState::State::Orbit>;
using FishingClaimCameraViewState = ViewStateOf<CameraViewState::State::FishingClaim>;

// The views as a record of their own, for authoring a set of them apart from a world; a world takes its views
// from its CameraFocus.
class CameraViewStates : public engine::Asset {
    TILVARO_TYPE(CameraViewStates, engine::Asset)

public:
    std::vector<CameraViewState> viewStates;
};

class CameraFocus : public engine::Component {
    TILVARO_TYPE(CameraFocus, engine::Component)

public:
    static inline engine::Static<bool> CanInteract{false};
    // The current view; null before the first change.
    static inline engine::Static<CameraViewState*> viewState;
    static inline engine::Static<CameraFocus*> instance;

    // Changes the current view: raises the new view's camera, or the path camera when `usePath`, and puts the
    // cart at the start of the flight's path. `lookTarget`, when given, is what the path camera looks at. A state
    // that was not configured logs an error and changes nothing.
    static void ChangeState(CameraViewState::State state, bool usePath, engine::Entity* lookTarget);
    // The brain is blending between two cameras.
    static bool IsBlending();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The views as configured, one per state.
    std::vector<CameraViewState> states;
    // Rides the cart for flights on a path.
    engine::Ref<engine::VirtualCamera> pathCam;
    // Found in the scene when not set.
    engine::Ref<engine::DollyCart> dolly;
    engine::Ref<engine::CameraBrain> rigBrain;

private:
    void Change(CameraViewState::State state, bool usePath, engine::Entity* lookTarget);
    void LowerAll();

    float oldPos = 0;
    bool reachedDestinationCamera = false;
};
