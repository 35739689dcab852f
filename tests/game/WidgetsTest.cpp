// The shared widgets: the lives counter's rules, the switch controller's one notice per change, the blinker's
// double blink, layer switching on a state's entry, alternating tilts, the sheen's timing, the info panel closing
// on release and the canvas conversions.
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameTypes.h"
#include "game/ui/framework/AnimationBehaviours.h"
#include "game/ui/framework/CanvasPositioningExtensions.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/framework/MotionWidgets.h"
#include "game/ui/framework/PressWidgets.h"
#include "game/ui/framework/ToggleController.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <vector>

using engine::Entity;
using engine::Json;

namespace {

constexpr double kFrame = 0.0625;  // exact in binary, so timers count down to exactly 0

// Builds each widget from a small JSON template and moves time on by hand, in frames of a fixed
// length, so that timings can be checked to the frame.
class WidgetsTest : public ::testing::Test {
protected:
    // The templates and controllers below name game components and behaviours by type, so those
    // types must be registered before any JSON is read.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    // Returns an entity owned by the runtime. Its template is stored in the fixture rather than
    // dropped after the call.
    Entity* Make(const char* json) {
        templates_.push_back(std::make_unique<engine::Template>("test/Widget", Json::parse(json)));
        return runtime.Instantiate(*templates_.back());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
    }
    // Declared before the runtime, and so destroyed after it: members go in reverse order, and the
    // templates outlast the entities made from them.
    std::vector<std::unique_ptr<engine::Template>> templates_;
    engine::Runtime runtime;
};

TEST_F(WidgetsTest, HeartCounterFollowsTheCap) {
    Entity* root = Make(R"({"name": "Hearts", "components": [{"type": "HeartContainerView", "fields": {
        "heartCount": "Count", "heartTimeText": "Time", "infinityLivesImage": "Infinity", "plusImage": "Plus"}}],
      "children": [{"name": "Count", "components": [{"type": "Text"}]}, {"name": "Time", "components": [{"type": "Text"}]},
                   {"name": "Infinity", "components": [{"type": "Image"}]}, {"name": "Plus", "components": [{"type": "Image"}]}]})");
    auto* hearts = root->GetComponent<HeartContainerView>();
    // Taken from the widget, so the cases hold for other caps too; the last one needs a cap above
    // 1.
    const int cap = HeartContainerView::MaxHealthCount();
    struct Case {
        int count;
        bool infinite;
        bool plus, countShown, infinityShown;
        const char* time;
    };
    // "Full" replaces the time only when the count equals the cap, with or without infinite lives;
    // at cap + 2 the given time is shown. The plus depends on being below the cap alone, so it
    // also appears with infinite lives at count 1. Infinite lives swap the number for the infinity
    // image.
    for (Case c : {Case{cap, false, false, true, false, "Full"}, Case{cap + 2, false, false, true, false, "12:00"},
                   Case{cap - 1, false, true, true, false, "12:00"}, Case{cap, true, false, false, true, "Full"},
                   Case{1, true, true, false, true, "12:00"}}) {
        hearts->SetHeartSettings(c.count, "12:00", c.infinite);
        SCOPED_TRACE(testing::Message() << "lives " << c.count << (c.infinite ? " infinite" : ""));
        EXPECT_EQ(root->Find("Plus")->ActiveSelf(), c.plus);
        EXPECT_EQ(root->Find("Count")->ActiveSelf(), c.countShown);
        EXPECT_EQ(root->Find("Infinity")->ActiveSelf(), c.infinityShown);
        // The number is written even while its entity is hidden behind the infinity image.
        EXPECT_EQ(root->Find("Count")->GetComponent<engine::Text>()->GetText(), std::to_string(c.count));
        EXPECT_EQ(root->Find("Time")->GetComponent<engine::Text>()->GetText(), c.time);
    }
}

TEST_F(WidgetsTest, ToggleControllerRaisesOncePerRealChange) {
    struct Case {
        bool isNotify;
        bool afterFirstFrame;
        int toggleNotices;  // what the toggle's own listeners hear
    };
    // All four pairs of the two flags: the setter has to behave the same whether or not the widget
    // has had a frame yet.
    for (Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "notify " << c.isNotify << ", after first frame " << c.afterFirstFrame);
        Entity* root = Make(
            R"({"name": "Switch", "components": [{"type": "Image"}, {"type": "Toggle", "fields": {"targetGraphic": "."}},
            {"type": "ToggleController", "fields": {"toggle": "."}}]})");
        auto* controller = root->GetComponent<ToggleController>();
        auto* toggle = root->GetComponent<engine::Toggle>();
        std::vector<bool> raised;
        int notices = 0;
        // The addresses of the locals serve as listener keys. The switch is destroyed at the end
        // of each round, before these locals go out of scope.
        controller->ToggleValueChanged.Add(&raised, [&raised](bool on) { raised.push_back(on); });
        toggle->onValueChanged.Add(&notices, [&notices](bool) { ++notices; });
        if (c.afterFirstFrame) Frames(1);

        controller->SetToggleIsOnValue(false, c.isNotify);  // already off
        EXPECT_TRUE(raised.empty());
        controller->SetToggleIsOnValue(true, c.isNotify);
        // The controller's own event is raised whatever isNotify says; that flag decides only
        // whether the toggle's listeners hear of the change.
        EXPECT_EQ(raised, std::vector<bool>{true});
        EXPECT_TRUE(toggle->IsOn());
        EXPECT_EQ(notices, c.toggleNotices);
        // Setting the value it already has raises nothing, so the event still stands at one.
        controller->SetToggleIsOnValue(true, c.isNotify);
        EXPECT_EQ(raised.size(), 1u);
        runtime.DestroyImmediate(root);
    }
}

TEST_F(WidgetsTest, ToggleControllerPassesOnThePlayersFlip) {
    Entity* root = Make(
        R"({"name": "Switch", "components": [{"type": "Toggle"}, {"type": "ToggleController", "fields": {"toggle": "."}}]})");
    std::vector<bool> raised;
    root->GetComponent<ToggleController>()->ToggleValueChanged.Add(&raised,
                                                                   [&raised](bool on) { raised.push_back(on); });
    Frames(1);
    // The controller is not called here: it has to learn of the change from the toggle and pass it
    // on exactly once.
    root->GetComponent<engine::Toggle>()->SetIsOn(true);  // as a click does
    EXPECT_EQ(raised, std::vector<bool>{true});
}

// Drives the blinker by hand: each update, then whether it fired "blink" (the animator moved to Blink).
std::vector<int> BlinkFrames(AutomaticBlinkerBehaviour& blinker, engine::Runtime& runtime, int frames) {
    static engine::AnimatorController controller;
    engine::LoadContext context;
    // The single trigger leads from any state to Blink, so being in Blink after a step shows that
    // the blinker fired in that update.
    engine::AnimatorController::StaticType().ReadFields(&controller, Json::parse(R"({
      "parameters": [{"name": "blink"}],
      "layers": [{"name": "Eyes", "states": [{"name": "Open"}, {"name": "Blink"}],
                  "transitions": [{"from": "any", "to": "Blink", "trigger": "blink"}]}]})"),
                                                        context);
    Entity* eyes = runtime.CreateEntity("Eyes");
    eyes->SetActive(false);  // stepped by hand only
    auto* animator = eyes->AddComponent<engine::Animator>();
    animator->SetController(&controller);
    std::vector<int> blinks;
    for (int frame = 0; frame < frames; ++frame) {
        // Time moves on first, then the blinker is updated by hand with the state it would be
        // given.
        runtime.Frame(kFrame);
        blinker.OnStateUpdate(*animator, animator->GetCurrentStateInfo());
        // A step of no length lets the animator take the transition without adding time of its
        // own.
        animator->Step(0);
        if (animator->GetCurrentStateInfo().name == "Blink") blinks.push_back(frame);
        // Back to Open before the next frame, otherwise one blink would be recorded again in the
        // following frames.
        animator->Play("Open");
    }
    // Removed at once, so a second call on the same runtime starts with eyes of its own.
    runtime.DestroyImmediate(eyes);
    return blinks;
}

TEST_F(WidgetsTest, BlinkerBlinksAtOnceAndDoublesAShortPause) {
    // A fixed seed makes the drawn pauses the same on every run.
    engine::Random::SeedAll(7);
    AutomaticBlinkerBehaviour steady;
    // Equal limits leave only one pause to draw, 2 s, which is 32 frames of 0.0625 s. The next
    // blink after frame 66 would be at 99, beyond the 80 frames run.
    steady.blinkMinTime = steady.blinkMaxTime = 2;
    // Blinks on the first update, then every 2 s: 32 frames counting down and the frame that blinks.
    EXPECT_EQ(BlinkFrames(steady, runtime, 80), (std::vector<int>{0, 33, 66}));

    AutomaticBlinkerBehaviour quick;  // every pause drawn comes out below 1.5 s
    quick.blinkMinTime = 1;
    quick.blinkMaxTime = 1.5f;
    // Twice in a row, then blinkMaxTime (1.5 s, 24 frames), then twice again.
    EXPECT_EQ(BlinkFrames(quick, runtime, 40), (std::vector<int>{0, 1, 26, 27}));
}

TEST_F(WidgetsTest, ControlLayerSwitchesLayersWhenItsStateIsEntered) {
    engine::AnimatorController controller;
    engine::LoadContext context;
    // Layers are numbered by their place in the list: Base is 0, Frown is 1 and has full weight by
    // default, Smile is 2 and starts at 0. Entering Happy swaps the last two.
    engine::AnimatorController::StaticType().ReadFields(&controller, Json::parse(R"({
      "layers": [
        {"name": "Base", "states": [{"name": "Idle"}, {"name": "Happy", "behaviours": [
            {"type": "ControlLayerBehaviour", "layers": [{"layerID": 1, "enable": false}, {"layerID": 2, "enable": true}]}]}]},
        {"name": "Frown", "states": [{"name": "Frown"}]},
        {"name": "Smile", "weight": 0, "states": [{"name": "Smile"}]}]})"),
                                                        context);
    Entity* face = runtime.CreateEntity("Face");
    auto* animator = face->AddComponent<engine::Animator>();
    animator->SetController(&controller);
    Frames(1);
    EXPECT_EQ(animator->GetLayerWeight(1), 1);
    EXPECT_EQ(animator->GetLayerWeight(2), 0);
    animator->Play("Happy");
    // Read with no frame in between: the weights have changed by the time Play returns.
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    EXPECT_EQ(animator->GetLayerWeight(2), 1);
    // The controller is a local of this test while the runtime belongs to the fixture, so the face
    // must go before the controller does.
    runtime.DestroyImmediate(face);
}

TEST_F(WidgetsTest, RotateVerticalLayoutGroupTiltsActiveChildrenInTurn) {
    // The row starts inactive so that switching it on, with no frame run, is what sets the tilts.
    // A has a rotation about x to show that only z is changed.
    Entity* root = Make(R"({"name": "Row", "active": false,
      "components": [{"type": "RotateVerticalLayoutGroup", "fields": {"parent": ".", "angle": 8}}],
      "children": [{"name": "A", "rotation": [20, 0, 0]}, {"name": "B", "active": false}, {"name": "C"}, {"name": "D"}]})");
    root->SetActive(true);
    auto z = [&](const char* name) { return root->Find(name)->LocalEulerAngles().z; };
    // The sign alternates over active children only: A gets -8, B is inactive and neither turned
    // nor counted, so C gets +8 and D -8 again.
    EXPECT_NEAR(z("A"), -8, 1e-3);
    EXPECT_NEAR(root->Find("A")->LocalEulerAngles().x, 20, 1e-3);
    EXPECT_NEAR(z("B"), 0, 1e-3);
    EXPECT_NEAR(z("C"), 8, 1e-3);
    EXPECT_NEAR(z("D"), -8, 1e-3);
}

TEST_F(WidgetsTest, SheenSweepsRightToLeftThenPauses) {
    Entity* root =
        Make(R"({"name": "Button", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
        {"type": "SheenEffect", "fields": {"whiteRectangle": "Shine"}}],
      "children": [{"name": "Shine", "components": [{"type": "RectTransform"}]}]})");
    auto* shine = root->Find("Shine")->GetComponent<engine::RectTransform>();
    auto x = [&] { return shine->anchoredPosition.x; };
    Frames(1);
    // The button is 100 wide, so the sweep runs from 200 to -100, a distance of 300. One frame
    // covers 0.05 of it, which puts the shine at 185.
    EXPECT_GT(x(), 150);  // starts at 2 x width
    Frames(12);           // 13 frames: t = 13 x 0.0625 x 0.8 = 0.65 of the way
    EXPECT_NEAR(x(), 200 - 300 * 0.65f, 0.01);
    // 26 frames in all, or 1.625 s; the sweep itself takes 1 / 0.8 = 1.25 s, which is 20 frames.
    Frames(13);  // past 1.25 s: arrived and held
    EXPECT_FLOAT_EQ(x(), -100);
    // Frame 36 is at 2.25 s, and the pause lasts until 1.25 + 1.5 = 2.75 s, frame 44.
    Frames(10);  // inside the 1.5 s pause
    EXPECT_FLOAT_EQ(x(), -100);
    // Frame 51 is at about 3.19 s, some 0.44 s into the second sweep, so the shine is well to the
    // right of its end point.
    Frames(15);  // the next sweep has begun
    EXPECT_GT(x(), -100);
}

TEST_F(WidgetsTest, InfoPanelHidesOnRelease) {
    Entity* root = Make(R"({"name": "Tip", "components": [{"type": "InfoPanel", "fields": {"m_infoPanel": "Panel"}}],
      "children": [{"name": "Panel"}]})");
    // Queued input takes effect in the next frame, so each event is followed by one. The press
    // alone must leave the panel open.
    engine::Input::QueuePointer({0, engine::PointerPhase::Down, {10, 10}});
    Frames(1);
    EXPECT_TRUE(root->Find("Panel")->ActiveSelf());
    engine::Input::QueuePointer({0, engine::PointerPhase::Up, {10, 10}});
    Frames(1);
    EXPECT_FALSE(root->Find("Panel")->ActiveSelf());
}

TEST_F(WidgetsTest, CanvasPositionsAreRelativeToTheCanvasCentre) {
    engine::Screen::SetWindowSize(540, 960);
    Entity* camera = runtime.CreateEntity("Camera");
    // Off the origin on purpose: the point {3, 2, 0} lies straight ahead of the camera, so it must
    // land on the canvas centre, while a conversion that ignored the camera's position would miss
    // it.
    camera->SetLocalPosition({3, 2, -10});
    camera->AddComponent<engine::Camera>();
    Entity* canvasObject = runtime.CreateEntity("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    Frames(1);
    glm::vec2 size = canvas->Size();
    // A canvas of size zero would let the corner checks below pass without proving anything.
    ASSERT_GT(size.x, 0);
    glm::vec3 centre = CanvasPositioningExtensions::WorldToCanvasPosition(*canvas, {3, 2, 0});
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, 0, 1e-3);
    EXPECT_EQ(centre.z, 0);
    // Viewport coordinates run from 0 to 1 with (1, 1) at the top right, half the canvas size away
    // from its centre.
    glm::vec3 topRight = CanvasPositioningExtensions::ViewportToCanvasPosition(*canvas, {1, 1, 0});
    EXPECT_EQ(glm::vec2(topRight), size * 0.5f);
    // View pixels run down from the top: the top left pixel is the canvas's top left corner.
    glm::vec3 topLeft = CanvasPositioningExtensions::ScreenToCanvasPosition(*canvas, {0, 0, 0});
    // Left is negative x and up is positive y on the canvas, so pixel (0, 0) becomes minus half
    // the width and plus half the height.
    EXPECT_EQ(glm::vec2(topLeft), glm::vec2(-size.x, size.y) * 0.5f);
}

}  // namespace
