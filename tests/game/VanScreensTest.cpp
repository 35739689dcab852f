// The customization popup and the design-complete popup as a player uses them: previews, one purchase for one
// press however often the player taps while the popup closes, and a finished design's reward once a showing.
#include "ContentBuild.h"
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "game/GameTypes.h"
#include "game/framework/AddressableService.h"
#include "game/framework/ApplicationService.h"
#include "game/puzzle/level/GameManager.h"
#include "game/ui/screens/CustomizationScreen.h"
#include "game/ui/screens/DesignComplete.h"
#include "game/vans/IVanService.h"
#include "game/vans/VanController.h"
#include "game/world/CameraFocus.h"

#include <fstream>

namespace {

using player::test::PlayerTest;

// Stands in for the game's UI: windows and popups share one parent entity, which SetUp must set
// before a popup is shown, and there is no camera.
class TestUiService : public IUIService {
public:
    engine::Entity* parent = nullptr;
    engine::Entity* WindowsParent() const override { return parent; }
    engine::Entity* PopupsParent() const override { return parent; }
    engine::Camera* CurrentCamera() const override { return nullptr; }
    int SiblingIndex() const override { return 0; }

protected:
    IUIMediator* Find(const void*) const override { return nullptr; }
    // Runs the factory on every call and keeps nothing, in line with Find, which never reports an
    // existing window.
    IUIMediator* GetWindow(const void*, const Factory& make) override { return make(); }
    DIBuilder* Builder() const override { return nullptr; }
};

// Counts the saves of the shown van.
class CountingVanService : public IVanService {
public:
    engine::Event<class VanController*>& VanChanged() override { return changed; }
    engine::Event<>& ShowVanButtons() override { return buttons; }
    ::VanController* VanController() const override { return van; }
    void OnShowVanButtons() override {}
    void SaveJson() override { ++saves; }
    void SetVan(VanContainer&) override {}
    void RestoreVanSave() override {}
    void ResetVanSaveConfig() override {}
    // The tests clear this flag to act out a van save that has not been read yet; the save still
    // counts as queried.
    bool VanSaveRead() const override { return read; }
    bool SavesQueried() const override { return true; }

    engine::Event<class VanController*> changed;
    engine::Event<> buttons;
    ::VanController* van = nullptr;
    int saves = 0;
    bool read = true;
};

// Opens up two inherited members to the tests: the view's asset path, which must be set before
// Show, and the view instance. The this-> is required because Base is a template parameter, so its
// members are looked up only on instantiation.
template <typename Base>
class WithView : public Base {
public:
    void UseView(std::string path) { this->viewAssetReference = {std::move(path)}; }
    auto* View() const { return this->ViewInstance(); }
};
using Customization = WithView<CustomizationScreenMediator>;
using DesignComplete = WithView<DesignCompleteMediator>;

// The closing clip lasts half a second, which gives the tests a span in which further taps reach a
// popup that is already on its way out.
constexpr const char* kCloseAnimation = R"(type: AnimatorController
parameters: [{name: Open, type: Trigger}, {name: Close, type: Trigger}]
layers:
  - name: Base
    states:
      - {name: Hidden, clip: {length: 0}}
      - {name: Opening, clip: {length: 0.2}}
      - {name: Closing, clip: {length: 0.5}}
    transitions:
      - {from: any, to: Opening, trigger: Open}
      - {from: any, to: Closing, trigger: Close}
)";

class VanScreensTest : public PlayerTest {
protected:
    void SetUp() override {
        RegisterGameTypes();
        content_ = std::filesystem::path(player::test::FreshFolder());
        Write("anim/Popup.yaml", kCloseAnimation);
        // The view starts inactive, so its becoming active can be checked. It has three icons for
        // the two looks of the van below, so one must be left over and hidden.
        Write("views/Custom.yaml", R"(active: false
Animator: {controller: anim/Popup}
CustomizationScreenView: {mainAnimator: ".", agreeButton: Agree, buildingIcons: [One, Two, Three]}
children:
  - {name: Agree, Button: }
  - {name: One, BuildingIcon: {iconButton: One}, Button: }
  - {name: Two, BuildingIcon: {iconButton: Two}, Button: }
  - {name: Three, BuildingIcon: {iconButton: Three}, Button: }
)");
        Write("views/Design.yaml", R"(Animator: {controller: anim/Popup}
DesignCompleteView: {mainAnimator: ".", adsRewardButton: Ad}
children:
  - {name: Ad, Button: }
)");
        // A van with a single part. Both looks name the same old walls as the object to switch
        // off, so previewing either of them hides those.
        Write("Van/Tiny.yaml", R"(name: Tiny
VanController: {interiorHolder: ".", vanName: Tiny}
InteriorHolder: {vanParts: [Walls]}
children:
  - name: Walls
    InteriorPart: {type: Walls, vanObjects: [Walls/Pine, Walls/Mint], price: 150}
    children:
      - {name: Old Walls}
      - {name: Pine, active: false, VanObject: {disableObjects: [Walls/Old Walls]}}
      - {name: Mint, active: false, VanObject: {disableObjects: [Walls/Old Walls]}}
)");
        content::BuildOptions options{content_ / "content", content_ / "out", content_ / "cache"};
        content::BuildReport report = content::BuildContent(options);
        // A fatal failure in SetUp makes the test framework skip the test's body, so no test runs
        // on content that was not built. The message takes the first error only if there is one.
        ASSERT_TRUE(report.ok) << (report.errors.empty() ? "" : report.errors[0]);
        engine::Resources::Mount((content_ / "out").string());

        PlayerTest::SetUp();
        // The coins belong to the current user, so the sign-in has to come before they are added.
        SignIn();
        writer->AddCoins(500);
        ui.parent = runtime->CreateEntity("Windows");
        container->BindInstance<IUIService>(&ui, false);
        engine::Entity* app = runtime->CreateEntity("ApplicationService");
        container->BindInstance<IApplicationService>(app->AddComponent<ApplicationService>(), false);
        container->BindSingleton<IAddressableService, AddressableService>();
        container->BindInstance<IVanService>(&vans, false);
        // The world camera's views without a camera: the tests say when a flight has arrived.
        for (auto state : {CameraViewState::State::Main, CameraViewState::State::Customisation}) {
            CameraViewState view;
            view.state = state;
            // The map is static and holds shared pointers, so each state is stored as its own heap
            // copy; the event on that copy is the one Arrive raises.
            CameraViewState::viewStates.Get()[state] = std::make_shared<CameraViewState>(view);
        }
        van =
            runtime->Instantiate(*engine::Resources::Load<engine::Template>("Van/Tiny"))->GetComponent<VanController>();
        vans.van = van;
    }
    // The folder is deleted last, once the runtime's side is torn down and the content built in it
    // is unmounted.
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
        std::filesystem::remove_all(content_);
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before the content build reads it.
    void Write(const std::string& file, const std::string& text) {
        std::filesystem::create_directories((content_ / "content" / file).parent_path());
        std::ofstream(content_ / "content" / file) << text;
    }
    // Acts as the end of a camera flight by raising the event that the popup waits for. Only the
    // two states registered in SetUp can be used.
    static void Arrive(CameraViewState::State state) { CameraViewState::Find(state)->OnReachedViewTarget.Raise(); }
    // The name must be a child of Walls in the van written above, since the result of the search
    // is dereferenced directly.
    VanObject* Look(const char* name) const {
        return van->GetEntity().Find(std::string("Walls/") + name)->GetComponent<VanObject>();
    }
    // Reads the object's own active flag, which is what previews and purchases switch, and not
    // whether its parents are active.
    bool Shown(const char* name) const { return van->GetEntity().Find(std::string("Walls/") + name)->ActiveSelf(); }
    int Coins() { return users->CurrentUser()->Coins; }
    int Crystals() { return users->CurrentUser()->Crystals; }

    std::filesystem::path content_;
    TestUiService ui;
    CountingVanService vans;
    VanController* van = nullptr;
};

TEST_F(VanScreensTest, TheLastPickIsPreviewedAndOnePressBuysItOnceWhateverFollowsDuringTheClose) {
    auto* popup = container->Resolve<Customization>();
    popup->UseView("views/Custom");
    CustomizationScreenMediator::Args args;
    // The order sets the icons: icon 0 previews Pine and icon 1 previews Mint.
    args.VanObjects = {Look("Pine"), Look("Mint")};
    args.Price = 150;
    popup->Show(args);
    Frames(3);
    CustomizationScreenView* view = popup->View();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->GetEntity().ActiveSelf());  // the camera is still on its way to the part
    Arrive(CameraViewState::State::Customisation);
    ASSERT_TRUE(view->GetEntity().ActiveSelf());
    EXPECT_FALSE(view->BuildingIcons()[2]->GetEntity().ActiveSelf());  // two looks, two icons

    view->OnAgreeClicked();  // nothing picked yet: nothing happens
    EXPECT_EQ(Coins(), 500);

    // Two picks in a row: the second preview must take back the first, while the old walls both
    // looks replace stay hidden.
    view->BuildingIcons()[0]->ActivateVanObject();
    view->BuildingIcons()[1]->ActivateVanObject();
    EXPECT_FALSE(Shown("Pine"));
    EXPECT_TRUE(Shown("Mint"));
    EXPECT_FALSE(Shown("Old Walls"));

    view->OnAgreeClicked();
    // Taps while the popup closes: another pick and another agree, and the close button.
    view->BuildingIcons()[0]->ActivateVanObject();
    view->OnAgreeClicked();
    view->CloseClicked.Raise();
    Frames(30);

    // One purchase takes 150 from 500 and leaves 350; a second one from the later taps would leave
    // 200 and raise the save count to 2. The late pick of Pine must not change what was bought
    // either.
    EXPECT_EQ(Coins(), 350);
    EXPECT_EQ(vans.saves, 1);
    EXPECT_TRUE(Look("Mint")->WasBought());
    EXPECT_FALSE(Look("Pine")->WasBought());
    EXPECT_FALSE(view->GetEntity().ActiveSelf());
}

// During the first-run story the window on the agree button waits for the purchase: only an agree that buys ends
// the story's step, never one refused for an unread save or made before a pick, and none once the story is over.
TEST_F(VanScreensTest, DuringTheStoryOnlyAPurchaseEndsTheStorysStep) {
    // The instance is static, so one that already exists is used and a new one is created only
    // when there is none.
    GameManager* game = GameManager::Instance.Get();
    if (!game) game = runtime->CreateEntity("GameManager")->AddComponent<GameManager>();
    int steps = 0;
    game->onTutorialStepForceSkip.Add(this, [&steps] { ++steps; });
    struct Case {
        const char* what;
        int stage;
        bool read, pick;
        int steps;
    };
    // Two of the cases buy, which costs 300 of the 500 coins, so the money lasts for the whole
    // table; another buying case would still fit, but a fourth would not. The completed stage
    // decides whether the story is running, as the TutorialComplete flag stays false throughout.
    const Case cases[] = {
        {"a purchase during the story", 1, true, true, 1},
        {"the van's save not read yet", 1, false, true, 0},
        {"no look picked", 1, true, false, 0},
        {"a purchase after the story", 4, true, true, 0},
    };
    auto* popup = container->Resolve<Customization>();
    popup->UseView("views/Custom");
    for (const Case& c : cases) {
        users->CurrentUser()->TutorialStagesCompleted = c.stage;
        users->CurrentUser()->TutorialComplete = false;
        // The same van and popup serve all cases, so a look bought in an earlier case has to be
        // made unbought, or the check below would see the old purchase.
        for (const char* name : {"Pine", "Mint"}) Look(name)->SetWasBought(false);
        vans.read = c.read;
        steps = 0;
        CustomizationScreenMediator::Args args;
        args.VanObjects = {Look("Pine"), Look("Mint")};
        args.Price = 150;
        popup->Show(args);
        Frames(3);
        Arrive(CameraViewState::State::Customisation);
        CustomizationScreenView* view = popup->View();
        ASSERT_TRUE(view && view->GetEntity().ActiveSelf()) << c.what;
        if (c.pick) view->BuildingIcons()[1]->ActivateVanObject();
        view->OnAgreeClicked();
        EXPECT_EQ(steps, c.steps) << c.what;
        // Whether the look is bought depends only on the save being read and a look being picked;
        // the last case buys as well, but ends no step.
        EXPECT_EQ(Look("Mint")->WasBought(), c.read && c.pick) << c.what;
        // A purchase closes the popup by itself. After a refused agree it is still open and has to
        // be closed here, so that the next case can show it again.
        if (!(c.read && c.pick)) view->CloseClicked.Raise();
        Frames(30);
    }
}

TEST_F(VanScreensTest, ARestyleIsFreeAndLeavesOneBoughtLook) {
    // Pine is bought beforehand and the van marked complete, which makes the agree below a
    // restyle. The arguments carry no price, and the coins must stay at 500.
    Look("Pine")->BuyVanObject();
    van->SetIsComplete(true);
    auto* popup = container->Resolve<Customization>();
    popup->UseView("views/Custom");
    CustomizationScreenMediator::Args args;
    args.VanObjects = {Look("Pine"), Look("Mint")};
    popup->Show(args);
    // A short flight reaches the part before the view has loaded.
    Arrive(CameraViewState::State::Customisation);
    // The arrival was raised before any frame ran, so the popup has to remember it and show the
    // view as soon as it is loaded, without a second arrival.
    Frames(3);
    ASSERT_TRUE(popup->View()->GetEntity().ActiveSelf());
    popup->View()->BuildingIcons()[1]->ActivateVanObject();
    popup->View()->OnAgreeClicked();
    Frames(30);

    EXPECT_EQ(Coins(), 500);
    // The bought mark moves from Pine to Mint, so that the part never has two bought looks, and
    // Mint is also marked as recustomized.
    EXPECT_FALSE(Look("Pine")->WasBought());
    EXPECT_FALSE(Shown("Pine"));
    EXPECT_TRUE(Look("Mint")->WasBought() && Look("Mint")->WasRecustomized() && Shown("Mint"));
}

TEST_F(VanScreensTest, AFinishedDesignPaysOnShowingAndTheAdvertisementOnceAShowing) {
    auto* popup = container->Resolve<DesignComplete>();
    popup->UseView("views/Design");
    const DesignCompleteMediator::Rewards fifty{{LevelHandle::RewardType::Crystals, 50}};
    popup->Show(fifty);
    Frames(3);
    // The reward is paid by the showing itself, before any button is pressed.
    EXPECT_EQ(Crystals(), 50);

    popup->View()->AdsRewardButtonClick();
    popup->View()->AdsRewardButtonClick();  // during the closing animation
    Frames(30);
    // The advertisement adds the same 50 once more, giving 100; if the second tap counted as well
    // it would be 150.
    EXPECT_EQ(Crystals(), 100);
    EXPECT_FALSE(popup->View()->GetEntity().ActiveSelf());

    popup->Show({});  // the same table again
    Frames(3);
    popup->View()->AdsRewardButtonClick();
    Frames(30);
    // The empty argument keeps the earlier rewards: showing pays 50 and the advertisement another
    // 50 on top of the 100. The limit of one advertisement is thus reset by each showing.
    EXPECT_EQ(Crystals(), 200);
}

}  // namespace
