// The mediator base orders shows and hides, loads its view once, lets the close animation play out, and takes a
// view back when a show comes during that animation.
#include "ContentBuild.h"
#include "engine/EngineTypes.h"
#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"
#include "game/framework/AddressableService.h"
#include "game/framework/ApplicationService.h"
#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/UIMediatorBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace {

// Its closing animation puts it away at its end, as screens whose close is an animation event do.
class ProbeView : public BaseView {
    TILVARO_TYPE(ProbeView, BaseView)

public:
    // Run by the event at the end of the Closing state. It switches off the view's own entity,
    // which is what ViewShows looks at.
    void PutAway() { GetEntity().SetActive(false); }
};
// The name given to Operation is the one the controller's event uses, so a rename has to be made
// in both places.
TILVARO_DEFINE_TYPE(ProbeView)
void ProbeView::Describe(engine::TypeBuilder<ProbeView>& t) { t.Operation("PutAway", &ProbeView::PutAway); }

// A screen parent for the views, standing in for the UI service's.
class TestUiService : public IUIService {
public:
    engine::Entity* parent = nullptr;
    engine::Entity* WindowsParent() const override { return parent; }
    engine::Entity* PopupsParent() const override { return parent; }
    engine::Camera* CurrentCamera() const override { return nullptr; }
    int SiblingIndex() const override { return 0; }

protected:
    IUIMediator* Find(const void*) const override { return nullptr; }
    // Ignores the key and calls the factory each time, so nothing is cached here.
    IUIMediator* GetWindow(const void*, const Factory& make) override { return make(); }
    DIBuilder* Builder() const override { return nullptr; }
};

// Counts how often the base reaches each of its hooks, and opens up the protected press check and
// view reference to the tests.
class ProbeMediator : public UIMediatorBase<ProbeView> {
public:
    int loads = 0, handledArgs = 0, closeFinished = 0;
    bool Pressable() const { return CanPress(); }
    // Replaces the reference directly, so a test can point the same mediator at a missing view and
    // later at a real one.
    void UseView(std::string path) { viewAssetReference = {std::move(path)}; }

protected:
    engine::AssetReference GetAssetReference(ViewsConfig&) override { return {"views/Probe"}; }
    void HandleLoadedAsset(engine::Template* pref) override {
        ++loads;
        CreateViewAsset(pref, false);
        // The new instance starts switched off, so a finished load alone can't pass for a shown
        // view; it takes the show itself to make ViewShows true.
        viewInstance->SetActive(false);
    }
    // Counted per show and not per load: two shows that share one load give 2 here and 1 in loads.
    void HandleArgs(std::any) override { ++handledArgs; }
    void CloseAnimationFinished() override { ++closeFinished; }
};

class MediatorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::RegisterEngineTypes();
        engine::TypeRegistry::Add(BaseView::StaticType());
        engine::TypeRegistry::Add(ProbeView::StaticType());
        engine::TypeRegistry::Add(ApplicationService::StaticType());
    }
    void SetUp() override {
        // The random suffix keeps runs apart, as each test builds its content in a folder of its
        // own.
        root_ = fs::temp_directory_path() / ("mediator-test-" + std::to_string(std::random_device()()));
        // At 30 frames a second Opening lasts 9 frames and Closing 15, with PutAway at Closing's
        // very end. Both transitions start from any state, so a close can cut into an opening and
        // an opening into a close. The frame counts in the tests rest on these lengths.
        Write("anim/Popup.yaml", R"(
type: AnimatorController
parameters: [{name: Open, type: Trigger}, {name: Close, type: Trigger}]
layers:
  - name: Base
    states:
      - {name: Hidden, clip: {length: 0}}
      - {name: Opening, clip: {length: 0.3}}
      - {name: Closing, clip: {length: 0.5, events: [{time: 0.5, operation: PutAway}]}}
    transitions:
      - {from: any, to: Opening, trigger: Open}
      - {from: any, to: Closing, trigger: Close}
)");
        Write("views/Probe.yaml", "ProbeView: {mainAnimator: \".\"}\nAnimator: {controller: anim/Popup}\n");
        content::BuildOptions options{root_ / "content", root_ / "out", root_ / "cache"};
        auto report = content::BuildContent(options);
        // A failure here ends SetUp and skips the test body, but TearDown still runs, with runtime
        // still empty.
        ASSERT_TRUE(report.ok);
        // The built output must be mounted before a show can load views/Probe from it.
        engine::Resources::Mount((root_ / "out").string());

        runtime = std::make_unique<engine::Runtime>();
        ui.parent = runtime->CreateEntity("Windows");
        // The services are bound before Resolve, which creates the mediator from this container.
        container.BindInstance<IUIService>(&ui, false);
        engine::Entity* app = runtime->CreateEntity("ApplicationService");
        container.BindInstance<IApplicationService>(app->AddComponent<ApplicationService>(), false);
        container.BindSingleton<IAddressableService, AddressableService>();
        mediator = container.Resolve<ProbeMediator>();
        mediator->UseView("views/Probe");  // no views configuration here
    }
    void TearDown() override {
        // The runtime goes first, so its entities are gone before their content is unmounted and
        // the folder deleted.
        runtime.reset();
        engine::Resources::UnmountAll();
        fs::remove_all(root_);
    }
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root_ / "content" / file).parent_path());
        std::ofstream(root_ / "content" / file) << text;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(1 / 30.0);
    }
    // Also false before the first load, when there is no instance yet.
    bool ViewShows() const { return mediator->ViewInstance() && mediator->ViewInstance()->GetEntity().ActiveSelf(); }

    fs::path root_;
    std::unique_ptr<engine::Runtime> runtime;
    DiContainer container;
    TestUiService ui;
    ProbeMediator* mediator = nullptr;
};

TEST_F(MediatorTest, HidingANeverShownScreenLoadsNothing) {
    // Only the target moves to Closed; the status stays Unloaded because there is no view to
    // close.
    mediator->Hide({});
    Frames(3);
    EXPECT_EQ(mediator->loads, 0);
    EXPECT_EQ(mediator->Status(), MediatorStatusType::Unloaded);
    EXPECT_EQ(mediator->TargetStatus(), MediatorStatusType::Closed);
}

TEST_F(MediatorTest, TwoShowsDuringTheLoadShareItAndBothRun) {
    auto first = mediator->Show({});
    auto second = mediator->Show({});
    EXPECT_FALSE(first.IsDone());  // a load by reference never completes inside the call
    Frames(2);
    EXPECT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_EQ(mediator->loads, 1);
    EXPECT_EQ(mediator->handledArgs, 2);
    EXPECT_EQ(mediator->Status(), MediatorStatusType::Showed);
    EXPECT_TRUE(ViewShows());
}

TEST_F(MediatorTest, TheCloseAnimationPlaysOutAndPressesWaitForIt) {
    mediator->Show({});
    // Five frames are 0.17 s at most, so the 0.3 s opening is still playing when the hide arrives.
    Frames(5);
    mediator->Hide({});
    Frames(1);
    EXPECT_FALSE(mediator->Pressable());
    EXPECT_TRUE(ViewShows());  // still animating
    // 20 frames are 0.67 s, enough for the whole close and its final event.
    Frames(20);                // the closing state's 0.5 s
    EXPECT_FALSE(ViewShows());
    EXPECT_TRUE(mediator->Pressable());
    EXPECT_EQ(mediator->closeFinished, 1);
    EXPECT_EQ(mediator->Status(), MediatorStatusType::Closed);
}

TEST_F(MediatorTest, AShowDuringTheCloseAnimationKeepsTheViewAndPressable) {
    mediator->Show({});
    Frames(5);
    mediator->Hide({});
    // About 0.1 s into a 0.5 s close, so PutAway has not run yet.
    Frames(3);
    mediator->Show({});
    // One second is longer than what was left of the close. Had it gone on, the view would be away
    // by now and closeFinished would be 1.
    Frames(30);
    EXPECT_TRUE(ViewShows());
    EXPECT_TRUE(mediator->Pressable());
    EXPECT_EQ(mediator->Status(), MediatorStatusType::Showed);
    EXPECT_EQ(mediator->closeFinished, 0);
}

TEST_F(MediatorTest, AShowInTheFrameOfTheHideLeavesNoCloseToRunAfterTheOpening) {
    mediator->Show({});
    Frames(5);
    mediator->Hide({});
    mediator->Show({});  // before the animator has taken the close
    // 40 frames are 1.33 s, more than the opening and a full close together, so a close trigger
    // left waiting would have had time to hide the view.
    Frames(40);
    EXPECT_TRUE(ViewShows());
    EXPECT_EQ(mediator->Status(), MediatorStatusType::Showed);
}

TEST_F(MediatorTest, AFailedLoadFailsTheShowAndTheNextShowLoadsAgain) {
    mediator->UseView("views/Missing");
    engine::Log::ClearErrors();
    auto failed = mediator->Show({});
    Frames(3);
    EXPECT_TRUE(failed.IsFailed());
    // The status falls back to Unloaded, from where the next show can start a new load.
    EXPECT_EQ(mediator->Status(), MediatorStatusType::Unloaded);
    mediator->UseView("views/Probe");
    auto next = mediator->Show({});
    Frames(3);
    EXPECT_TRUE(next.IsDone() && !next.IsFailed());
    EXPECT_TRUE(ViewShows());
    // The log's errors are shared by all tests in the process, so those of this intended failure
    // are cleared away.
    engine::Log::ClearErrors();
}

}  // namespace
