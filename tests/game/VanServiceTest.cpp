// The van service on a real platform with the shipped vans: a bought look saved and there again after a relaunch,
// the completion of every van from all saves, a save never written over one that could not be read, a finished van
// that comes back finished, and switching vans while a read is still out.
#include "PlayerFixture.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Entity.h"
#include "game/GameTypes.h"
#include "game/framework/ApplicationService.h"
#include "game/framework/IDataService.h"
#include "game/vans/VanController.h"
#include "game/vans/VanService.h"
#include "game/vans/VansConfig.h"

#include <string>
#include <vector>

namespace {

using player::test::PlayerTest;

class FakeDataService : public IDataService {
public:
    ::StaticData* StaticData() override { return data; }
    ::DynamicData* DynamicData() override { return &dynamic; }
    ::StaticData* data = nullptr;
    ::DynamicData dynamic;
};

// A save of `parts` parts with `bought[i]` bought variants in part i (of three).
std::string SaveText(const std::string& name, const std::vector<int>& bought) {
    VanSaveState save;
    save.Name = name;
    for (int count : bought) {
        InteriorState& part = save.InteriorsList.emplace_back();
        part.Name = "Floor";
        for (int j = 0; j < 3; ++j) part.VanObjects.push_back({j < count, false});
    }
    return save.ToJson();
}

class VanServiceTest : public PlayerTest {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        PlayerTest::SetUp();
        Bind();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        engine::Resources::UnmountAll();
    }
    void Bind() {
        data.data = engine::Resources::Load<StaticData>("config/StaticData");
        ASSERT_NE(data.data, nullptr);
        auto* app = runtime->CreateEntity("ApplicationService")->AddComponent<ApplicationService>();
        container->BindInstance<IApplicationService>(app, false);
        container->BindInstance<IDataService>(&data, false);
        vans = container->BindSingleton<IVanService, VanService>();
        changes = 0;
        vans->VanChanged().Add(this, [this](VanController*) { ++changes; });
    }
    void RelaunchAndSignIn() {
        Relaunch();
        Bind();
        SignIn();
    }
    std::vector<VanContainer>& List() { return data.data->VansConfig()->VansContainers(); }
    VanContainer& Retro() { return List()[0]; }
    VanContainer& Surf() { return List()[1]; }
    std::string SavePath(const std::string& van) { return Path() + "/VanSaves/" + van; }
    void ServerSave(const std::string& van, const engine::Json& text) {
        platform->Documents().ServerMerge(SavePath(van), {{"save", text}});
    }
    engine::Json StoredSave(const std::string& van) {
        engine::Json document = platform->Documents().ServerGet(SavePath(van));
        return document.is_null() ? document : document["save"];
    }
    VanObject* Look(const char* path) {
        engine::Entity* found = vans->VanController()->GetEntity().Find(path);
        return found ? found->GetComponent<VanObject>() : nullptr;
    }
    // Shows the van and waits for its save to be read.
    void Show(VanContainer& van) {
        vans->SetVan(van);
        ASSERT_TRUE(RunUntil([this] { return changes > 0; }, 5));
    }

    FakeDataService data;
    VanService* vans = nullptr;
    int changes = 0;
};

TEST_F(VanServiceTest, ABoughtLookIsSavedAndThereAfterARelaunch) {
    player::test::TimeZone zone("CET-1");
    SignIn();
    Show(Retro());
    VanController* van = vans->VanController();
    EXPECT_TRUE(van->GetEntity().ActiveSelf());
    EXPECT_TRUE(vans->VanSaveRead());
    EXPECT_EQ(van->CompletedInteriorsCount(), 0);  // no save yet: the template's looks

    Look("Parts/Kitchen/Kitchen Sage")->BuyVanObject();
    vans->SaveJson();
    Frames(3);
    const engine::Json stored = StoredSave("RetroVan");
    ASSERT_TRUE(stored.is_string());
    const std::string text = stored.get<std::string>();
    EXPECT_EQ(text, data.dynamic.VanSaveJson);
    EXPECT_EQ(text.rfind(R"({"Name":"RetroVan","InteriorsList":[{"Name":"Walls","VanObjects":[{"WasBought":false,)", 0),
              0u)
        << text;
    // The date is the local time with its offset.
    EXPECT_NE(text.find(R"("SaveDate":"2027-03-01T11:0)"), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 8), "+01:00\"}") << text;

    RelaunchAndSignIn();
    Show(Retro());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(Look("Parts/Kitchen/Kitchen Sage")->WasBought());
    EXPECT_TRUE(Look("Parts/Kitchen/Kitchen Sage")->GetEntity().ActiveSelf());
    EXPECT_FALSE(vans->VanController()->GetEntity().Find("Parts/Kitchen/Kitchen Shabby")->ActiveSelf());

    // The same van again changes nothing: no new read, no new announcement.
    vans->SetVan(Retro());
    Frames(5);
    EXPECT_EQ(changes, 1);
}

TEST_F(VanServiceTest, EveryVanIsMarkedCompleteFromAllSavesAndADamagedOneSpoilsNoOther) {
    struct Case {
        std::vector<int> bought;
        bool complete;
    };
    SignIn();
    // As many bought looks as parts: two in one part make up for none in another; an empty save is complete.
    for (const Case& c : {Case{{1, 1, 1, 1, 1, 1}, true}, Case{{1, 1, 1, 1, 1, 0}, false},
                          Case{{2, 0, 1, 1, 1, 1}, true}, Case{{}, true}}) {
        SCOPED_TRACE(testing::Message() << c.bought.size() << " parts");
        ServerSave("RetroVan", SaveText("retrovan", c.bought));  // names match whatever their letter case
        vans->RestoreVanSave();
        Frames(3);
        EXPECT_EQ(Retro().IsComplete(), c.complete);
        ASSERT_TRUE(Retro().VanSave().has_value());
        EXPECT_EQ(Retro().VanSave()->InteriorsList.size(), c.bought.size());
    }

    // Saves are read in the order of their ids: a damaged one before the surf bus's does not stop it counting.
    ServerSave("AAABroken", "{\"Name\": ");
    ServerSave("SurfVan", SaveText("SurfVan", {1, 1}));
    ServerSave("Unknown", SaveText("MoonBus", {}));
    vans->RestoreVanSave();
    Frames(3);
    EXPECT_TRUE(Surf().IsComplete());
    EXPECT_TRUE(Retro().IsComplete());
}

TEST_F(VanServiceTest, NothingIsSavedOverASaveThatCouldNotBeReadAndTheReadIsTriedAgain) {
    SignIn();
    ServerSave("RetroVan", SaveText("RetroVan", {1}));
    const engine::Json before = StoredSave("RetroVan");

    // Not an offline failure: any failed read keeps the stored save from being written over.
    platform->Faults().documents.fail = true;
    Show(Retro());
    EXPECT_TRUE(vans->VanController()->GetEntity().ActiveSelf());
    EXPECT_FALSE(vans->VanSaveRead());
    Look("Parts/Kitchen/Kitchen Classic")->BuyVanObject();
    vans->SaveJson();
    platform->Faults().documents.fail = false;
    Frames(3);
    EXPECT_EQ(StoredSave("RetroVan"), before);

    // The retry applies the stored save and tells the lobby again.
    ASSERT_TRUE(RunUntil([this] { return vans->VanSaveRead(); }, VanService::kRetrySeconds + 2));
    Frames(3);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(Look("Parts/Walls/WallsCeilCurt Pine")->WasBought());
    vans->SaveJson();
    Frames(3);
    EXPECT_NE(StoredSave("RetroVan"), before);
}

TEST_F(VanServiceTest, AFinishedVanComesBackFinishedOnceTheFirstQueryHasEnded) {
    ServerSave("RetroVan", SaveText("RetroVan", {1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(vans->SavesQueried());
    SignIn();
    ASSERT_TRUE(RunUntil([this] { return vans->SavesQueried(); }, 5));
    EXPECT_TRUE(Retro().IsComplete());

    // Applying a complete save marks the model complete too, so the lobby does not finish it again.
    Retro().SetIsComplete(false);
    Show(Retro());
    EXPECT_TRUE(vans->VanController()->IsComplete());
    EXPECT_TRUE(Retro().IsComplete());
    EXPECT_EQ(vans->VanController()->CompletedInteriorsCount(), 6);
}

TEST_F(VanServiceTest, SwitchingVansDropsTheLateReadAndAMissingModelKeepsTheVanShown) {
    SignIn();
    ServerSave("RetroVan", SaveText("RetroVan", {1, 1}));
    platform->Faults().documents.delaySeconds = 0.5;
    vans->SetVan(Retro());
    Frames(2);
    vans->SetVan(Surf());
    platform->Faults().documents.delaySeconds = 0;
    ASSERT_TRUE(RunUntil([this] { return changes > 0; }, 5));
    RunFor(1);
    EXPECT_EQ(changes, 1);
    VanController* surf = vans->VanController();
    EXPECT_EQ(surf->Name(), "SurfVan");
    EXPECT_EQ(surf->CompletedInteriorsCount(), 0);
    EXPECT_EQ(Surf().VanController.Get(), surf);
    EXPECT_EQ(Retro().VanController.Get(), nullptr);
    EXPECT_EQ(runtime->FindObjectsOfType<VanController>(true).size(), 1u);

    VanContainer missing = Retro();
    missing.vanFilePath = "NoSuchVan";
    vans->SetVan(missing);
    Frames(2);
    EXPECT_TRUE(ErrorLogged("Van/NoSuchVan"));
    EXPECT_EQ(vans->VanController(), surf);
    EXPECT_TRUE(surf->GetEntity().ActiveSelf());
}

}  // namespace
