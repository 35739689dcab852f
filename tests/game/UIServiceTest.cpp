// The UI service keeps one mediator per class, made on first use; a close of one never shown makes it, hides
// nothing and opens the world's interaction gate. Names written as joined words read as separate words.
#include "engine/scene/Runtime.h"
#include "game/framework/DIBuilder.h"
#include "game/ui/framework/UIService.h"
#include "game/ui/framework/ViewsConfig.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Checks how mediators are made, shown and closed by the UI service, how joined words are split
// and how view lists are indexed. CountingMediator counts its own constructions across instances
// and its shows and hides per instance, which tells a reused mediator from a second one. The two
// service tests share a fixture that injects the service from a container, while the last two need
// neither.
class CountingMediator : public IUIMediator {
public:
    static inline int made = 0;
    int shows = 0, hides = 0;
    CountingMediator() { ++made; }
    engine::Task<> Show(std::any) override {
        ++shows;
        co_return;
    }
    engine::Task<> Hide(std::any) override {
        ++hides;
        co_return;
    }
};

class UIServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        container.BindSingleton<DIBuilder>();
        ui = runtime.CreateEntity("UI")->AddComponent<UIService>();
        container.InjectInto(*ui);
        // The count is static and outlives a test, so it starts again from zero here.
        CountingMediator::made = 0;
    }
    engine::Runtime runtime;
    DiContainer container;
    UIService* ui = nullptr;
};

TEST_F(UIServiceTest, OneMediatorPerClassMadeOnFirstUse) {
    EXPECT_EQ(ui->TryToGetWindow<CountingMediator>(), nullptr);
    EXPECT_FALSE(ui->IsOpen<CountingMediator>());
    EXPECT_EQ(CountingMediator::made, 0);  // looking makes nothing
    auto first = ui->ShowPopup<CountingMediator>();
    auto second = ui->ShowPopup<CountingMediator>();
    // No frame is run between the calls and this check; results are read only once both tasks are
    // done.
    ASSERT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->shows, 2);
    EXPECT_EQ(CountingMediator::made, 1);
    EXPECT_TRUE(ui->IsOpen<CountingMediator>());
}

TEST_F(UIServiceTest, ACloseOfANeverShownScreenMakesItsMediatorAndOpensTheGate) {
    CameraFocus::CanInteract = false;
    ui->TryClosePopup<CountingMediator>();
    // Looking a mediator up makes none, so finding one here means the close made it. Its Hide ran
    // once although Show was not called.
    ASSERT_NE(ui->TryToGetWindow<CountingMediator>(), nullptr);
    EXPECT_EQ(ui->TryToGetWindow<CountingMediator>()->hides, 1);
    EXPECT_TRUE(CameraFocus::CanInteract.Get());
}

TEST(StringExtensionsTest, SplitsJoinedWordsOnlyAtALowerThenUpperLetter) {
    // A run of capitals stays whole: FoodTruckXL is cut before T and before X, but not between X
    // and L.
    struct Case {
        const char* text;
        const char* split;
    } cases[] = {{"RetroBus", "Retro Bus"}, {"FoodTruckXL", "Food Truck XL"}, {"VAN", "VAN"},
                 {"popTop", "pop Top"},     {"Café Bus", "Café Bus"},         {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(StringExtensions::SplitString(c.text), c.split) << c.text;
}

TEST(ViewsConfigTest, AKeyListedTwiceIsAnError) {
    ViewsConfig config;
    config.windowViews = {{"", WindowType::Loading, {"views/A"}}, {"", WindowType::Loading, {"views/B"}}};
    EXPECT_THROW(config.Init(), std::runtime_error);
    // Dropping the second entry leaves views/A. The same config is then initialised again, so a
    // failed Init must not leave behind anything that makes the next one throw.
    config.windowViews.pop_back();
    config.popupViews = {{"", PopupType::Waiting, {"views/W"}}};
    config.Init();
    EXPECT_EQ(config.windowRefsByType.at(WindowType::Loading).path, "views/A");
    EXPECT_EQ(config.popupRefsByType.at(PopupType::Waiting).path, "views/W");
}

}  // namespace
