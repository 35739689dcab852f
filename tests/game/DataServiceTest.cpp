// The data service keeps the shipped settings until the remote document says otherwise, follows changes to it,
// and keeps the van save text in the preferences between runs.
#include "PlayerFixture.h"
#include "game/framework/DataService.h"
#include "platform/preferences/Preferences.h"

namespace {

using player::test::PlayerTest;

class DataServiceTest : public PlayerTest {
protected:
    DataService* Make() {
        auto* service = runtime->CreateEntity("DataService")->AddComponent<DataService>();
        service->DynamicData()->SettingsData = {50, 1800};  // as its template ships them
        container->InjectInto(*service);
        return service;
    }
};

TEST_F(DataServiceTest, AMissingSettingsDocumentChangesNothingAndAChangedOneArrives) {
    platform->Documents().Delete("settings/general");
    Frames(2);
    DataService* data = Make();
    Frames(5);
    EXPECT_EQ(data->DynamicData()->SettingsData.OutOfMovesCrystalsCost, 50);

    platform->Documents().ServerMerge("settings/general", {{"OutOfMovesCrystalsCost", 75}});
    Frames(3);
    EXPECT_EQ(data->DynamicData()->SettingsData.OutOfMovesCrystalsCost, 75);
}

TEST_F(DataServiceTest, TheVanSaveTextIsKeptAcrossRuns) {
    DataService* data = Make();
    Frames(1);
    EXPECT_EQ(data->DynamicData()->VanSaveJson, "");
    data->DynamicData()->VanSaveJson = R"({"vans":[]})";
    runtime->DestroyImmediate(&data->GetEntity());
    Frames(1);
    Relaunch();
    DataService* again = Make();
    Frames(1);
    EXPECT_EQ(again->DynamicData()->VanSaveJson, R"({"vans":[]})");
}

}  // namespace
