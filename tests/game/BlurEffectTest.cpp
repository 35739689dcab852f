// The blur eases by a smooth step, ends exactly on its target, and a new transition replaces a running one.
#include "engine/EngineTypes.h"
#include "engine/scene/Runtime.h"
#include "game/ui/framework/BlurEffect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/Template.h"

namespace {

// Builds one entity holding an image and the blur that drives it, then steps time by hand.
class BlurEffectTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::RegisterEngineTypes();
        engine::TypeRegistry::Add(BlurEffect::StaticType());
    }
    void SetUp() override {
        engine::Json tree = {{"name", "Backdrop"},
                             {"components",
                              {{{"type", "RectTransform"}},
                               {{"type", "Image"}},
                               {{"type", "BlurEffect"}, {"fields", {{"image", "."}}}}}}};
        source = std::make_unique<engine::Template>("views/Backdrop", tree);
        engine::Entity* made = runtime.Instantiate(*source);
        blur = made->GetComponent<BlurEffect>();
        image = made->GetComponent<engine::Image>();
        Frames(1);
    }
    void Frames(int n) {
        // Each frame is 0.05 s, so a 0.5 s transition takes ten of them.
        for (int i = 0; i < n; ++i) runtime.Frame(0.05);
    }
    // Declared before the runtime, so the template is destroyed after the entities made from it.
    std::unique_ptr<engine::Template> source;
    engine::Runtime runtime;
    BlurEffect* blur = nullptr;
    engine::Image* image = nullptr;
};

TEST_F(BlurEffectTest, OpeningEasesToTheStartValueAndClosingBackToNone) {
    EXPECT_EQ(image->material.shader, engine::Material2D::Shader::Blur);
    blur->AnimateOpenBlur(0.5f);
    EXPECT_FLOAT_EQ(blur->BlurValue(), 0);
    Frames(5);  // halfway: the smooth step is at half
    // Five frames are 0.25 s of 0.5 s, so t = 0.5 and 3t² - 2t³ = 0.5, giving 1.23. One frame less
    // would give about 0.87, well outside the tolerance.
    EXPECT_NEAR(blur->BlurValue(), 2.46f / 2, 0.05f);
    Frames(6);
    EXPECT_FLOAT_EQ(blur->BlurValue(), 2.46f);
    blur->AnimateCloseBlur(0);
    Frames(1);
    EXPECT_FLOAT_EQ(blur->BlurValue(), 0);
}

TEST_F(BlurEffectTest, ANewTransitionStopsTheRunningOneAndAnInstantValueLeavesItAlone) {
    blur->AnimBlur(4, 1);
    Frames(4);
    // Replaces the first transition 0.2 s into its second. Six frames cover the new 0.2 s; a
    // surviving first one would still be pulling towards 4.
    blur->AnimBlur(1, 0.2f);
    Frames(6);
    EXPECT_FLOAT_EQ(blur->BlurValue(), 1);
    blur->AnimBlur(3, 1);
    // The instant 10 does not cancel the transition, which runs its full second within these 25
    // frames and ends on 3.
    blur->SetBlurInstant(10);
    Frames(25);
    EXPECT_FLOAT_EQ(blur->BlurValue(), 3);
}

}  // namespace
