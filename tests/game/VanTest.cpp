// A small van from a template: applying a save (by position, the tutorial's replayed purchases, short saves), the
// rules of showing and hiding a part's looks against its old look, the counts and look-ups the lobby uses, and the
// wheels that roll after a delay.
#include "ContentFixture.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/player/IUserService.h"
#include "game/player/UserData.h"
#include "game/puzzle/level/GameManager.h"
#include "game/vans/VanController.h"
#include "game/vans/VanSaveState.h"

#include <optional>
#include <vector>

using engine::Entity;

namespace {

// Keeps one user by value and hands out its address, so a test writes to `users.user` directly and
// the next CurrentUser() call sees the change. SetCurrentUser replaces that user without raising
// profileUpdated.
class FakeUserService : public IUserService {
public:
    engine::Event<UserData*>& ProfileUpdated() override { return profileUpdated; }
    UserData* CurrentUser() override { return &user; }
    void SetCurrentUser(const UserData& u) override { user = u; }
    engine::Event<UserData*> profileUpdated;
    UserData user;
};

// One part's saved looks: {WasBought, WasRecustomized} each.
using SavedPart = std::vector<VanObjectState>;

// Gives each test a fresh runtime with one Tiny van: two parts, Walls and Kitchen, each with two
// looks for sale and one old look. The tests drive the van through its controller and looks, then
// read the entities' active flags to see what a player would see.
class VanTest : public ContentFixture {
protected:
    // Both content files are written before BuildAndMount, and the template is loaded only after
    // it. The runtime comes next, then the GameManager with its user service, and the van last.
    void SetUp() override {
        ContentFixture::SetUp();
        // Drive leads from any state to Rolling, whose 1 s clip turns the wheel once about x, from
        // 0 to -360. Exit time 1 then returns it to Still, so one trigger gives one turn.
        Write("anim/Wheel.yaml", R"(type: AnimatorController
parameters: [{name: Drive, type: Trigger}]
layers:
  - name: Base
    states:
      - {name: Still, clip: {}}
      - name: Rolling
        clip: {length: 1, curves: [{path: ".", property: rotation.x, keys: [[0, 0], [1, -360]]}]}
    transitions:
      - {from: any, to: Rolling, trigger: Drive}
      - {from: Rolling, to: Still, hasExitTime: true, exitTime: 1}
)");
        // The order in vanParts and vanObjects matters, because saves are applied by position:
        // part 0 is Walls with Pine then Mint, part 1 is Kitchen with Classic then Sage. Every
        // look starts inactive and names its part's old look in disableObjects, which is what the
        // showing and hiding tests rely on.
        Write("Van/Tiny.yaml", R"(name: Tiny
VanController: {vanSettings: {maxShowedButtons: 2}, interiorHolder: ".", vanName: Tiny, wheelsAnimators: [Front, Rear]}
InteriorHolder: {vanParts: [Walls, Kitchen]}
children:
  - {name: Front, Animator: {controller: anim/Wheel}}
  - {name: Rear, Animator: {controller: anim/Wheel}}
  - name: Walls
    InteriorPart: {type: Walls, vanObjects: [Walls/WallsCeilCurt Pine, Walls/WallsCeilCurt Mint], price: 150,
                   cameraPoint: Walls/Point, uiButtonSpawnPoint: Walls/Point}
    children:
      - {name: Old Walls}
      - {name: WallsCeilCurt Pine, active: false, VanObject: {disableObjects: [Walls/Old Walls]}}
      - {name: WallsCeilCurt Mint, active: false, VanObject: {disableObjects: [Walls/Old Walls]}}
      - {name: Point, CameraPoints: }
  - name: Kitchen
    InteriorPart: {type: Kitchen, vanObjects: [Kitchen/Kitchen Classic, Kitchen/Kitchen Sage], price: 300}
    children:
      - {name: Old Kitchen}
      - {name: Kitchen Classic, active: false, VanObject: {disableObjects: [Kitchen/Old Kitchen]}}
      - {name: Kitchen Sage, active: false, VanObject: {disableObjects: [Kitchen/Old Kitchen]}}
)");
        BuildAndMount();
        runtime.emplace();
        Entity* host = runtime->CreateEntity("Game");
        // Switched off before the component is added: the manager is here to carry the user
        // service, not to run a game.
        host->SetActive(false);
        GameManager::Instance = host->AddComponent<GameManager>();
        GameManager::Instance->userService = &users;
        van =
            runtime->Instantiate(*engine::Resources::Load<engine::Template>("Van/Tiny"))->GetComponent<VanController>();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null van.
        ASSERT_NE(van, nullptr);
    }

    // The path starts below the van's root and must name an entity of the template that has a
    // VanObject; the result of Find is used unchecked.
    VanObject* Look(const char* path) const { return van->GetEntity().Find(path)->GetComponent<VanObject>(); }
    bool Shown(const char* path) const { return van->GetEntity().Find(path)->ActiveSelf(); }
    // Every saved part is called "Part", which matches neither Walls nor Kitchen. A save built
    // here can therefore only take effect by position.
    static VanSaveState Save(std::vector<SavedPart> parts) {
        VanSaveState save;
        save.Name = "Tiny";
        for (SavedPart& part : parts) save.InteriorsList.push_back({"Part", std::move(part)});
        return save;
    }

    // The run ends before the content it uses is unmounted.
    void TearDown() override {
        runtime.reset();
        ContentFixture::TearDown();
    }

    // Optional so that it can be created after the content is mounted and ended in TearDown before
    // the content goes.
    std::optional<engine::Runtime> runtime;
    FakeUserService users;
    // Owned by the runtime. A test that destroys the van must point this at a new one before using
    // Look or Shown again.
    VanController* van = nullptr;
};

TEST_F(VanTest, ASaveShowsItsBoughtLooksByPositionAndLeavesTheRest) {
    // A look bought before the save arrives stays bought and shown, whatever the save says of it.
    Look("Kitchen/Kitchen Sage")->BuyVanObject();
    // By position: Pine is unbought, Mint is bought and recustomized, Classic is only
    // recustomized, and Sage is unbought in the save although it was bought above.
    van->RestoreState(Save({{{false, false}, {true, true}}, {{false, true}, {false, false}}}));

    EXPECT_TRUE(Shown("Walls/WallsCeilCurt Mint"));
    EXPECT_TRUE(Look("Walls/WallsCeilCurt Mint")->WasBought());
    EXPECT_TRUE(Look("Walls/WallsCeilCurt Mint")->WasRecustomized());
    // Showing Mint hides the old walls, through its disableObjects.
    EXPECT_FALSE(Shown("Walls/Old Walls"));
    EXPECT_FALSE(Shown("Walls/WallsCeilCurt Pine"));
    EXPECT_FALSE(Look("Walls/WallsCeilCurt Pine")->WasBought());

    EXPECT_FALSE(Look("Kitchen/Kitchen Classic")->WasBought());
    // The two flags are restored separately: a look can come back recustomized without being
    // bought, and it then stays hidden.
    EXPECT_TRUE(Look("Kitchen/Kitchen Classic")->WasRecustomized());
    EXPECT_FALSE(Shown("Kitchen/Kitchen Classic"));
    EXPECT_TRUE(Look("Kitchen/Kitchen Sage")->WasBought());
    EXPECT_TRUE(Shown("Kitchen/Kitchen Sage"));
    // Mint from the save and Sage from before it make 2.
    EXPECT_EQ(van->CompletedInteriorsCount(), 2);
}

TEST_F(VanTest, ATutorialStageReplayedOnlyWhileTheTutorialRunsComesBackUnbought) {
    struct Case {
        int stage;
        bool complete;
        bool wallsBought, kitchenBought;
    };
    // Stage 1 replays the walls, stage 3 the kitchen; a finished tutorial replays nothing, whatever its stage.
    for (Case c : {Case{0, false, true, true}, Case{1, false, false, true}, Case{2, false, true, true},
                   Case{3, false, true, false}, Case{4, false, true, true}, Case{1, true, true, true},
                   Case{3, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << (c.complete ? ", tutorial complete" : ""));
        // Each case needs a new van, since a look once bought stays bought whatever a later save
        // says. The frame lets the destruction finish before the next van is made.
        runtime->Destroy(&van->GetEntity());
        runtime->Frame(0.02f);
        van =
            runtime->Instantiate(*engine::Resources::Load<engine::Template>("Van/Tiny"))->GetComponent<VanController>();
        users.user.TutorialStagesCompleted = c.stage;
        users.user.TutorialComplete = c.complete;
        // The first look of both parts is saved as bought, so a false result below can only come
        // from the tutorial rule. At stage 1 Pine loses its purchase while Classic keeps it; at
        // stage 3 it is the other way round.
        van->RestoreState(Save({{{true, true}, {false, false}}, {{true, true}, {false, false}}}));
        EXPECT_EQ(Look("Walls/WallsCeilCurt Pine")->WasBought(), c.wallsBought);
        EXPECT_EQ(Shown("Walls/WallsCeilCurt Pine"), c.wallsBought);
        EXPECT_EQ(Shown("Walls/Old Walls"), !c.wallsBought);
        EXPECT_EQ(Look("Kitchen/Kitchen Classic")->WasBought(), c.kitchenBought);
        EXPECT_EQ(Shown("Kitchen/Old Kitchen"), !c.kitchenBought);
        // The replay takes back only the purchase; the recustomized flag is restored as saved in
        // every case.
        EXPECT_TRUE(Look("Walls/WallsCeilCurt Pine")->WasRecustomized());
        EXPECT_TRUE(Look("Kitchen/Kitchen Classic")->WasRecustomized());
    }
}

TEST_F(VanTest, ASaveShorterOrLongerThanTheModelAppliesWhatBothHave) {
    // One saved part for a van of two: the walls are restored and the kitchen keeps its old look.
    van->RestoreState(Save({{{true, false}}}));
    EXPECT_TRUE(Look("Walls/WallsCeilCurt Pine")->WasBought());
    EXPECT_FALSE(Look("Walls/WallsCeilCurt Mint")->WasBought());
    EXPECT_TRUE(Shown("Kitchen/Old Kitchen"));

    // The third look of the first part and the whole third part have no counterpart in the model
    // and are passed over. Pine stays bought although this save says otherwise, so with Sage the
    // count is 2.
    van->RestoreState(
        Save({{{false, false}, {false, false}, {true, true}}, {{false, false}, {true, false}}, {{true, true}}}));
    EXPECT_TRUE(Look("Kitchen/Kitchen Sage")->WasBought());
    EXPECT_EQ(van->CompletedInteriorsCount(), 2);
    // A save without parts resets nothing.
    van->RestoreState(Save({}));
    EXPECT_EQ(van->CompletedInteriorsCount(), 2);
}

TEST_F(VanTest, HidingALookBringsTheOldLookBackOnlyWhileNothingIsBought) {
    VanObject* pine = Look("Walls/WallsCeilCurt Pine");
    VanObject* mint = Look("Walls/WallsCeilCurt Mint");
    // A preview and its end.
    pine->SetActive(true);
    EXPECT_TRUE(Shown("Walls/WallsCeilCurt Pine"));
    EXPECT_FALSE(Shown("Walls/Old Walls"));
    pine->SetActive(false);
    EXPECT_FALSE(Shown("Walls/WallsCeilCurt Pine"));
    EXPECT_TRUE(Shown("Walls/Old Walls"));
    // Hiding a bought look to show another keeps the old look away.
    pine->BuyVanObject();
    // Hiding does not undo the purchase, and that purchase is what keeps the old walls from
    // returning.
    pine->SetActive(false);
    mint->SetActive(true);
    EXPECT_FALSE(Shown("Walls/Old Walls"));
    EXPECT_FALSE(Shown("Walls/WallsCeilCurt Pine"));

    // Restyling a complete van touches only the looks themselves.
    Entity* oldKitchen = van->GetEntity().Find("Kitchen/Old Kitchen");
    // Hidden by hand first, so that a call below that brought the old kitchen back would be
    // noticed.
    oldKitchen->SetActive(false);
    VanObject* classic = Look("Kitchen/Kitchen Classic");
    classic->BuyVanObjectCompleteVan();
    EXPECT_TRUE(classic->WasBought());
    EXPECT_TRUE(classic->WasRecustomized());
    EXPECT_TRUE(Shown("Kitchen/Kitchen Classic"));
    EXPECT_FALSE(oldKitchen->ActiveSelf());
    classic->SetActiveCompleteVan(false, false);
    EXPECT_FALSE(Shown("Kitchen/Kitchen Classic"));
    // With true as the second argument the bought look is shown even though the first is false.
    // Sage, which is not bought, stays hidden under the same call.
    classic->SetActiveCompleteVan(false, true);
    EXPECT_TRUE(Shown("Kitchen/Kitchen Classic"));
    Look("Kitchen/Kitchen Sage")->SetActiveCompleteVan(false, true);
    EXPECT_FALSE(Shown("Kitchen/Kitchen Sage"));
    EXPECT_FALSE(oldKitchen->ActiveSelf());
}

TEST_F(VanTest, TheLobbyFindsPartsAndCountsBoughtLooks) {
    EXPECT_EQ(van->InteriorsCount(), 2);
    EXPECT_EQ(van->Name(), "Tiny");
    EXPECT_EQ(van->VanSettings().MaxShowedButtons(), 2);
    ASSERT_NE(van->GetInteriorObjectsByType(VanPartType::Kitchen), nullptr);
    EXPECT_EQ(van->GetInteriorObjectsByType(VanPartType::Kitchen)->Price(), 300);
    // A type for which the van has no part gives null, so callers have to check.
    EXPECT_EQ(van->GetInteriorObjectsByType(VanPartType::Bed), nullptr);
    EXPECT_NE(van->GetInteriors()[0]->CameraPoint(), nullptr);
    EXPECT_EQ(van->CompletedInteriorsCount(), 0);
    // Looks are counted, not parts.
    Look("Walls/WallsCeilCurt Pine")->BuyVanObject();
    Look("Walls/WallsCeilCurt Mint")->BuyVanObject();
    EXPECT_EQ(van->CompletedInteriorsCount(), 2);

    int built = 0;
    // Raised before anyone listens: the call must do no harm, and it is not kept for later
    // listeners. Only the second call counts, hence 1.
    van->CallCameraUIBuild();
    van->VanUIBuild().Add(static_cast<const void*>(this), [&built] { ++built; });
    van->CallCameraUIBuild();
    EXPECT_EQ(built, 1);
}

TEST_F(VanTest, TheWheelsRollOnceAfterTheDelay) {
    auto rolling = [&](const char* wheel) {
        return van->GetEntity().Find(wheel)->GetComponent<engine::Animator>()->GetCurrentStateInfo().IsName("Rolling");
    };
    // With a delay of 0.1 s, two frames of 0.04 s reach 0.08 s and the wheels are still. The third
    // reaches 0.12 s, and the fourth leaves the animators a frame to take the trigger.
    van->AnimateWheels(0.1f);
    for (int i = 0; i < 2; ++i) runtime->Frame(0.04f);
    EXPECT_FALSE(rolling("Front"));
    runtime->Frame(0.04f);
    runtime->Frame(0.04f);
    EXPECT_TRUE(rolling("Front"));
    EXPECT_TRUE(rolling("Rear"));
    // 40 frames are 1.6 s, longer than the 1 s turn, so both wheels are back in Still and have not
    // started again.
    for (int i = 0; i < 40; ++i) runtime->Frame(0.04f);
    EXPECT_FALSE(rolling("Front"));
    EXPECT_FALSE(rolling("Rear"));
}

}  // namespace
