// The world's small controls: the free-look input that moves the camera only while the pointer is held, the orbit
// round a target with its limits, and the van entrance whose one signal reaches the van shown last.
#include "engine/anim/Timeline.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/render/Screen.h"
#include "engine/rig/FreeLookCamera.h"
#include "engine/scene/Runtime.h"
#include "game/GameTypes.h"
#include "game/vans/VanController.h"
#include "game/world/WorldControls.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <memory>

using engine::Entity;
using engine::Input;
using engine::PointerPhase;

namespace {

constexpr double kFrame = 1 / 30.0;

class WorldControlsTest : public ::testing::Test {
protected:
    // Before the fixture's runtime is made, so that it installs the rig.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Screen::SetWindowSize(540, 960);
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    engine::Runtime runtime;
};

TEST_F(WorldControlsTest, FreeLookMovesOnlyWhileThePointerIsHeldAndResetsToItsStandardPose) {
    Entity* van = runtime.CreateEntity("Van");
    Entity* object = runtime.CreateEntity("FreeLook");
    auto* camera = object->AddComponent<engine::FreeLookCamera>();
    camera->follow = van;
    camera->SetPriority(0);
    camera->headingAxis.glideTime = 0;
    auto* input = object->AddComponent<FreeLookInput>();
    input->standardPosition = camera->OrbitOffset(40, 0.5f);
    input->standardRotation = {10, 220, 0};
    EXPECT_TRUE(camera->headingAxis.inputName.empty());
    EXPECT_TRUE(camera->heightAxis.inputName.empty());

    input->DoReset();
    EXPECT_EQ(camera->Priority(), 2);
    EXPECT_NEAR(camera->headingAxis.value, 40, 0.01f);
    Frames(1);

    // A hovering mouse moves the axes' source but not the camera.
    Input::QueuePointer({0, PointerPhase::Move, {100, 500}});
    Frames(1);
    Input::QueuePointer({0, PointerPhase::Move, {300, 300}});
    Frames(1);
    EXPECT_EQ(camera->headingAxis.input, 0);
    EXPECT_NEAR(camera->headingAxis.value, 40, 0.01f);

    // A drag turns it.
    Input::QueuePointer({0, PointerPhase::Down, {300, 300}});
    Frames(1);
    Input::QueuePointer({0, PointerPhase::Move, {400, 300}});
    Frames(1);
    EXPECT_GT(camera->headingAxis.value, 45);
    Input::QueuePointer({0, PointerPhase::Up, {400, 300}});
    Frames(1);
    EXPECT_EQ(camera->headingAxis.input, 0);
}

TEST_F(WorldControlsTest, TheOrbitKeepsItsPitchAndDistanceWithinTheirLimits) {
    Entity* target = runtime.CreateEntity("Target");
    target->SetLocalPosition({1, 2, 3});
    Entity* eye = runtime.CreateEntity("Eye");
    eye->SetActive(false);
    auto* orbit = eye->AddComponent<CameraRotateAround>();
    orbit->target = target;
    orbit->limit = -120;
    orbit->zoomMax = -10;
    eye->SetActive(true);
    Frames(1);
    EXPECT_EQ(orbit->limit, 90);
    EXPECT_FLOAT_EQ(orbit->offset.z, -5);
    EXPECT_NEAR(glm::distance(eye->Position(), target->Position()), 5, 1e-4f);

    // The wheel: towards the target stops at zoomMin, away at zoomMax.
    for (int i = 0; i < 40; ++i) {
        Input::QueueWheel(1);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->offset.z, -3);
    for (int i = 0; i < 60; ++i) {
        Input::QueueWheel(-1);
        Frames(1);
    }
    EXPECT_FLOAT_EQ(orbit->offset.z, -10);

    // A long upward drag tilts it as far as the limit, and it keeps looking at the target.
    Input::QueuePointer({0, PointerPhase::Down, {270, 900}});
    Frames(1);
    Input::QueuePointer({0, PointerPhase::Move, {300, 0}});
    Frames(1);
    EXPECT_EQ(orbit->Y, 90);
    EXPECT_GT(orbit->X, 0);
    EXPECT_NEAR(glm::distance(eye->Position(), target->Position()), 10, 1e-3f);
    EXPECT_NEAR(glm::dot(eye->Forward(), glm::normalize(target->Position() - eye->Position())), 1, 1e-3f);
}

TEST_F(WorldControlsTest, TheEntrancePlaysFromItsStartForEachVanAndSignalsOnlyTheLastOne) {
    auto timeline = std::make_unique<engine::TimelineAsset>();
    auto signals = std::make_shared<engine::SignalTrack>();
    signals->markers.push_back({});
    signals->markers[0].time = 1;
    signals->markers[0].receiver = ".";
    signals->markers[0].operation = "OnVanArrived";
    timeline->tracks.push_back(signals);

    Entity* lookTarget = runtime.CreateEntity("LookTarget");
    lookTarget->SetActive(false);
    auto* player = lookTarget->AddComponent<engine::TimelinePlayer>();
    player->SetTimeline(timeline.get());
    auto* controller = lookTarget->AddComponent<LookTargetController>();
    lookTarget->SetActive(true);
    ASSERT_EQ(controller->Entrance(), player);

    int first = 0, second = 0;
    auto* vanA = runtime.CreateEntity("A", lookTarget)->AddComponent<VanController>();
    auto* vanB = runtime.CreateEntity("B", lookTarget)->AddComponent<VanController>();
    vanA->VanUIBuild().Add(this, [&] { ++first; });
    vanB->VanUIBuild().Add(this, [&] { ++second; });

    controller->SetVanToSignal(vanA);
    Frames(15);
    // The next van restarts the entrance; its signal reaches that van alone, once.
    controller->SetVanToSignal(vanB);
    EXPECT_EQ(player->Time(), 0);
    Frames(20);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    Frames(15);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Frames(60);
    EXPECT_EQ(second, 1);
}

}  // namespace
