// The world camera's views: which camera a change makes live, which path the cart runs, when the arrival fires
// (once, also when a flight ends within one slow frame or starts while the last arrival is still due), and the
// interaction gate it opens after leaving Main.
#include "engine/core/Routine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyCart.h"
#include "engine/rig/SmoothPath.h"
#include "engine/rig/VirtualCamera.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Entity;
using State = CameraViewState::State;

namespace {

constexpr double kFrame = 1 / 30.0;

class WorldCameraTest : public ::testing::Test {
protected:
    // Before the fixture's runtime is made, so that it installs the rig.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Screen::SetWindowSize(540, 960);
        Entity* cartObject = runtime.CreateEntity("Cart");
        cart = cartObject->AddComponent<engine::DollyCart>();
        cart->speed = 1;
        pathCam = MakeCamera("PathCam", {0, 3, -10});
        pathCam->follow = cartObject;

        Entity* eye = runtime.CreateEntity("Main Camera");
        eye->SetActive(false);  // wakes once its views are configured
        eye->AddComponent<engine::Camera>()->projection = engine::Camera::Projection::Perspective;
        brain = eye->AddComponent<engine::CameraBrain>();
        brain->defaultBlend = {engine::CameraBlend::Style::EaseInOut, 0.5f, {}};
        focus = eye->AddComponent<CameraFocus>();
        focus->pathCam = pathCam;
        AddView(State::Main, {0, 4, -16}, 0.5f);
        AddView(State::Customisation, {3, 2, -4}, 1);
        AddView(State::Intro, {0, 4, -16}, 1);
        AddView(State::Delivery, {-15, 6, -16}, 1);
        eye->SetActive(true);
        for (State s : {State::Main, State::Customisation, State::Intro, State::Delivery}) {
            CameraViewState::Find(s)->OnReachedViewTarget.Add(this,
                                                              [this, s] { arrivals.push_back(static_cast<int>(s)); });
        }
    }

    engine::VirtualCamera* MakeCamera(const std::string& name, glm::vec3 at) {
        Entity* e = runtime.CreateEntity(name);
        e->SetLocalPosition(at);
        auto* camera = e->AddComponent<engine::VirtualCamera>();
        camera->SetPriority(0);
        return camera;
    }
    engine::SmoothPath* MakePath(const std::string& name, glm::vec3 from, glm::vec3 to) {
        auto* path = runtime.CreateEntity(name)->AddComponent<engine::SmoothPath>();
        path->SetWaypoints({from, (from + to) * 0.5f + glm::vec3(0, 1, 0), to});
        return path;
    }
    void AddView(State state, glm::vec3 at, float speed) {
        CameraViewState view;
        std::string name = std::to_string(static_cast<int>(state));
        view.camera = MakeCamera("Cam " + name, at);
        view.toPath = MakePath("To " + name, {0, 4, -16}, at);
        view.fromPath = MakePath("From " + name, at, {0, 4, -16});
        view.camSpeed = speed;
        view.state = state;
        focus->states.push_back(view);
    }
    engine::VirtualCamera* CameraOf(State s) { return CameraViewState::Find(s)->camera.Get(); }
    engine::SmoothPath* ToPath(State s) { return CameraViewState::Find(s)->toPath.Get(); }
    engine::SmoothPath* FromPath(State s) { return CameraViewState::Find(s)->fromPath.Get(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    // Runs frames until the arrivals list grows, at most `limit` of them; the number run.
    int UntilArrival(int limit = 300) {
        size_t before = arrivals.size();
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (arrivals.size() > before) return i;
        }
        return -1;
    }

    engine::Runtime runtime;
    engine::DollyCart* cart = nullptr;
    engine::VirtualCamera* pathCam = nullptr;
    engine::CameraBrain* brain = nullptr;
    CameraFocus* focus = nullptr;
    std::vector<int> arrivals;
};

TEST_F(WorldCameraTest, AFlightFromMainRaisesTheViewAtOnceAndArrivesOnceAfterTheCartAndTheBlend) {
    CameraFocus::ChangeState(State::Main, false, nullptr);
    UntilArrival();
    ASSERT_EQ(brain->LiveCamera(), CameraOf(State::Main));
    arrivals.clear();

    std::vector<std::string> order;
    CameraViewState::Find(State::Main)->Exit.Add(this, [&] {
        order.push_back("exit, main at " + std::to_string(CameraOf(State::Main)->Priority()));
    });
    CameraViewState::Find(State::Customisation)->Enter.Add(this, [&] {
        order.push_back("enter, cart at " + std::to_string(cart->Position()));
    });
    CameraFocus::ChangeState(State::Customisation, false, nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"exit, main at 2", "enter, cart at 0.000000"}));
    EXPECT_EQ(cart->Path(), ToPath(State::Customisation));
    EXPECT_EQ(CameraOf(State::Customisation)->Priority(), 2);
    EXPECT_EQ(CameraOf(State::Main)->Priority(), 0);
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), CameraOf(State::Customisation));
    EXPECT_TRUE(CameraFocus::IsBlending());

    // The cart runs its path in 1 s (30 frames); the arrival comes after it, once, and opens the gate.
    int frames = UntilArrival();
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 33);
    EXPECT_TRUE(CameraFocus::CanInteract);
    Frames(60);
    EXPECT_EQ(arrivals, (std::vector<int>{static_cast<int>(State::Customisation)}));

    // Back to Main: the cart runs the old view's way back, at the old view's speed (Main's own is 0.5).
    CameraFocus::CanInteract = false;
    CameraFocus::ChangeState(State::Main, true, nullptr);
    EXPECT_EQ(cart->Path(), FromPath(State::Customisation));
    EXPECT_FLOAT_EQ(cart->speed, 1);
    EXPECT_EQ(pathCam->Priority(), 2);
    EXPECT_GE(UntilArrival(), 30);
    EXPECT_EQ(brain->LiveCamera(), CameraOf(State::Main));
    // Arriving at Main opens no gate: only leaving Main adds that handler.
    EXPECT_FALSE(CameraFocus::CanInteract);
}

TEST_F(WorldCameraTest, TheFirstChangeToMainKeepsTheCartsPathAndOnlyFlightsFromMainOpenTheGate) {
    cart->SetPath(ToPath(State::Delivery));
    CameraFocus::ChangeState(State::Main, false, nullptr);
    EXPECT_EQ(cart->Path(), ToPath(State::Delivery));

    CameraFocus::ChangeState(State::Intro, false, nullptr);
    UntilArrival();
    EXPECT_TRUE(CameraFocus::CanInteract);  // left Main
    CameraFocus::CanInteract = false;
    CameraFocus::ChangeState(State::Delivery, true, nullptr);
    EXPECT_GT(UntilArrival(), 0);
    EXPECT_FALSE(CameraFocus::CanInteract);

    // A view without a path to it keeps the cart on its last path, from 0, and still waits for its end.
    CameraViewState::Find(State::Customisation)->toPath = nullptr;
    CameraFocus::ChangeState(State::Customisation, true, nullptr);
    EXPECT_EQ(cart->Path(), ToPath(State::Delivery));
    EXPECT_EQ(cart->Position(), 0);
    EXPECT_EQ(CameraOf(State::Customisation)->Priority(), 2);
    EXPECT_GE(UntilArrival(), 30);

    CameraFocus::ChangeState(State::Orbit, false, nullptr);  // not configured here
    EXPECT_EQ(CameraFocus::viewState.Get(), CameraViewState::Find(State::Customisation));
}

// A change made after the updates of a frame (here by a timed wait), like a popup's closing callback.
engine::Routine ChangeLater(double seconds, State state) {
    co_await engine::Seconds(seconds);
    CameraFocus::ChangeState(state, false, nullptr);
}

TEST_F(WorldCameraTest, AFlightEndingWithinOneSlowFrameArrivesAndAPendingArrivalIsNotCarriedOver) {
    CameraFocus::ChangeState(State::Intro, false, nullptr);
    UntilArrival();
    ASSERT_EQ(cart->Position(), 1);
    arrivals.clear();

    // The cart stands at the end; the next flight, begun late in a frame, takes it from 0 to 1 in that same
    // frame, so the arrival check never sees it below the end.
    CameraViewState::Find(State::Customisation)->camSpeed = 50;
    focus->StartRoutine(ChangeLater(0.01, State::Customisation));
    runtime.Frame(0.1);
    EXPECT_EQ(cart->Path(), ToPath(State::Customisation));
    EXPECT_EQ(cart->Position(), 1);
    EXPECT_GT(UntilArrival(), 0);
    EXPECT_EQ(arrivals, (std::vector<int>{static_cast<int>(State::Customisation)}));

    // A flight on the path camera reaches its end while the brain still blends into the path camera; its arrival
    // is then due. A change before it is raised starts afresh: the new view arrives once, at its own end.
    arrivals.clear();
    CameraViewState::Find(State::Delivery)->camSpeed = 50;
    CameraFocus::ChangeState(State::Delivery, true, nullptr);
    Frames(3);
    ASSERT_TRUE(CameraFocus::IsBlending());
    CameraFocus::ChangeState(State::Intro, false, nullptr);
    EXPECT_GT(UntilArrival(), 25);
    Frames(60);
    EXPECT_EQ(arrivals, (std::vector<int>{static_cast<int>(State::Intro)}));
}

}  // namespace
