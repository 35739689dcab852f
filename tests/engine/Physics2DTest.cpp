// Triggers sweep the path since the last step; taps reach the topmost collider only.
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Physics2D.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Checks trigger messages and tap delivery by counting the calls that reach a component on the
// struck entity. The fixture gives each test its own runtime and places box colliders in it. A
// test then calls the physics step or the pointer dispatch by hand, so the expected counts follow
// from how many calls it made. The pointer mapping is static state outside the runtime, so the
// test that sets it also takes it away.
class Counter : public Component, public TriggerListener, public TapListener {
    TILVARO_TYPE(Counter, Component)
public:
    int enters = 0, stays = 0, exits = 0, taps = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
    void OnTap() override {
        ++taps;
        // Gives up its own entity while the dispatch that called it is still running, which is the
        // case the tap test wants.
        if (destroyOnTap) GetEntity().GetRuntime().Destroy(&GetEntity());
    }
    bool destroyOnTap = false;
};
TILVARO_DEFINE_TYPE(Counter)
void Counter::Describe(TypeBuilder<Counter>&) {}

class Physics2DTest : public ::testing::Test {
protected:
    Entity* Box(const char* name, glm::vec2 at, bool trigger) {
        Entity* e = runtime.CreateEntity(name);
        e->SetLocalPosition({at, 0});
        e->AddComponent<BoxCollider2D>()->SetTrigger(trigger);
        return e;
    }
    Runtime runtime;
};

TEST_F(Physics2DTest, FastTriggerHitsWhatItPassesBetweenSteps) {
    Entity* piece = Box("piece", {5, 0}, false);
    auto* counter = piece->AddComponent<Counter>();
    Entity* rocket = Box("rocket", {0, 0}, true);
    // Gives the rocket a known place at x = 0, so that the next step sweeps from 0 to 10 and
    // crosses the piece at x = 5.
    Physics2D::Step();
    rocket->SetLocalPosition({10, 0, 0});  // jumps clean over the piece in one step
    Physics2D::Step();
    EXPECT_EQ(counter->enters, 1);
    Physics2D::Step();  // no longer swept over it
    EXPECT_EQ(counter->exits, 1);
}

TEST_F(Physics2DTest, OverlapIsEnterThenStayAndDisablingEndsIt) {
    Entity* piece = Box("piece", {0, 0}, false);
    auto* counter = piece->AddComponent<Counter>();
    Entity* area = Box("area", {0.5f, 0}, true);
    Physics2D::Step();
    Physics2D::Step();
    EXPECT_EQ(counter->enters, 1);
    // The first of the two steps raised the enter and the second the stay, so neither count is 2.
    EXPECT_EQ(counter->stays, 1);
    area->SetActive(false);
    Physics2D::Step();
    EXPECT_EQ(counter->exits, 1);
}

TEST_F(Physics2DTest, TapReachesTheTopmostColliderOnlyAndMaySelfDestruct) {
    Entity* below = Box("below", {0, 0}, false);
    Entity* above = Box("above", {0, 0}, false);
    auto* low = below->AddComponent<Counter>();
    auto* high = above->AddComponent<Counter>();
    high->destroyOnTap = true;
    Physics2D::SetPointerToWorld([](glm::vec2 p) { return std::vector<glm::vec2>{p}; });
    Physics2D::DispatchPointer({{0, PointerPhase::Down, {0.1f, 0.1f}}, {0, PointerPhase::Up, {0.1f, 0.1f}}});
    // This reads a component whose entity has already been passed to Destroy, so it counts on the
    // object lasting until the next frame. Do not use it below that frame.
    EXPECT_EQ(high->taps, 1);
    EXPECT_EQ(low->taps, 0);
    runtime.Frame(1 / 30.0);
    Physics2D::DispatchPointer({{0, PointerPhase::Down, {0.1f, 0.1f}}, {0, PointerPhase::Up, {0.1f, 0.1f}}});
    EXPECT_EQ(low->taps, 1);
    // A trigger over it (a sweeping effect) does not take the tap.
    Entity* sweep = Box("sweep", {0, 0}, true);
    auto* swept = sweep->AddComponent<Counter>();
    Physics2D::DispatchPointer({{0, PointerPhase::Down, {0.1f, 0.1f}}, {0, PointerPhase::Up, {0.1f, 0.1f}}});
    EXPECT_EQ(low->taps, 2);
    EXPECT_EQ(swept->taps, 0);
    Physics2D::SetPointerToWorld(nullptr);
}

}  // namespace
