// Lifetime and order of scene objects and components.
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Hooks run deep inside the runtime with no path to the fixture, so they report here and the tests
// compare the exact sequence. It lives at namespace scope and therefore outlasts each fixture's
// runtime, whose end may still append entries.
std::vector<std::string> journal;

class Probe : public Component {
    TILVARO_TYPE(Probe, Component)
public:
    std::string label = "p";
    void Awake() override { journal.push_back(label + ".Awake"); }
    void OnEnable() override { journal.push_back(label + ".OnEnable"); }
    void Start() override { journal.push_back(label + ".Start"); }
    void Update() override { journal.push_back(label + ".Update"); }
    void OnDisable() override { journal.push_back(label + ".OnDisable"); }
    // IsAlive() is asked from inside the hook, so the entry records whether the component still
    // reads as present at that moment, not before or after it.
    void OnDestroy() override { journal.push_back(label + (IsAlive() ? ".OnDestroy(alive)" : ".OnDestroy(dead)")); }
};
TILVARO_DEFINE_TYPE(Probe)
void Probe::Describe(TypeBuilder<Probe>& t) { t.Field("label", &Probe::label); }

class Idle : public Component {
    TILVARO_TYPE(Idle, Component)
};
TILVARO_DEFINE_TYPE(Idle)
void Idle::Describe(TypeBuilder<Idle>&) {}

// Closes its list when disabled, as a drop-down does: the list goes at once.
class ListCloser : public Component {
    TILVARO_TYPE(ListCloser, Component)
public:
    // Not owned. The test fills it in after AddComponent, and null means there is nothing left to
    // close.
    Entity* list = nullptr;
    void OnDisable() override {
        // Destroys at once rather than at the end of the frame, so when the disabling comes from a
        // tree's destruction, a second destruction starts inside the first.
        if (list) GetEntity().GetRuntime().DestroyImmediate(list);
        // Cleared so that a second OnDisable does not destroy through a stale pointer.
        list = nullptr;
    }
};
TILVARO_DEFINE_TYPE(ListCloser)
void ListCloser::Describe(TypeBuilder<ListCloser>&) {}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops whatever the previous test left behind, including entries written while its
        // runtime was going down.
        journal.clear();
        TypeRegistry::Add(Probe::StaticType());
        TypeRegistry::Add(ListCloser::StaticType());
    }
    Runtime runtime;
};

TEST_F(SceneTest, HooksRunInOrderAndStartWaitsForTheFrame) {
    Entity* e = runtime.CreateEntity("a");
    // Awake and OnEnable run before AddComponent returns, which is why the journal is checked
    // before any frame. The first frame then adds Start followed by Update, and the second adds
    // just Update.
    e->AddComponent<Probe>();
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    runtime.Frame(1 / 30.0);
    runtime.Frame(1 / 30.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update"}));
}

TEST_F(SceneTest, InactiveObjectWakesAtFirstActivationAndStartsOnlyWhileActive) {
    Entity* parent = runtime.CreateEntity("parent");
    // Deactivated before the child exists: the child's own flag is never touched, so it is the
    // parent's state that holds back Awake here.
    parent->SetActive(false);
    Entity* child = runtime.CreateEntity("child", parent);
    child->AddComponent<Probe>();
    runtime.Frame(0.03);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    // Switched off again before a frame has run, so Start is still pending. The next frame must
    // not deliver it, and the frame after reactivation must deliver it exactly once.
    parent->SetActive(false);
    EXPECT_EQ(journal.back(), "p.OnDisable");
    runtime.Frame(0.03);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Start"), 0);
    parent->SetActive(true);
    runtime.Frame(0.03);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.Start"), 1);
}

TEST_F(SceneTest, DestroyedObjectReadsPresentInOnDestroyAndEmptyAfter) {
    Entity* e = runtime.CreateEntity("a");
    auto* probe = e->AddComponent<Probe>();
    Ref<Probe> ref(probe);
    Ref<Entity> entityRef(e);
    runtime.Destroy(e);
    EXPECT_TRUE(ref);  // until the frame's destruction phase
    runtime.Frame(0.03);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(entityRef);
    EXPECT_EQ(journal.back(), "p.OnDestroy(alive)");
}

// A hook of an object being destroyed destroys part of the same tree itself: each object still goes once, also when
// the runtime's end destroys every root (the second tree, at the fixture's end).
TEST_F(SceneTest, AnObjectDestroyedByAHookOfItsOwnDestructionGoesOnce) {
    std::vector<Ref<Entity>> lists;
    std::vector<Entity*> roots;
    for (int tree = 0; tree < 2; ++tree) {
        // Each tree is root with the children "dropdown" and "list", and the list holds three
        // probes. The closer sits beside the list it destroys, so both lie within the destruction
        // of root.
        Entity* root = runtime.CreateEntity("root");
        auto* closer = runtime.CreateEntity("dropdown", root)->AddComponent<ListCloser>();
        closer->list = runtime.CreateEntity("list", root);
        for (int i = 0; i < 3; ++i) runtime.CreateEntity("item", closer->list)->AddComponent<Probe>();
        lists.emplace_back(closer->list);
        roots.push_back(root);
    }
    runtime.DestroyImmediate(roots[0]);
    runtime.Frame(0.03);
    EXPECT_FALSE(lists[0]);
    EXPECT_TRUE(lists[1]);
    // Six probes exist over the two trees, and three belong to the destroyed one. A higher count
    // would mean that a probe went twice or that the second tree was touched.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "p.OnDestroy(alive)"), 3);
}

TEST_F(SceneTest, InactiveObjectIsNotEmptyAndSearchesSkipItUnlessAsked) {
    Entity* e = runtime.CreateEntity("hidden");
    e->AddComponent<Probe>();
    Ref<Entity> ref(e);
    // Inactive is not destroyed: the Ref stays set, while searches by name and by type pass the
    // object over unless the flag asks for inactive ones.
    e->SetActive(false);
    EXPECT_TRUE(ref);
    EXPECT_EQ(runtime.Find("hidden"), nullptr);
    EXPECT_EQ(runtime.FindObjectOfType<Probe>(), nullptr);
    EXPECT_NE(runtime.FindObjectOfType<Probe>(true), nullptr);
}

TEST_F(SceneTest, ComponentSearchIsDepthFirstOwnObjectFirst) {
    Entity* root = runtime.CreateEntity("root");
    Entity* a = runtime.CreateEntity("a", root);
    Entity* a1 = runtime.CreateEntity("a1", a);
    Entity* b = runtime.CreateEntity("b", root);
    a1->AddComponent<Probe>()->label = "a1";
    b->AddComponent<Probe>()->label = "b";
    // With a inactive, a1 is inactive through its parent. The default search still returns a1, the
    // first in depth-first order, and passing false skips that branch and reaches b.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "a1");
    EXPECT_EQ(root->GetComponentInChildren<Probe>(false)->label, "b");
    // Added last, yet found first: position in the tree decides, not the order in which components
    // were added.
    root->AddComponent<Probe>()->label = "root";
    EXPECT_EQ(root->GetComponentInChildren<Probe>()->label, "root");
}

TEST_F(SceneTest, IdleObjectsCostNothingPerFrame) {
    for (int i = 0; i < 3000; ++i) runtime.CreateEntity("idle")->AddComponent<Idle>();
    runtime.Frame(0.03);
    // The check is on the type's callback mask, not on elapsed time. Idle overrides no hook and
    // has an empty mask; Probe overrides six, but only Update counts towards it.
    EXPECT_EQ(Idle::StaticType().Callbacks(), 0u);
    EXPECT_EQ(Probe::StaticType().Callbacks(), TypeInfo::kUpdate);
}

}  // namespace

TEST(EntityRotation, EulerAnglesReadBackAsTheyWereSet) {
    engine::Runtime runtime;
    engine::Entity* e = runtime.CreateEntity("Turned");
    for (glm::vec3 angles :
         {glm::vec3(20, 0, -8), glm::vec3(-35, 120, 40), glm::vec3(0, -90, 15), glm::vec3(10, 30, 170)}) {
        // The angles must come back as the same numbers, not just as an equal rotation: 352
        // instead of -8 would turn the object alike and still fail.
        e->SetLocalEulerAngles(angles);
        glm::vec3 read = e->LocalEulerAngles();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(read[axis], angles[axis], 1e-3)
                << "axis " << axis << " of " << angles.x << "," << angles.y << "," << angles.z;
    }
}
