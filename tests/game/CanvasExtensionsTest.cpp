// The puzzle's small UI functions: a scaled element's world rectangle, and taps on pieces counting as over the UI
// while no UI dispatcher works.
#include "game/puzzle/level/CanvasExtensions.h"

#include "engine/scene/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasExtensions, WorldRectOfAScaledElement) {
    engine::Runtime runtime;
    engine::Entity* parent = runtime.CreateEntity("Parent");
    parent->SetLocalScale({2, 3, 1});
    engine::Entity* element = runtime.CreateEntity("Element", parent);
    auto* rect = element->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 40});
    rect->SetPivot({0, 0});
    element->SetLocalPosition({10, 20, 0});
    WorldRect world = CanvasExtensions::GetWorldRect(*rect);
    EXPECT_FLOAT_EQ(world.position.x, 20);
    EXPECT_FLOAT_EQ(world.position.y, 60);
    EXPECT_FLOAT_EQ(world.size.x, 200);
    EXPECT_FLOAT_EQ(world.size.y, 120);
}

TEST(CanvasExtensions, WithoutAWorkingDispatcherThePointerIsOverTheUi) {
    engine::Runtime runtime;
    EXPECT_TRUE(CanvasExtensions::IsPointerOverUIObject());
    auto* events = runtime.CreateEntity("EventSystem")->AddComponent<engine::EventSystem>();
    EXPECT_FALSE(CanvasExtensions::IsPointerOverUIObject());
    events->SetEnabled(false);
    EXPECT_TRUE(CanvasExtensions::IsPointerOverUIObject());
}

}  // namespace
