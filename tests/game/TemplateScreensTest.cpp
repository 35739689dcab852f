// Template pieces with rules of their own: the bonus wheel stops with the prize it drew under the pointer, the
// static map's picture per twenty levels, the level backdrop's picture per band of levels, the reflected label's
// field path, and the level progress store's stars keys.
#include "game/GameTypes.h"
#include "game/puzzle/level/Backdrop.h"
#include "game/puzzle/level/GUICounter.h"
#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/SavedMapProgressManager.h"
#include "game/puzzle/level/TemplateScreens.h"
#include "game/puzzle/level/TemplateWidgets.h"

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Text.h"
#include "platform/Platform.h"
#include "platform/preferences/Preferences.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace {

// Covers several unrelated pieces, each with its own small setup. The wheel is spun by real
// frames, the two picture rules are static functions checked against tables, and the label is
// started by hand. The level store works on real preferences in a temporary folder, so only that
// test opens a device and mounts content, and it takes both down again at its end.
class TemplateScreensTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void Run(double seconds) {
        // A step of 1/32 has an exact binary form, so the time adds up without rounding. A part
        // step counts as a whole frame: 0.1 s runs four, or 0.125 s.
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 32) runtime.Frame(1.0 / 32);
    }
    engine::Runtime runtime;
};

TEST_F(TemplateScreensTest, TheWheelStopsWithTheDrawnPrizeUnderThePointer) {
    engine::Entity* wheelObject = runtime.CreateEntity("Wheel");
    auto* wheel = wheelObject->AddComponent<RewardWheel>();
    for (int i = 0; i < 8; ++i) {
        auto* icon = runtime.CreateEntity("Prize", wheelObject)->AddComponent<RewardIcon>();
        // Counts 10 to 80, a different one for each icon.
        icon->count = 10 * (i + 1);
        wheel->icons.emplace_back(icon);
    }
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        // A fixed seed makes the draw repeatable, so a failing seed fails again on the next run.
        engine::Random::Rules().Seed(seed);
        RewardIcon* won = nullptr;
        int calls = 0;
        // The callback writes to locals of this loop pass, so the spin has to finish before the
        // pass ends; the Run below sees to that with 0.1 s to spare.
        wheel->Spin([&](RewardIcon* prize) {
            won = prize;
            ++calls;
        });
        wheel->Spin([&](RewardIcon*) { ++calls; });  // ignored while it turns
        EXPECT_TRUE(wheel->Spinning());
        Run(wheel->spinSeconds + 0.1);
        // Exactly one call shows both that the prize was reported and that the second Spin was
        // dropped.
        ASSERT_EQ(calls, 1);
        ASSERT_NE(won, nullptr);
        // Worked out from the angle the wheel came to rest at, independently of the prize the
        // callback reported.
        int under = wheel->IndexAt(wheelObject->LocalEulerAngles().z);
        // A negative index must stop here, as the cast to size_t below would turn it into a huge
        // one.
        ASSERT_GE(under, 0);
        EXPECT_EQ(wheel->icons[static_cast<size_t>(under)].Get(), won);
    }
}

TEST_F(TemplateScreensTest, StaticMapPicturesChangeEveryTwentyLevels) {
    // The values fit (level - 1) / 20 in whole numbers: 20 gives 0 and 21 gives 1.
    for (auto [level, index] : {std::pair{1, 0}, {20, 0}, {21, 1}, {40, 1}, {41, 2}}) {
        EXPECT_EQ(BackgroundsForStaticMap::PictureIndex(level), index) << "level " << level;
    }
}

TEST_F(TemplateScreensTest, BackdropPicturesFollowTheCampaignInBands) {
    // Three pictures of forty levels each; levels past the last band keep the last picture, and none is -1.
    struct Case {
        // The level, how many pictures there are, how many levels share one, and the expected
        // picture.
        int level, count, each, index;
    };
    // Level 500 would fall in band 12 and is held at 2, the last picture; level 0 is held at the
    // first. Only an empty picture list gives -1.
    for (const Case& c : {Case{1, 3, 40, 0},
                          {40, 3, 40, 0},
                          {41, 3, 40, 1},
                          {80, 3, 40, 1},
                          {81, 3, 40, 2},
                          {120, 3, 40, 2},
                          {500, 3, 40, 2},
                          {0, 3, 40, 0},
                          {7, 1, 40, 0},
                          {7, 0, 40, -1}}) {
        EXPECT_EQ(Backdrop::PictureIndex(c.level, c.count, c.each), c.index) << "level " << c.level;
    }
}

TEST_F(TemplateScreensTest, ReflectedLabelFollowsTheFieldPath) {
    engine::Entity* counterObject = runtime.CreateEntity("Counter");
    auto* counter = counterObject->AddComponent<GUICounter>();
    counter->SetValue(7);
    engine::Entity* labelObject = runtime.CreateEntity("Label");
    auto* text = labelObject->AddComponent<engine::Text>();
    auto* label = labelObject->AddComponent<ValueFromProperty>();
    label->instanceObject = counter;
    label->extraText = "Moves ";
    label->propertyPath = "value";
    // Called directly, so the text is filled without running a frame.
    label->Start();
    EXPECT_EQ(text->GetText(), "Moves -7-");
    // The value is a plain number with no fields inside, so a longer path throws just as an
    // unknown name does.
    label->propertyPath = "value.deeper";
    EXPECT_THROW(label->ReadValue(), std::invalid_argument);
    label->propertyPath = "nothing";
    EXPECT_THROW(label->ReadValue(), std::invalid_argument);
}

TEST_F(TemplateScreensTest, TheLevelStoreResumesItsSearchForTheFirstLevelWithoutStarsAndCanOpenThemAll) {
    std::string folder = (std::filesystem::temp_directory_path() / "tilvaro-levels-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, which is why it gets the string's own
    // buffer; afterwards folder holds the real path.
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    platform::Platform device;
    ASSERT_TRUE(device.Open(folder).Usable());
    engine::Resources::Mount(TILVARO_PACKED_CONTENT);

    SavedMapProgressManager store;
    EXPECT_EQ(SavedMapProgressManager::GetLevelKey(1), "Level.001.StarsCount");
    // Numbers are padded to three digits but never cut, so 1234 stays whole.
    EXPECT_EQ(SavedMapProgressManager::GetScoreKey(1234), "Level.1234.Score");
    store.SaveLevelStarsCount(1, 3, 900);
    EXPECT_EQ(store.GetLastLevel(), 2);
    store.ClearLevelProgress(1);  // the search goes on from where it stopped: level 1 is not looked at again
    store.SaveLevelStarsCount(2, 2);
    EXPECT_EQ(store.GetLastLevel(), 3);
    // Until a level is chosen, the current level is the one the search found; a chosen level, 12
    // below, then takes its place.
    EXPECT_EQ(store.CurrentLevel(), 3);
    store.SetCurrentLevel(12);
    EXPECT_EQ(store.CurrentLevel(), 12);

    store.OpenAllLevels();
    const int count = static_cast<int>(engine::Resources::List<Level>("Levels").size());
    // More than two levels, so that levels 1, 2 and the last one are different cases below.
    ASSERT_GT(count, 2);
    // Level 1 was cleared above, so it counts as unplayed and gets one star.
    EXPECT_EQ(store.LoadLevelStarsCount(1), 1);
    EXPECT_EQ(store.LoadLevelStarsCount(2), 2);  // a level's own stars stay
    EXPECT_EQ(store.LoadLevelStarsCount(count), 1);
    // With stars everywhere the search runs off the end: for 120 levels it answers 121, a level
    // that does not exist.
    EXPECT_EQ(store.GetLastLevel(), count + 1);

    device.Close();
    engine::Resources::UnmountAll();
    // Last, once the device is closed and no longer using the folder.
    std::filesystem::remove_all(folder);
}

}  // namespace
