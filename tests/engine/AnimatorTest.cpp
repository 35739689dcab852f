// Animators and timelines: triggers, transitions with exit time, events over long frames, resets, signals.
#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// Shared by the receiver and the tests, so one list shows the order in which operations ran,
// whichever clip or timeline called them. SetUp empties it before each test.
std::vector<std::string> journal;

// The target of the data below: curves write its `glow`, and clip events and timeline markers call
// its operations, which log themselves in the journal.
class Receiver : public Component {
    TILVARO_TYPE(Receiver, Component)
public:
    float glow = 0;
    float Glow() const { return glow; }
    void SetGlow(float g) { glow = g; }
    void Mark(std::string label) { journal.push_back(label); }
    void OnUIShow() { journal.push_back("OnUIShow"); }
};
TILVARO_DEFINE_TYPE(Receiver)
void Receiver::Describe(TypeBuilder<Receiver>& t) {
    // The JSON reaches these members by the names given here, as in "Receiver.glow", "Mark" and
    // "OnUIShow", so a rename has to be made in both places.
    t.Property("glow", &Receiver::Glow, &Receiver::SetGlow);
    t.Operation("Mark", &Receiver::Mark).Operation("OnUIShow", &Receiver::OnUIShow);
}

// Hidden waits for a trigger. Open lasts 0.5 s and moves on to Shown by itself at exit time 1, a
// whole clip length, with no trigger. Shown loops each second and marks each start. Nothing leads
// out of Closing except the Open trigger, which works from any state.
const char* kController = R"({
  "parameters": [{"name": "Open"}, {"name": "Close"}],
  "layers": [{
    "name": "Base",
    "defaultState": "Hidden",
    "states": [
      {"name": "Hidden", "clip": {"length": 0}},
      {"name": "Open", "clip": {"length": 0.5,
         "curves": [{"path": "Panel", "property": "scale", "keys": [[0, 0.5], [0.5, 1]]},
                    {"path": "", "property": "Receiver.glow", "keys": [[0, 0], [0.5, 1]]}],
         "events": [{"time": 0.2, "operation": "Mark", "argument": "open-mid"},
                    {"time": 0.5, "operation": "OnUIShow"}]}},
      {"name": "Shown", "clip": {"length": 1, "loop": true,
         "events": [{"time": 0.0, "operation": "Mark", "argument": "shown-start"}]}},
      {"name": "Closing", "clip": {"length": 0.3}}
    ],
    "transitions": [
      {"from": "any", "to": "Open", "trigger": "Open"},
      {"from": "Open", "to": "Shown", "hasExitTime": true, "exitTime": 1},
      {"from": "any", "to": "Closing", "trigger": "Close"}
    ]
  }]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, because reading the controller and adding the
    // components depend on registered types.
    static void SetUpTestSuite() {
        RegisterAnimTypes();
        TypeRegistry::Add(Receiver::StaticType());
    }
    void SetUp() override {
        journal.clear();
        LoadContext context;
        AnimatorController::StaticType().ReadFields(&controller, Json::parse(kController), context);
        root = runtime.CreateEntity("root");
        panel = runtime.CreateEntity("Panel", root);
        receiver = root->AddComponent<Receiver>();
        animator = root->AddComponent<Animator>();
        animator->SetController(&controller);
        animator->Rebind();
    }
    // At the default step 15 frames make half a second, the length of the Open clip.
    void Frames(int n, double seconds = 1 / 30.0) {
        for (int i = 0; i < n; ++i) runtime.Frame(seconds);
    }
    // Declared before the runtime and therefore destroyed after it, so the animator's pointer
    // stays valid for as long as the animator exists.
    AnimatorController controller;  // outlives the runtime, as shared records do
    Runtime runtime;
    Entity* root = nullptr;
    Entity* panel = nullptr;
    Receiver* receiver = nullptr;
    Animator* animator = nullptr;
};

// "Nope" is not among the controller's parameters; setting it must neither fail nor disturb the
// real trigger set after it.
TEST_F(AnimatorTest, TriggerTakesEffectInItsFrameAndUnknownOnesAreIgnored) {
    animator->SetTrigger("Nope");
    animator->SetTrigger("Open");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Open");
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().length, 0.5f);
    Frames(7);  // the trigger's own frame counts: 8 frames, 0.27 s into the state
    // Linear between the keys 0.5 at 0 s and 1 at 0.5 s: 8 frames are 0.267 s, so the scale is
    // about 0.767. The event at 0.2 s has passed by then and the one at 0.5 s has not.
    EXPECT_NEAR(panel->LocalScale().x, 0.5f + 0.5f * (8 / 30.0f) / 0.5f, 0.001f);
    EXPECT_EQ(journal, (std::vector<std::string>{"open-mid"}));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesIt) {
    // Changes this test's own copy of the controller; the fixture reads a new one from the JSON
    // for each test.
    controller.layers[0].transitions[0].from = "Hidden";  // Open only from Hidden now
    animator->Play("Closing");
    animator->SetTrigger("Open");
    // No transition leads from Closing on Open any more, so the trigger finds no use in these
    // three frames and has to stay set.
    Frames(3);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Closing");
    // Back in Hidden the waiting trigger applies at the next frame, though nobody sets it again.
    animator->Play("Hidden");
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Open");
}

// The exit transition happens inside the frame, and the 2.83 s left over after Open carry on into
// Shown. Dropping the rest at the state change would lose the later loop starts.
TEST_F(AnimatorTest, LongFrameFiresEveryEventItJumpsOverInOrder) {
    animator->SetTrigger("Open");
    Time::SetTimeScale(100);  // one frame is 3.3 s of game time
    Frames(1);
    Time::SetTimeScale(1);
    // 3.33 s: Open's 0.5 s, then the looping Shown starts at 0, 1 and 2 s.
    EXPECT_EQ(journal, (std::vector<std::string>{"open-mid", "OnUIShow", "shown-start", "shown-start", "shown-start"}));
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Shown");
}

TEST_F(AnimatorTest, DeactivationResetsToTheDefaultState) {
    animator->SetTrigger("Open");
    Frames(2);
    // Set but not used by any frame before the deactivation. Had the trigger survived, the next
    // frame would enter Closing; had the state survived, it would still be Open. Hidden shows that
    // both were cleared.
    animator->SetTrigger("Close");
    root->SetActive(false);
    root->SetActive(true);
    Frames(1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Hidden");
}

// A second layer holds the panel at scale 3 over the base layer's scale 1; its weight says how much of that shows.
TEST_F(AnimatorTest, LayerWeightBlendsItsPoseOverTheLayersBefore) {
    LoadContext context;
    AnimatorController layered;
    AnimatorController::StaticType().ReadFields(&layered, Json::parse(R"({
      "layers": [
        {"name": "Base", "states": [{"name": "Rest", "clip": {"curves": [{"path": "Panel", "property": "scale", "keys": [[0, 1]]}]}}]},
        {"name": "Tall", "weight": 0, "states": [{"name": "Up", "clip": {"curves": [{"path": "Panel", "property": "scale", "keys": [[0, 3]]}]}}]}
      ]})"),
                                                context);
    animator->SetController(&layered);
    struct Case {
        float weight;
        float scale;
    };
    // Half weight gives 1 + (3 - 1) * 0.5 = 2. A weight of 7 is held to 1, so the scale stops at 3
    // and does not overshoot.
    for (Case c : {Case{0, 1}, Case{0.5f, 2}, Case{1, 3}, Case{7, 3}}) {
        animator->SetLayerWeight(1, c.weight);
        Frames(1);
        EXPECT_FLOAT_EQ(panel->LocalScale().x, c.scale) << "weight " << c.weight;
    }
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
    // Setting a missing layer is ignored, and reading one gives 0.
    animator->SetLayerWeight(5, 1);  // no such layer
    EXPECT_EQ(animator->GetLayerWeight(5), 0);
    root->SetActive(false);  // a reset returns to the authored weight
    EXPECT_EQ(animator->GetLayerWeight(1), 0);
    // `layered` dies at the end of this test while the animator lives on in the fixture, so the
    // animator is handed back a controller that outlives it.
    animator->SetController(&controller);
}

// Two markers lie inside the panel's active span and the last one well after it, so a single long
// frame can cross all three and the end of the span.
const char* kTimeline = R"({
  "tracks": [
    {"type": "ActivationTrack", "path": "Panel", "spans": [[0.1, 0.3]]},
    {"type": "SignalTrack", "markers": [
       {"time": 0.2, "receiver": "", "operation": "Mark", "argument": "one"},
       {"time": 0.25, "receiver": "", "operation": "Mark", "argument": "two"},
       {"time": 0.9, "receiver": "", "operation": "Mark", "argument": "end"}]}
  ]
})";

TEST_F(AnimatorTest, TimelineSignalsFireOverAJumpAndFinishedIsRaisedOnce) {
    static TimelineAsset timeline;  // records outlive the objects that play them
    LoadContext context;
    TimelineAsset::StaticType().ReadFields(&timeline, Json::parse(kTimeline), context);
    auto* player = root->AddComponent<TimelinePlayer>();
    player->SetTimeline(&timeline);
    int finished = 0;
    player->Finished.Add(&finished, [&finished] { ++finished; });
    player->Play();
    // Inside the panel's span from 0.1 to 0.3 s, but short of the first marker at 0.2 s.
    Frames(5);  // 0.17 s
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(journal.empty());
    Time::SetTimeScale(100);
    // Jumps 3.33 s, past every marker and past the end of the span: the signals still come in time
    // order, and the panel ends up inactive.
    Frames(1);
    Time::SetTimeScale(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"one", "two", "end"}));
    EXPECT_FALSE(panel->ActiveSelf());
    // More frames after the end must not raise Finished again.
    Frames(3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
