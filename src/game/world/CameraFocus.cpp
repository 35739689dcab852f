/*
 * Switches the game between camera views by raising one camera's priority over the others, and
 * moves a dolly cart along a path for views that have one. Awake builds the shared table of views
 * from the configured states; ChangeState finds the live instance and hands over to Change, which
 * starts the flight. Update then watches the cart reach its end and raises OnReachedViewTarget
 * once blending is over. The two halves share viewState, oldPos and reachedDestinationCamera.
 */
#include "game/world/CameraFocus.h"

#include "engine/assets/AssetCodecs.h"
#include "engine/core/Log.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyCart.h"
#include "engine/rig/SmoothPath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/SceneCodecs.h"
#include "game/world/WorldEnums.h"

namespace {

constexpr int kOut = 0;
constexpr int kLive = 2;

// Makes the subclass that belongs to the configured state. A new state needs a case here, or it
// ends as a null entry in the table.
std::shared_ptr<CameraViewState> MakeView(const CameraViewState& configured) {
    using S = CameraViewState::State;
    switch (configured.state) {
        case S::Main: return std::make_shared<MainCameraViewState>(configured);
        case S::Customisation: return std::make_shared<CustomisationCameraViewState>(configured);
        case S::Delivery: return std::make_shared<DeliveryCameraViewState>(configured);
        case S::Fishing: return std::make_shared<FishingCameraViewState>(configured);
        case S::FishingLoot: return std::make_shared<FishingLootCameraViewState>(configured);
        case S::Intro: return std::make_shared<IntroCameraViewState>(configured);
        case S::Orbit: return std::make_shared<OrbitCameraViewState>(configured);
        case S::FishingClaim: return std::make_shared<FishingClaimCameraViewState>(configured);
    }
    return nullptr;
}

void SetPriority(engine::VirtualCamera* camera, int priority) {
    if (camera) camera->SetPriority(priority);
}

}  // namespace

TILVARO_DEFINE_RECORD(CameraViewState)
void CameraViewState::Describe(engine::TypeBuilder<CameraViewState>& t) {
    t.Field("camera", &CameraViewState::camera)
        .Field("toPath", &CameraViewState::toPath)
        .Field("fromPath", &CameraViewState::fromPath)
        .Field("camSpeed", &CameraViewState::camSpeed)
        .Field("state", &CameraViewState::state);
}

// Copies the five described fields and leaves out Enter, Exit and OnReachedViewTarget; the
// assignment below does the same, so the target's own events stay untouched.
CameraViewState::CameraViewState(const CameraViewState& other)
    : camera(other.camera),
      toPath(other.toPath),
      fromPath(other.fromPath),
      camSpeed(other.camSpeed),
      state(other.state) {}

CameraViewState& CameraViewState::operator=(const CameraViewState& other) {
    camera = other.camera;
    toPath = other.toPath;
    fromPath = other.fromPath;
    camSpeed = other.camSpeed;
    state = other.state;
    return *this;
}

CameraViewState* CameraViewState::Find(State state) {
    auto& views = viewStates.Get();
    auto it = views.find(state);
    return it == views.end() ? nullptr : it->second.get();
}

TILVARO_DEFINE_TYPE(CameraViewStates)
void CameraViewStates::Describe(engine::TypeBuilder<CameraViewStates>& t) {
    t.Field("viewStates", &CameraViewStates::viewStates);
}

TILVARO_DEFINE_TYPE(CameraFocus)
void CameraFocus::Describe(engine::TypeBuilder<CameraFocus>& t) {
    t.Field("states", &CameraFocus::states)
        .Field("pathCam", &CameraFocus::pathCam)
        .Field("dolly", &CameraFocus::dolly)
        .Field("rigBrain", &CameraFocus::rigBrain);
}

void CameraFocus::Awake() {
    instance = this;
    // References set in the content win; the lookups only fill in what was left empty.
    if (!dolly) dolly = engine::Runtime::Current().FindObjectOfType<engine::DollyCart>(true);
    if (!rigBrain) rigBrain = GetComponent<engine::CameraBrain>();
    auto& views = CameraViewState::viewStates.Get();
    for (const CameraViewState& configured : states) {
        if (views.count(configured.state)) {
            engine::Log::Error("CameraFocus: view {} is configured twice; the first one holds",
                               static_cast<int>(configured.state));
            continue;
        }
        views[configured.state] = MakeView(configured);
    }
}

void CameraFocus::OnDestroy() {
    // A newer instance may have taken over already, and destroying the older one must not clear
    // it.
    if (instance.Get() == this) instance = nullptr;
}

void CameraFocus::ChangeState(CameraViewState::State state, bool usePath, engine::Entity* lookTarget) {
    if (CameraFocus* focus = instance) focus->Change(state, usePath, lookTarget);
}

bool CameraFocus::IsBlending() {
    CameraFocus* focus = instance;
    return focus && focus->rigBrain && focus->rigBrain->IsBlending();
}

void CameraFocus::LowerAll() {
    for (auto& [state, view] : CameraViewState::viewStates.Get()) SetPriority(view->camera.Get(), kOut);
}

// Leaves the current view and starts the flight to the next one. An unconfigured view returns
// before anything is touched, so the old view stays live and its Exit is not raised.
void CameraFocus::Change(CameraViewState::State state, bool usePath, engine::Entity* lookTarget) {
    CameraViewState* next = CameraViewState::Find(state);
    if (!next) {
        engine::Log::Error("CameraFocus: view {} is not configured", static_cast<int>(state));
        return;
    }
    CameraViewState* old = viewState;
    if (old) old->Exit.Raise();
    if (lookTarget && pathCam) pathCam->SetLookAt(lookTarget);
    // All cameras are lowered before one is raised, so that no earlier view is left at the live
    // priority.
    SetPriority(pathCam.Get(), kOut);
    LowerAll();
    viewState = next;
    // When Main is left, interaction is allowed again only once the next view reports its arrival.
    if (old && old->state == CameraViewState::State::Main) {
        next->OnReachedViewTarget.Add(this, [] { CameraFocus::CanInteract = true; });
    }
    SetPriority(usePath ? pathCam.Get() : next->camera.Get(), kLive);
    if (engine::DollyCart* cart = dolly.Get()) {
        // Other views fly in along their own toPath. Main has no flight of its own here: the way
        // back is the fromPath of the view being left, at that view's speed.
        if (state != CameraViewState::State::Main) {
            if (next->toPath) {
                cart->SetPath(next->toPath.Get());
                cart->speed = next->camSpeed;
            } else {
                // Without a path there is nothing to fly along, so the view's own camera goes live
                // even when usePath was asked for.
                SetPriority(next->camera.Get(), kLive);
            }
        } else if (old) {
            cart->SetPath(old->fromPath.Get());
            cart->speed = old->camSpeed;
        }
        cart->SetPosition(0);
    }
    // A new flight starts from nothing: an arrival still pending from the last one belongs to that view, and a
    // cart that stood at the end must be seen to leave it, or a flight that ends within one step goes unnoticed.
    oldPos = 0;
    reachedDestinationCamera = false;
    next->Enter.Raise();
}

void CameraFocus::Update() {
    CameraViewState* current = viewState;
    // This test stands before the one that sets the flag, so an arrival is raised in a later
    // Update at the earliest, after the brain has had the chance to begin blending to the view's
    // camera.
    if (reachedDestinationCamera && !IsBlending()) {
        reachedDestinationCamera = false;
        if (current) current->OnReachedViewTarget.Raise();
    }
    engine::DollyCart* cart = dolly.Get();
    if (!cart) return;
    float position = cart->Position();
    // Fires only on the step that crosses the end: from 0.97 to 1 counts as an arrival, and on the
    // next step oldPos is 1 and it does not count again.
    if (current && oldPos < 1 && position >= 1) {
        LowerAll();
        reachedDestinationCamera = true;
        SetPriority(current->camera.Get(), kLive);
    }
    oldPos = position;
}
