// The lobby's task icons over a small van: price tags for the first unbought parts, handlers replaced at each
// placement, the progress that completes the van once, and nothing built without a live van.
#include "engine/render/Screen.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/ui/screens/GameScreen.h"
#include "game/ui/screens/TaskIcons.h"
#include "game/vans/VanController.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

using engine::Entity;
using engine::Json;

namespace {

class FakeIconCanvas : public IVanUIButtonsController {
public:
    engine::Canvas* Canvas() const override { return canvas; }
    engine::RectTransform* ButtonsParent() const override { return parent; }
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* parent = nullptr;
};

class TaskIconsTest : public ::testing::Test {
protected:
    // The templates name their components by type, so the types are registered before any of them
    // is instantiated.
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Screen::SetWindowSize(540, 960);
        Entity* root = runtime.CreateEntity("Icons");
        root->AddComponent<engine::RectTransform>();
        icons.canvas = root->AddComponent<engine::Canvas>();
        icons.parent = root->GetComponent<engine::RectTransform>();
        lobby = runtime.CreateEntity("Lobby")->AddComponent<GameScreenView>();
        // The lobby keeps a pointer to the template, which therefore lives in the fixture as long
        // as the test does.
        lobby->iconButton = &tag;
        lobby->InitView(nullptr, nullptr, nullptr, &icons, nullptr, nullptr, nullptr);
        // The van exists but is not yet tied to the lobby; each test makes that call itself.
        van = runtime.Instantiate(vanTemplate)->GetComponent<VanController>();
    }
    int Shown() const {
        int n = 0;
        // Icons without a turn stay in the list as inactive entities, so the list's size says
        // nothing about how many are visible. Empty references count as 0.
        for (const auto& icon : lobby->iconButtons) n += icon && icon->GetEntity().ActiveSelf();
        return n;
    }
    // Four parts of one look each; Van's settings show two price tags at a time.
    static Json VanJson() {
        Json parts = Json::array(), names = Json::array();
        for (const char* kind : {"Walls", "Kitchen", "Bed", "Floor"}) {
            std::string name = kind;
            names.push_back(name);
            // Each part is a child of the van with one child of its own, Look. The object path
            // starts from the van, as in Walls/Look.
            parts.push_back({{"name", name},
                             {"components",
                              {{{"type", "InteriorPart"},
                                {"fields", {{"type", name}, {"vanObjects", {name + "/Look"}}, {"price", 100}}}}}},
                             {"children", {{{"name", "Look"}, {"components", {{{"type", "VanObject"}}}}}}}});
        }
        // The holder path is a dot because InteriorHolder sits on the van's own entity. Its part
        // names match the child names built above.
        return {{"name", "Van"},
                {"components",
                 {{{"type", "VanController"},
                   {"fields", {{"vanSettings", {{"maxShowedButtons", 2}}}, {"interiorHolder", "."}}}},
                  {{"type", "InteriorHolder"}, {"fields", {{"vanParts", names}}}}}},
                {"children", parts}};
    }

    engine::Runtime runtime;
    engine::Template tag{
        "ui/Tag", Json{{"name", "Tag"}, {"components", {{{"type", "RectTransform"}}, {{"type", "TaskIconButton"}}}}}};
    engine::Template vanTemplate{"Van/Small", VanJson()};
    FakeIconCanvas icons;
    GameScreenView* lobby = nullptr;
    VanController* van = nullptr;
};

TEST_F(TaskIconsTest, TheFirstUnboughtPartsGetPriceTagsWithOneHandlerEachAndTheLastPurchaseCompletesTheVan) {
    int completions = 0;
    lobby->VanComplete.Add(this, [&] { ++completions; });
    lobby->InitVan(van, nullptr);
    van->CallCameraUIBuild();
    // One icon for each of the four parts, though the limit of two leaves the others hidden.
    ASSERT_EQ(lobby->iconButtons.size(), 4u);
    EXPECT_EQ(Shown(), 2);
    EXPECT_EQ(lobby->iconButtons[0]->GetEntity().Name(), "Walls");

    // Buying the first part brings the third one in; refreshing twice leaves one handler per event.
    van->GetInteriors()[0]->VanObjects()[0]->BuyVanObject();
    lobby->UpdateVanUIButtons(nullptr);
    lobby->UpdateVanUIButtons(nullptr);
    EXPECT_EQ(Shown(), 2);
    // The icons are filled again from the front: with Walls bought, Kitchen moves to index 0 and
    // Bed takes index 1.
    EXPECT_EQ(lobby->iconButtons[0]->GetEntity().Name(), "Kitchen");
    EXPECT_EQ(lobby->iconButtons[1]->GetEntity().Name(), "Bed");
    // Icons are reused between placements, so a handler added without dropping the old one would
    // make this 3 after the build and two refreshes, and one click would act three times.
    EXPECT_EQ(lobby->iconButtons[0]->ItemClicked.Count(), 1u);
    EXPECT_EQ(lobby->iconButtons[0]->DescriptionClicked.Count(), 1u);

    // The last part bought in camera mode completes the van only at the next update outside it, and once.
    for (const auto& part : van->GetInteriors()) part->VanObjects()[0]->BuyVanObject();
    lobby->UpdateProgress(true);
    // All four parts are bought by now; only the camera flag holds the event back.
    EXPECT_EQ(completions, 0);
    lobby->UpdateProgress(false);
    // A repeat call with nothing changed must not raise the event again.
    lobby->UpdateProgress(false);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(van->IsComplete());
}

TEST_F(TaskIconsTest, WithoutALiveVanNothingIsBuilt) {
    // A null van is accepted and simply yields no parts to bill.
    lobby->InitVan(nullptr, nullptr);
    EXPECT_TRUE(lobby->FindBillableInteriors().empty());
    lobby->InitVan(van, nullptr);
    // Destroyed at once, behind the lobby's back: it still refers to this van and has to notice
    // that it is gone. The fixture's own van pointer must not be used after this line.
    runtime.DestroyImmediate(&van->GetEntity());
    EXPECT_TRUE(lobby->FindBillableInteriors().empty());
    EXPECT_TRUE(lobby->GetCompletedInteriors().empty());
    lobby->UpdateVanUIButtons(nullptr);
    lobby->UpdateProgress(false);
    EXPECT_TRUE(lobby->iconButtons.empty());
}

}  // namespace
