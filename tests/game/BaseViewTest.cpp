// A view's close button and background report the close and reopen the world's interaction gate; a view with a
// background but no close button cannot be closed by the background; a shown view draws above its siblings.
#include "engine/EngineTypes.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/ui/framework/BaseView.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class BaseViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::RegisterEngineTypes();
        engine::TypeRegistry::Add(ClickableObject::StaticType());
        engine::TypeRegistry::Add(BaseView::StaticType());
    }
    BaseView* Make(bool withButton) {
        engine::Json view = {{"name", "View"},
                             {"components", {{{"type", "BaseView"}, {"fields", {{"closeBackground", "Backdrop"}}}}}},
                             {"children",
                              {{{"name", "Backdrop"}, {"components", {{{"type", "ClickableObject"}}}}},
                               {{"name", "Close"}, {"components", {{{"type", "Button"}}}}}}}};
        if (withButton) view["components"][0]["fields"]["closeButton"] = "Close";
        templates.push_back(std::make_unique<engine::Template>("views/View", view));
        engine::Entity* made = runtime.Instantiate(*templates.back(), parent);
        runtime.Frame(1 / 30.0);  // the view wires its controls on its first frame
        return made->GetComponent<BaseView>();
    }
    std::vector<std::unique_ptr<engine::Template>> templates;
    engine::Runtime runtime;
    engine::Entity* parent = runtime.CreateEntity("Windows");
};

TEST_F(BaseViewTest, CloseButtonAndBackgroundReportTheCloseAndOpenTheGate) {
    BaseView* view = Make(true);
    int closes = 0;
    view->CloseClicked.Add(&closes, [&closes] { ++closes; });
    CameraFocus::CanInteract = false;
    view->GetEntity().Find("Close")->GetComponent<engine::Button>()->onClick.Raise();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(CameraFocus::CanInteract.Get());
    view->GetEntity().Find("Backdrop")->GetComponent<ClickableObject>()->OnClickAction();
    EXPECT_EQ(closes, 2);
}

TEST_F(BaseViewTest, WithoutACloseButtonTheBackgroundDoesNotClose) {
    BaseView* view = Make(false);
    int closes = 0;
    view->CloseClicked.Add(&closes, [&closes] { ++closes; });
    view->GetEntity().Find("Backdrop")->GetComponent<ClickableObject>()->OnClickAction();
    EXPECT_EQ(closes, 0);
}

TEST_F(BaseViewTest, AShownViewMovesAboveItsSiblingsAndHidingKeepsTheOrder) {
    BaseView* first = Make(true);
    BaseView* second = Make(true);
    first->SetActive(true);
    EXPECT_EQ(first->GetEntity().SiblingIndex(), 1);
    second->SetActive(false);
    EXPECT_EQ(second->GetEntity().SiblingIndex(), 0);
    EXPECT_EQ(first->GetEntity().Name(), "View");  // "(Clone)" is dropped on the first frame
}

}  // namespace
