// The pure rules of the screens around a level: how an infinity booster's time left reads, and which level a win
// past the last numbered level may pick next.
#include "game/ui/screens/LevelWindow.h"
#include "game/ui/screens/PregamePopup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(LevelScreensTest, AnInfinityTimeReadsMinutesAndSecondsBelowAnHourAndWholeMinutesFromThere) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {
        {425, "07:05"}, {3599, "59:59"}, {3599.9f, "59:59"}, {3600, "60m"},  {5400, "90m"},
        {5459, "90m"},  {0, "00:00"},    {0.4f, "00:00"},    {-30, "00:00"}, {-7200, "00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(InfinityBoosterTimeText(c.seconds), c.text) << c.seconds;
}

TEST(LevelScreensTest, AnEndOfContentPickLeavesOutTutorialsAndTheCurrentLevelUntilNothingElseIsLeft) {
    using Levels = std::vector<int>;
    const struct {
        const char* what;
        Levels levels, tutorials;
        int current;
        Levels expected;
    } cases[] = {
        {"the usual case", {1, 2, 3, 4, 5}, {1, 2}, 4, {3, 5}},
        {"a current level that is a tutorial", {1, 2, 3}, {1, 2}, 1, {3}},
        {"only the current level is not a tutorial", {1, 2, 3}, {1, 2}, 3, {3}},
        {"only tutorials", {1, 2}, {1, 2}, 2, {1, 2}},
        {"no levels", {}, {1}, 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Match2GamePopupMediator::EndOfContentCandidates(c.levels, c.tutorials, c.current), c.expected)
            << c.what;
}

}  // namespace
