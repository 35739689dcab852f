// The camera rig: which virtual camera is live, blends and their arrival, destroyed cameras, paths at their ends,
// dolly carts, free-look limits and the orbit control.
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/DollyCart.h"
#include "engine/rig/FreeLookCamera.h"
#include "engine/rig/OrbitCamera.h"
#include "engine/rig/RigTypes.h"
#include "engine/rig/SmoothPath.h"
#include "engine/rig/TrackedDolly.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The frame counts in the tests rest on this step: 15 frames are half a second and 30 are a whole
// one. Change it and the expected positions and progress values no longer hold.
constexpr double kFrame = 1 / 30.0;

// Each test builds its scene from entities in its own runtime, steps it with Frames and then reads
// the brain's entity, which carries the final view. The brain's two events are written to the
// journal as text, so a test can compare the order and number of blends and arrivals in one go.
// Input and time scale are not members here, so they have to be put back by hand.
class RigTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite rather than before each one. The template test
    // later names input-driven rig components only by strings in its JSON.
    static void SetUpTestSuite() {
        RegisterInputTypes();
        RegisterRigTypes();
    }
    void SetUp() override {
        // The view size is part of the numbers in the free-look drag test, which counts on a
        // height of 960 pixels.
        Screen::SetWindowSize(540, 960);
        // Input is reached through static calls, so pointers queued by one test would otherwise
        // still be there for the next. TearDown resets it as well, for tests outside this fixture.
        Input::Reset();
    }
    void TearDown() override { Input::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    // The default priority of 1 makes the camera eligible at once. Tests that need it to exist but
    // stay out pass 0 and raise it later. As ties go to the camera raised last, the order of
    // MakeCamera calls matters between equals.
    VirtualCamera* MakeCamera(const std::string& name, glm::vec3 position, int priority = 1) {
        Entity* e = runtime.CreateEntity(name);
        e->SetLocalPosition(position);
        auto* camera = e->AddComponent<VirtualCamera>();
        camera->SetPriority(priority);
        return camera;
    }
    // Puts the real camera and the brain on one entity, so the blended pose and the field of view
    // can both be read from there. Both events are hooked up before the first frame, which is why
    // even the first cut shows up in the journal.
    CameraBrain* MakeBrain() {
        Entity* e = runtime.CreateEntity("Main Camera");
        e->AddComponent<Camera>()->projection = Camera::Projection::Perspective;
        auto* brain = e->AddComponent<CameraBrain>();
        brain->BlendStarted.Add(this, [this](VirtualCamera* from, VirtualCamera* to) {
            // The source is null when a blend starts from a bare pose, for example after the
            // source camera was destroyed or the brain was enabled again. The entry then reads
            // "blend pose>B".
            journal.push_back("blend " + (from ? from->Name() : std::string("pose")) + ">" + to->Name());
        });
        brain->CameraArrived.Add(this, [this](VirtualCamera* to) { journal.push_back("arrived " + to->Name()); });
        return brain;
    }
    // The points are local to the new path entity. It stands at the origin without rotation, so
    // they are world positions too until a test moves the entity.
    SmoothPath* MakePath(std::vector<glm::vec3> points, bool looped = false) {
        auto* path = runtime.CreateEntity("path")->AddComponent<SmoothPath>();
        path->SetWaypoints(std::move(points));
        path->looped = looped;
        return path;
    }
    // The brain's own entity, not the live virtual camera: during a blend the two stand in
    // different places.
    static glm::vec3 At(const CameraBrain* brain) { return brain->GetEntity().Position(); }

    Runtime runtime;
    std::vector<std::string> journal;
};

// Gives "none" when no camera is eligible, so the case table can hold that outcome as a plain
// string.
std::string LiveName(const CameraBrain* brain) { return brain->LiveCamera() ? brain->LiveCamera()->Name() : "none"; }

TEST_F(RigTest, TheHighestPriorityIsLiveAndTiesGoToTheCameraRaisedLast) {
    struct Case {
        const char* name;
        // Runs after a first frame in which all three cameras are enabled with equal priority, so
        // each case starts with C live and changes a settled state.
        std::function<void(VirtualCamera* a, VirtualCamera* b, VirtualCamera* c)> act;
        const char* live;
    };
    const Case cases[] = {
        {"equal priorities: the last one enabled", [](auto, auto, auto) {}, "C"},
        {"a higher priority beats a later raise",
         [](auto a, auto, auto c) {
             // A has 2 and C only 1, so A stays live although C was raised after it. The order of
             // raising counts only between equal priorities.
             a->SetPriority(2);
             c->SetPriority(1);
         },
         "A"},
        {"raising an unchanged priority again wins the tie",
         [](auto a, auto b, auto) {
             a->SetPriority(2);
             b->SetPriority(2);
             // After the first two calls B would win the tie at 2. Setting A to the value it
             // already has still counts as a raise, so the setter must not return early when
             // nothing changes.
             a->SetPriority(2);
         },
         "A"},
        // The world camera's hand-over: the path camera is live, then the view's own camera is set out and back.
        {"out and back in beats an equal camera",
         [](auto a, auto b, auto) {
             a->SetPriority(2);
             b->SetPriority(0);
             // Coming back from 0 counts as a raise like any other. A and B are then both at 2 and
             // B was raised later.
             b->SetPriority(2);
         },
         "B"},
        {"priority 0 takes a camera out, even alone",
         [](auto a, auto b, auto c) {
             a->SetPriority(0);
             b->SetPriority(0);
             c->SetPriority(0);
         },
         "none"},
        {"an inactive object is out", [](auto, auto, auto c) { c->GetEntity().SetActive(false); }, "B"},
        {"a disabled camera is out",
         [](auto a, auto, auto c) {
             // Priority 5 would win if it counted, but a disabled camera is not considered. With C
             // disabled too, B is left with the priority it started with.
             a->SetPriority(5);
             a->SetEnabled(false);
             c->SetEnabled(false);
         },
         "B"},
        {"activation again raises it",
         [](auto a, auto, auto) {
             // No frame runs between the two calls, so the brain never sees A missing. The
             // activation itself has to move A ahead of C.
             a->GetEntity().SetActive(false);
             a->GetEntity().SetActive(true);
         },
         "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* brainObject = runtime.CreateEntity("brain");
        auto* brain = brainObject->AddComponent<CameraBrain>();
        VirtualCamera* cams[3];
        const char* names[] = {"A", "B", "C"};
        // The cameras are added in the order A, B, C with their default priority, which makes C
        // the last one enabled. The first case depends on this.
        for (int i = 0; i < 3; ++i) cams[i] = runtime.CreateEntity(names[i])->AddComponent<VirtualCamera>();
        Frames(1);
        c.act(cams[0], cams[1], cams[2]);
        Frames(1);
        EXPECT_EQ(LiveName(brain), c.live);
        // Checks the camera's own view of its state against the brain's. With no live camera the
        // right side is false for all three, so none of them may still claim to be live.
        for (VirtualCamera* cam : cams) EXPECT_EQ(cam->IsLive(), cam == brain->LiveCamera());
        // Immediate destruction, because a camera left over from this case would compete with the
        // next case's three.
        runtime.DestroyImmediate(brainObject);
        for (VirtualCamera* cam : cams) runtime.DestroyImmediate(&cam->GetEntity());
    }
}

TEST_F(RigTest, ABlendProgressesOverItsDurationAndArrivesExactlyOnce) {
    CameraBrain* brain = MakeBrain();
    // Half a second is 15 frames, so each frame adds 1/15 of progress.
    brain->defaultBlend = {CameraBlend::Style::Linear, 0.5f, {}};
    VirtualCamera* a = MakeCamera("A", {0, 0, 0});
    a->lens.fieldOfView = 40;
    Frames(1);
    // The very first live camera is cut to.
    EXPECT_EQ(journal, (std::vector<std::string>{"arrived A"}));
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(At(brain), glm::vec3(0));

    // From A to B both the x position and the field of view change by 30, so each frame moves
    // either by 2. At frame 5 the progress is 1/3, x is 10 and the field of view is 50.
    VirtualCamera* b = MakeCamera("B", {30, 0, 0}, 2);
    b->lens.fieldOfView = 70;
    // The frame of the switch only starts the blend: progress is 0 and the picture has not moved.
    // Time counts from the next frame on, so a blend of 15 frames takes 16 from the priority
    // change to its arrival.
    Frames(1);
    EXPECT_EQ(journal.back(), "blend A>B");
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->BlendProgress(), 0);
    EXPECT_FLOAT_EQ(At(brain).x, 0);
    // 15 frames of 1/30 s make the half second: the progress is linear, the pose and lens follow it.
    for (int frame = 1; frame < 15; ++frame) {
        Frames(1);
        // An assertion rather than an expectation, so a blend that ends early stops the test at
        // that frame instead of failing in all that follow.
        ASSERT_TRUE(brain->IsBlending()) << frame;
        EXPECT_NEAR(brain->BlendProgress(), frame / 15.f, 1e-4f);
        EXPECT_NEAR(At(brain).x, 30 * frame / 15.f, 1e-3f);
        EXPECT_NEAR(brain->GetComponent<Camera>()->fieldOfView, 40 + 30 * frame / 15.f, 1e-3f);
    }
    // Still only "arrived A" and "blend A>B": the arrival is not reported before the blend has
    // ended.
    EXPECT_EQ(journal.size(), 2u);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    // Compared without tolerance, since the end of a blend must be the target's pose itself and
    // not a sum of small steps.
    EXPECT_EQ(At(brain), glm::vec3(30, 0, 0));
    // Extra frames after the end, to show that the arrival is not raised again while the camera
    // stands still.
    Frames(20);
    EXPECT_EQ(journal, (std::vector<std::string>{"arrived A", "blend A>B", "arrived B"}));

    // An ease in and out starts slower than a straight blend.
    brain->defaultBlend.style = CameraBlend::Style::EaseInOut;
    a->SetPriority(3);
    // One frame for the switch and three of progress. A linear blend would have covered 3/15 of
    // 30, which is 6 units, so the eased one has to lie between 0 and 6.
    Frames(4);
    float eased = 30 - At(brain).x;
    EXPECT_GT(eased, 0);
    EXPECT_LT(eased, 30 * 3 / 15.f);
}

TEST_F(RigTest, BlendsUseThePairsOverrideAndScaledOrRealTime) {
    CameraBrain* brain = MakeBrain();
    brain->defaultBlend = {CameraBlend::Style::Linear, 1, {}};
    // The exact pair stands last in the list and both wildcard entries before it also match A to
    // B. It must still win, so the lookup goes by how exact an entry is and not by the first
    // match.
    brain->customBlends = {
        {"A", "*", {CameraBlend::Style::Linear, 2, {}}},
        {"*", "B", {CameraBlend::Style::Linear, 3, {}}},
        {"A", "B", {CameraBlend::Style::Cut, 0, {}}},
    };
    VirtualCamera* a = MakeCamera("A", {0, 0, 0});
    VirtualCamera* b = MakeCamera("B", {10, 0, 0}, 0);
    VirtualCamera* c = MakeCamera("C", {20, 0, 0}, 0);
    EXPECT_TRUE(brain->FindBlend(a, b).IsCut());
    EXPECT_EQ(brain->FindBlend(a, c).duration, 2);
    EXPECT_EQ(brain->FindBlend(c, b).duration, 3);
    // Without a source camera only an entry with "*" as its source can match, here the one of 3
    // seconds.
    EXPECT_EQ(brain->FindBlend(nullptr, b).duration, 3);
    // No entry leads from C to A, so the default blend of 1 second is used.
    EXPECT_EQ(brain->FindBlend(c, a).duration, 1);

    Frames(1);
    b->SetPriority(2);
    // With a cut the brain stands at the target and reports the arrival in the very frame of the
    // switch.
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(At(brain), glm::vec3(10, 0, 0));
    EXPECT_EQ(journal.back(), "arrived B");

    // B to C uses the default second; it stands still at time scale 0 unless the brain ignores the scale.
    c->SetPriority(3);
    Time::SetTimeScale(0);
    // The switch itself still happens at time scale 0. Only the progress waits.
    Frames(10);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_FLOAT_EQ(brain->BlendProgress(), 0);
    brain->unscaledTime = true;
    // 15 frames of real time are half of the 1 second blend, although scaled time still stands
    // still. The flag takes effect on a blend already under way.
    Frames(15);
    EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-4f);
    // The scale is set on Time and not on the test's own runtime, so it is put back to 1 for the
    // tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(RigTest, ABlendKeepsASubjectBothCamerasFrameInView) {
    CameraBrain* brain = MakeBrain();
    brain->defaultBlend = {CameraBlend::Style::Linear, 1, {}};
    Entity* subject = runtime.CreateEntity("subject");
    // The cameras look at it from opposite sides and from different heights. Blending their two
    // rotations alone would not, in general, keep a blended position pointed at it.
    subject->SetLocalPosition({0, 0, 20});
    VirtualCamera* a = MakeCamera("A", {-30, 0, 0});
    VirtualCamera* b = MakeCamera("B", {30, 10, 5}, 0);
    a->lookAt = b->lookAt = subject;
    Frames(1);
    b->SetPriority(2);
    // The frame of the switch and 30 more.
    for (int frame = 0; frame <= 30; ++frame) {
        Frames(1);
        glm::vec3 toSubject = glm::normalize(subject->Position() - At(brain));
        // The dot product of two unit vectors is 1 only when they point the same way, so this
        // checks that the subject is in the middle of the view at every step.
        ASSERT_NEAR(glm::dot(brain->GetEntity().Forward(), toSubject), 1, 1e-5f) << frame;
    }
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(RigTest, ACameraDestroyedMidBlendEndsTheBlendCleanly) {
    CameraBrain* brain = MakeBrain();
    brain->defaultBlend = {CameraBlend::Style::Linear, 1, {}};

    // The source goes: the blend runs on from its last pose and arrives once, on time.
    VirtualCamera* a = MakeCamera("A", {0, 0, 0});
    Frames(1);
    MakeCamera("B", {30, 0, 0}, 2);
    // One frame for the switch and nine of progress, so the blend stands at 9/30 and x at 9.
    Frames(10);
    // Destroy takes effect at the end of the frame, so A still gives its pose once more. After
    // that the blend uses the last pose it had. The 20 frames bring it to 29/30, hence x at 29,
    // and the next one ends it.
    runtime.Destroy(&a->GetEntity());
    Frames(20);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(At(brain).x, 29, 1e-3f);
    Frames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(journal, (std::vector<std::string>{"arrived A", "blend A>B", "arrived B"}));

    // The target goes: no arrival for it; the brain blends from where it stood to the next live camera.
    journal.clear();
    VirtualCamera* c = MakeCamera("C", {60, 0, 0}, 3);
    // The switch and 14 frames of progress from 30 towards 60 put the brain at about 44.
    Frames(15);
    ASSERT_TRUE(brain->IsBlending());
    float stood = At(brain).x;
    // Gone at once, before the next frame, so the brain finds its target missing and has to pick
    // again. B is the only camera left.
    runtime.DestroyImmediate(&c->GetEntity());
    Frames(1);
    EXPECT_EQ(LiveName(brain), "B");
    EXPECT_TRUE(brain->IsBlending());
    // The new blend starts from where the brain stood, not from a camera, so it has no source. Its
    // first frame has progress 0 and the picture does not jump.
    EXPECT_EQ(brain->BlendSource(), nullptr);
    EXPECT_FLOAT_EQ(At(brain).x, stood);
    Frames(30);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(At(brain), glm::vec3(30, 0, 0));
    // "arrived C" must not appear, since the blend towards C never ended.
    EXPECT_EQ(journal, (std::vector<std::string>{"blend B>C", "blend pose>B", "arrived B"}));

    // The target goes and nothing else is eligible: the blend ends and the camera stays where it stood.
    journal.clear();
    VirtualCamera* d = MakeCamera("D", {90, 0, 0}, 4);
    // No frame has run since D was created, so the live camera is still B. Its destruction waits
    // for the end of the next frame, in which the brain has already begun to blend from B to D.
    runtime.Destroy(&brain->LiveCamera()->GetEntity());
    Frames(10);
    stood = At(brain).x;
    runtime.DestroyImmediate(&d->GetEntity());
    // With both cameras gone the brain has nothing to move to. It drops the blend without an
    // arrival and leaves its entity alone.
    Frames(5);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    EXPECT_FLOAT_EQ(At(brain).x, stood);
    EXPECT_EQ(journal, (std::vector<std::string>{"blend B>D"}));
}

TEST_F(RigTest, ABlendFollowsAMovingSourceAndDisablingTheBrainHandsTheCameraOver) {
    CameraBrain* brain = MakeBrain();
    brain->defaultBlend = {CameraBlend::Style::Linear, 1, {}};
    Entity* runner = runtime.CreateEntity("runner");
    VirtualCamera* a = MakeCamera("A", {0, 0, 0});
    // A takes its position from the runner, so moving the runner moves A even after it has stopped
    // being the live camera.
    a->follow = runner;
    Frames(1);
    // B stands where A does, so any height the brain gains during the blend can only come from the
    // source.
    MakeCamera("B", {0, 0, 0}, 2);
    Frames(15);
    runner->SetLocalPosition({0, 20, 0});
    // The switch, 14 frames and this one make 15/30 of progress. Half of the runner's 20 is 10,
    // which shows that the source is read anew each frame and not frozen at the switch.
    Frames(1);
    // Halfway through, the blend has taken half of the source's new height along.
    EXPECT_NEAR(At(brain).y, 10, 1e-3f);

    // Code takes the camera while the brain is off; enabled again, the brain blends back from there.
    Frames(30);
    // While disabled the brain neither writes to its entity nor reports a live camera, so other
    // code can place the camera and it stays there.
    brain->SetEnabled(false);
    brain->GetEntity().SetPosition({5, 5, 5});
    Frames(3);
    EXPECT_EQ(At(brain), glm::vec3(5, 5, 5));
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    journal.clear();
    brain->SetEnabled(true);
    // Unlike the very first camera, which is cut to, the return is a blend from the pose the
    // entity was given. Its first frame has progress 0, so the position is still 5, 5, 5.
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"blend pose>B"}));
    EXPECT_EQ(At(brain), glm::vec3(5, 5, 5));
}

TEST_F(RigTest, PathsAreExactAtTheirEndsAndEvenByDistance) {
    // Collinear and unevenly spaced: the curve stays on the line, so distances can be checked exactly.
    SmoothPath* line = MakePath({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}, {10, 0, 0}});
    line->GetEntity().SetLocalPosition({0, 2, 0});
    line->GetEntity().SetLocalEulerAngles({0, 90, 0});  // the path now runs along -z... of its parent: +x becomes -z
    // Taken through the path itself, so the exact comparisons below are not disturbed by the
    // rounding of the 90 degree turn.
    const glm::vec3 first = line->WaypointWorld(0), last = line->WaypointWorld(3);
    EXPECT_NEAR(glm::distance(first, glm::vec3(0, 2, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(last, glm::vec3(0, 2, -10)), 0, 1e-4f);
    struct Case {
        float position;
        PathUnits units;
        glm::vec3 expected;
    };
    // On an open path, positions outside the range are held at the nearer end: -3 gives the first
    // waypoint and 7 the last. In waypoint units a whole number is the waypoint with that index.
    const Case ends[] = {
        {0, PathUnits::Normalized, first},  {1, PathUnits::Normalized, last},
        {-3, PathUnits::Normalized, first}, {7, PathUnits::Normalized, last},
        {0, PathUnits::Distance, first},    {line->Length(), PathUnits::Distance, last},
        {3, PathUnits::Waypoints, last},    {1, PathUnits::Waypoints, line->WaypointWorld(1)},
    };
    for (const Case& c : ends) {
        SCOPED_TRACE(testing::Message() << c.position << " in units " << static_cast<int>(c.units));
        // Exact on purpose: at its ends and at whole waypoints the path must give the waypoint
        // itself and not a nearby point of the curve.
        EXPECT_EQ(line->EvaluatePosition(c.position, c.units), c.expected);
    }
    EXPECT_NEAR(line->Length(), 10, 1e-3f);
    // Normalized means a share of the length, not of the waypoint count. Half of 10 is 5, although
    // the middle waypoints stand at 1 and 4.
    EXPECT_NEAR(line->EvaluatePosition(0.5f).z, -5, 1e-2f);
    EXPECT_NEAR(line->EvaluatePosition(0.25f).z, -2.5f, 1e-2f);
    // An open path with four waypoints ends at index 3. The loop below goes up to 4, which is its
    // start again.
    EXPECT_EQ(line->MaxPosition(PathUnits::Waypoints), 3);
    // Waypoint 2 lies 4 units along a path of 10, which gives 0.4.
    EXPECT_NEAR(line->ConvertUnits(2, PathUnits::Waypoints, PathUnits::Normalized), 0.4f, 1e-3f);
    for (float at : {0.f, 0.5f, 1.f})
        EXPECT_NEAR(glm::distance(line->EvaluateTangent(at), glm::vec3(0, 0, -1)), 0, 1e-3f);
    // The offsets of 3 and 5 at right angles to the line do not change the nearest point. It lies
    // 6.5 along the 10, hence 0.65.
    EXPECT_NEAR(line->FindClosestPosition({3, 7, -6.5f}), 0.65f, 1e-3f);
    // Points beyond either end give exactly 0 or 1, not a value outside the range.
    EXPECT_EQ(line->FindClosestPosition({0, 0, 40}), 0);
    EXPECT_EQ(line->FindClosestPosition({0, 0, -40}), 1);

    // Moving a waypoint reshapes the path at once.
    line->SetWaypointWorld(3, {0, 2, -20});
    EXPECT_NEAR(line->Length(), 20, 1e-3f);
    EXPECT_EQ(line->EvaluatePosition(1), line->WaypointWorld(3));

    // A loop closes: normalized 1 is the start again, and the length includes the way back.
    SmoothPath* square = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, true);
    EXPECT_EQ(square->EvaluatePosition(1), square->EvaluatePosition(0));
    EXPECT_EQ(square->EvaluatePosition(4, PathUnits::Waypoints), glm::vec3(0));
    // The four straight sides add up to 16. The smooth curve bows out round the corners, so it
    // must be longer.
    EXPECT_GT(square->Length(), 16);
    // On a loop a position past the end wraps round instead of being held: 1.25 becomes 0.25.
    EXPECT_NEAR(square->ClampPosition(1.25f, PathUnits::Normalized), 0.25f, 1e-6f);
}

TEST_F(RigTest, ADollyCartStopsAtExactlyItsEndAndMovesWithoutAPath) {
    struct Case {
        const char* name;
        std::function<void(DollyCart&)> setup;
        int frames;
        // The expected position is in the cart's own units, and arrivals counts how often its
        // event was raised by the end of the case.
        float position;
        int arrivals;
    };
    auto onPath = [this](DollyCart& cart) { cart.SetPath(MakePath({{0, 0, 0}, {3, 0, 0}, {3, 0, 5}})); };
    const Case cases[] = {
        {"forward to the end",
         [&](DollyCart& c) {
             onPath(c);
             // Speed is in position units per second, here shares of the path. In 90 frames, or 3
             // seconds, the cart would get to 1.2. It stops at 1 after 2.5 seconds and must not
             // report again while it stands there.
             c.speed = 0.4f;
         },
         90, 1, 1},
        {"past the end in one frame",
         [&](DollyCart& c) {
             onPath(c);
             // One frame would carry it to 40/30, about 1.33. The overshoot is cut off at 1 and
             // still counts as an arrival.
             c.speed = 40;
         },
         1, 1, 1},
        {"backwards to the start",
         [&](DollyCart& c) {
             onPath(c);
             c.SetPosition(0.5f);
             // From 0.5 the start is reached after 30 frames. The other ten check that it stays at
             // exactly 0 with a single arrival.
             c.speed = -0.5f;
         },
         40, 0, 1},
        {"without a path: moves and stops at 1", [](DollyCart& c) { c.speed = 0.5f; }, 15, 0.25f, 0},
        {"without a path, to the end", [](DollyCart& c) { c.speed = 0.5f; }, 90, 1, 1},
        {"without a path in distance: unbounded",
         [](DollyCart& c) {
             // In distance units only a path could give an end. Without one the cart runs on to 3
             // times 2 seconds, which is 6, and never arrives.
             c.positionUnits = PathUnits::Distance;
             c.speed = 3;
         },
         60, 6, 0},
        {"to a position, then still",
         [&](DollyCart& c) {
             onPath(c);
             c.speed = 0.3f;
             // At 0.3 a second the cart would reach 0.6 in 60 frames, so it has to stop at the
             // requested 0.5. Reaching that position counts as an arrival.
             c.MoveTo(0.5f);
         },
         60, 0.5f, 1},
        {"looped: wraps round",
         [this](DollyCart& c) {
             c.SetPath(MakePath({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, true));
             c.speed = 0.3f;
         },
         50, 0.5f, 0},
        {"disabled: stands",
         [&](DollyCart& c) {
             onPath(c);
             c.speed = 1;
             c.SetEnabled(false);
         },
         30, 0, 0},
        {"a new, shorter path clamps the position",
         [this](DollyCart& c) {
             // The units are set first so that 8 means a distance. The second path is only 2 long,
             // so the position drops to 2. Being moved there by a change of path is not an
             // arrival.
             c.positionUnits = PathUnits::Distance;
             c.SetPath(MakePath({{0, 0, 0}, {10, 0, 0}}));
             c.SetPosition(8);
             c.SetPath(MakePath({{0, 0, 0}, {0, 0, 2}}));
         },
         1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entity* e = runtime.CreateEntity(c.name);
        // A place off every path used here. A cart without a path must leave its entity there, and
        // one with a path must have moved it.
        e->SetLocalPosition({7, 7, 7});
        auto* cart = e->AddComponent<DollyCart>();
        int arrivals = 0;
        // Added before setup runs, so an arrival raised by one of the setup calls would be counted
        // as well. The handler refers to a local variable, so the cart is destroyed before the
        // loop body ends.
        cart->Arrived.Add(this, [&arrivals] { ++arrivals; });
        c.setup(*cart);
        Frames(c.frames);
        // The ends must be hit exactly. Positions in between are sums of many small steps and are
        // compared with a tolerance.
        if (c.position == 0 || c.position == 1)
            EXPECT_EQ(cart->Position(), c.position);
        else
            EXPECT_NEAR(cart->Position(), c.position, 1e-4f);
        EXPECT_EQ(arrivals, c.arrivals);
        if (SmoothPath* path = cart->Path()) {
            // This also holds for the disabled cart, which never had a frame while enabled: giving
            // it a path already places the entity.
            EXPECT_EQ(e->Position(), path->EvaluatePosition(cart->Position(), cart->positionUnits));
        } else {
            EXPECT_EQ(e->Position(), glm::vec3(7, 7, 7));
        }
        runtime.DestroyImmediate(e);
    }
}

TEST_F(RigTest, APathCameraRidesTheCartAndATrackedDollyFollowsItsSubject) {
    SmoothPath* path = MakePath({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    auto* cart = runtime.CreateEntity("cart")->AddComponent<DollyCart>();
    cart->SetPath(path);
    cart->speed = 0.25f;
    Entity* subject = runtime.CreateEntity("subject");
    subject->SetLocalPosition({10, 0, 5});
    VirtualCamera* pathCam = MakeCamera("pathCam", {0, 0, 0}, 2);
    pathCam->follow = &cart->GetEntity();
    pathCam->lookAt = subject;
    CameraBrain* brain = MakeBrain();
    // After 2 of the 4 seconds it needs, the cart is still moving. If the camera or the brain were
    // updated before the cart, it would lag one frame behind and the exact comparison would fail.
    Frames(60);
    // Cart, camera and brain agree in the same frame.
    EXPECT_EQ(At(brain), cart->GetEntity().Position());
    EXPECT_NEAR(glm::dot(brain->GetEntity().Forward(), glm::normalize(subject->Position() - At(brain))), 1, 1e-4f);

    // A rail camera keeps to the point of its path nearest the subject, and looks along the path.
    VirtualCamera* rail = MakeCamera("rail", {0, 0, 0}, 3);
    auto* dolly = rail->GetEntity().AddComponent<TrackedDolly>();
    // A rail along the x axis. With trackSubject the dolly finds its own place on it, so no cart
    // is needed.
    dolly->path = MakePath({{0, 0, 0}, {10, 0, 0}});
    dolly->trackSubject = true;
    dolly->orientToPath = true;
    dolly->pathOffset = {0, 2, 0};
    rail->follow = subject;
    // The point of the rail nearest to 4, 0, -3 is 4, 0, 0. With the offset of 2 upwards the
    // camera belongs at 4, 2, 0.
    subject->SetLocalPosition({4, 0, -3});
    Frames(1);
    EXPECT_NEAR(glm::distance(rail->GetEntity().Position(), glm::vec3(4, 2, 0)), 0, 0.05f);
    EXPECT_NEAR(glm::dot(rail->GetEntity().Forward(), glm::vec3(1, 0, 0)), 1, 0.01f);
}

TEST_F(RigTest, FreeLookKeepsToItsLimitsAndTheRigs) {
    Entity* target = runtime.CreateEntity("van");
    target->SetLocalPosition({1, 0, 2});
    auto* look = runtime.CreateEntity("freeLook")->AddComponent<FreeLookCamera>();
    // Only follow is set. The free-look camera both circles this entity and looks at it, so no
    // separate lookAt is needed.
    look->follow = target;
    Frames(1);
    // Each rig in turn: at y 0 the bottom ring, at 0.5 the middle, at 1 the top; looking at the target.
    struct RigCase {
        float y;
        OrbitRig rig;
    };
    for (const RigCase& c : {RigCase{0, look->bottomRig}, RigCase{0.5f, look->middleRig}, RigCase{1, look->topRig}}) {
        // The axis values are written directly, as a script would do it, and the next frame turns
        // them into a position.
        look->heightAxis.value = c.y;
        look->headingAxis.value = 90;
        Frames(1);
        glm::vec3 offset = look->GetEntity().Position() - target->Position();
        // A rig's height is measured from the target and its radius is the horizontal distance
        // only, so the two can be checked apart.
        EXPECT_NEAR(offset.y, c.rig.height, 1e-4f);
        EXPECT_NEAR(-offset.x, c.rig.radius, 1e-4f);  // heading 90: to the target's -x side
        EXPECT_NEAR(offset.z, 0, 1e-4f);
        EXPECT_NEAR(glm::dot(look->GetEntity().Forward(), glm::normalize(-offset)), 1, 1e-4f);
    }

    // A drag, through the pointer: 100 pixels right and 300 up in a 960-pixel view.
    look->headingAxis.value = 0;
    look->heightAxis.value = 0.5f;
    // Without glide the heading stops with the pointer, so the drag can be compared with an exact
    // number.
    look->headingAxis.glideTime = 0;
    Input::QueuePointer({0, PointerPhase::Down, {200, 500}});
    // The press needs a frame of its own, so that the move in the next one is measured from it.
    Frames(1);
    Input::QueuePointer({0, PointerPhase::Move, {300, 200}});
    Frames(1);
    // Only the horizontal part of the drag may reach the heading. The vertical part goes to the
    // height axis.
    EXPECT_NEAR(look->headingAxis.value, 100 * 0.2f * look->headingAxis.speed, 1e-3f);
    EXPECT_EQ(look->heightAxis.value, 0);  // pushed past the bottom, held there
    // Round and round: the heading wraps, never leaving -180..180.
    look->headingAxis.inputName.clear();
    look->headingAxis.input = 100;
    Frames(7);
    EXPECT_GE(look->headingAxis.value, -180);
    EXPECT_LT(look->headingAxis.value, 180);
    // The drag left the heading at 30 and each frame adds 150, which makes 1080 after seven. That
    // is three full turns, so the heading comes out at about 0.
    EXPECT_NEAR(look->headingAxis.value, std::remainder(30 + 7 * 150.f, 360.f), 1e-2f);
    // Stopped here so that the heading stays put during the checks of the height axis.
    look->headingAxis.input = 0;

    // Inertia: after the input stops the value glides on, slows and halts.
    look->heightAxis.inputName.clear();
    look->heightAxis.value = 0.5f;
    look->heightAxis.glideTime = 0.5f;
    look->heightAxis.input = -2;  // inverted: upwards
    Frames(1);
    float released = look->heightAxis.value;
    look->heightAxis.input = 0;
    Frames(3);
    float gliding = look->heightAxis.value;
    // The input is already 0, so any growth since the release comes from the glide.
    EXPECT_GT(gliding, released);
    // One second, twice the glide time, so the axis must have come to rest. The ten frames after
    // it show that it does not creep.
    Frames(30);
    EXPECT_NEAR(look->heightAxis.Velocity(), 0, 1e-3f);
    float halted = look->heightAxis.value;
    Frames(10);
    EXPECT_NEAR(look->heightAxis.value, halted, 1e-4f);

    // Recentering after the wait.
    look->heightAxis.recentering.enabled = true;
    look->heightAxis.recentering.delay = 0.5f;
    look->heightAxis.recentering.duration = 1;
    // Half a second of waiting and one of travel are 45 frames. After that the height is back at
    // 0.5, the middle ring.
    Frames(45);
    EXPECT_NEAR(look->heightAxis.value, 0.5f, 0.01f);

    // A forced pose is taken apart into the orbit it lies on.
    look->heightAxis.recentering.enabled = false;
    glm::vec3 pose = target->Position() + look->OrbitOffset(-120, 0.8f);
    // The identity rotation does not fit the pose, yet the heading must come out as -120. The axes
    // are worked out from the position relative to the target.
    look->PlaceAt(pose, glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(look->headingAxis.value, -120, 0.01f);
    EXPECT_NEAR(look->heightAxis.value, 0.8f, 0.01f);
    // The frame computes the position anew from the two axes. Ending up at the same pose shows
    // that PlaceAt is the reverse of OrbitOffset.
    Frames(1);
    EXPECT_NEAR(glm::distance(look->GetEntity().Position(), pose), 0, 0.01f);
}

TEST_F(RigTest, TheOrbitControlClampsAndLooksAtItsTarget) {
    Entity* target = runtime.CreateEntity("target");
    target->SetLocalPosition({0, 1, 0});
    auto* orbit = runtime.CreateEntity("orbit")->AddComponent<OrbitCamera>();
    orbit->SetTarget(target);
    // 200 degrees of pitch and 50 units of zoom go far past the limits, so both values must come
    // to rest exactly on them.
    orbit->Rotate(30, 200);
    orbit->Zoom(-50);
    EXPECT_EQ(orbit->pitch, orbit->maxPitch);
    EXPECT_EQ(orbit->distance, orbit->minDistance);
    Entity& e = orbit->GetEntity();
    // No frame has run yet, so Rotate and Zoom place the entity themselves.
    EXPECT_NEAR(glm::distance(e.Position(), target->Position()), orbit->minDistance, 1e-4f);
    EXPECT_NEAR(glm::dot(e.Forward(), glm::normalize(target->Position() - e.Position())), 1, 1e-5f);
    EXPECT_GT(e.Position().y, target->Position().y);  // a positive pitch looks down on it
    // The target moves; the orbit keeps its angles and distance round it.
    target->SetLocalPosition({5, 1, 5});
    // The orbit does not hear of the target's move by itself. It takes the new position in on the
    // next frame.
    Frames(1);
    EXPECT_NEAR(glm::distance(e.Position(), target->Position()), orbit->minDistance, 1e-4f);
}

TEST_F(RigTest, ATemplateSetsTheRigsFields) {
    // Components refer to other entities by name. Where a field wants a component, as the cart's
    // path does, the name leads to that component on the named entity.
    const Template world("world/Rig", Json::parse(R"({
        "name": "World",
        "children": [
            {"name": "Van", "position": [0, 0, 4]},
            {"name": "Brain", "components": [{"type": "CameraBrain", "fields": {
                "defaultBlend": {"style": "Linear", "duration": 0.5},
                "customBlends": [{"from": "*", "to": "Main", "blend": {"style": "Cut"}}]}}]},
            {"name": "Path", "components": [{"type": "SmoothPath", "fields": {"waypoints": [[0, 0, 0], [6, 0, 0]]}}]},
            {"name": "Cart", "components": [{"type": "DollyCart", "fields": {"path": "Path", "speed": 0.5}}]},
            {"name": "Main", "position": [0, 3, -5], "components": [{"type": "VirtualCamera", "fields": {
                "priority": 2, "lookAt": "Van", "lookAtOffset": [0, 1, 0], "lens": {"fieldOfView": 35}}}]},
            {"name": "PathCam", "components": [{"type": "VirtualCamera", "fields": {"priority": 0, "follow": "Cart"}}]},
            {"name": "FreeLook", "components": [{"type": "FreeLookCamera", "fields": {
                "priority": 0, "follow": "Van", "topRig": {"height": 5, "radius": 2},
                "headingAxis": {"speed": 2, "wrap": true, "inputName": ""}}}]}
        ]})"));
    Entity* root = runtime.Instantiate(world);
    auto* brain = root->Find("Brain")->GetComponent<CameraBrain>();
    auto* cart = root->Find("Cart")->GetComponent<DollyCart>();
    auto* main = root->Find("Main")->GetComponent<VirtualCamera>();
    auto* freeLook = root->Find("FreeLook")->GetComponent<FreeLookCamera>();
    // The entry from "*" also covers a null source, so the way to Main is a cut even though the
    // default blend lasts half a second.
    EXPECT_TRUE(brain->FindBlend(nullptr, main).IsCut());
    EXPECT_EQ(brain->defaultBlend.style, CameraBlend::Style::Linear);
    EXPECT_EQ(cart->Path(), root->Find("Path")->GetComponent<SmoothPath>());
    EXPECT_EQ(main->lookAt.Get(), root->Find("Van"));
    EXPECT_EQ(main->lens.fieldOfView, 35);
    EXPECT_EQ(freeLook->topRig.height, 5);
    EXPECT_EQ(freeLook->headingAxis.speed, 2);
    EXPECT_TRUE(freeLook->headingAxis.inputName.empty());
    EXPECT_EQ(freeLook->heightAxis.inputName, "Mouse Y");  // untouched fields keep the camera's defaults
    Frames(1);
    EXPECT_EQ(brain->LiveCamera(), main);
    EXPECT_EQ(brain->GetEntity().Position(), glm::vec3(0, 3, -5));
    // The camera aims at the van plus the look-at offset, which is 0, 1, 4. Seen from 0, 3, -5
    // that is the direction 0, -2, 9.
    EXPECT_NEAR(glm::dot(brain->GetEntity().Forward(), glm::normalize(glm::vec3(0, -2, 9))), 1, 1e-5f);
    // This only ties with Main, which also has 2. PathCam wins because it was raised last.
    root->Find("PathCam")->GetComponent<VirtualCamera>()->SetPriority(2);
    Frames(60);
    // At 0.5 a second the cart needs 60 frames, and 61 have run. The half-second blend is long
    // over, so the brain stands exactly at the end of the path.
    EXPECT_EQ(cart->Position(), 1);
    EXPECT_EQ(brain->GetEntity().Position(), glm::vec3(6, 0, 0));
}

}  // namespace
