// The season pass's rules on a bare progress: XP unlocks one level at a time on both tracks, nothing past the last
// level, the pass opens only locked paid levels already reached, claims are final, the bar of a finished season is
// full; and what the medallion's dot, a row's label and the popup's countdown make of them.
#include "game/economy/EventReward.h"
#include "game/economy/VIPLevel.h"
#include "game/economy/VIPMedallion.h"
#include "game/economy/VIPPass.h"
#include "game/ui/popups/VIPPopup.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vippass::State;
// The progress keeps its states as plain ints, so the enum values are cast once here and the
// tables below read as rows of letters, one letter per level.
constexpr int L = static_cast<int>(State::Locked);
constexpr int U = static_cast<int>(State::Unlocked);
constexpr int C = static_cast<int>(State::Claimed);

// Builds a record with the free track before the paid one. The track lengths are not checked here,
// which lets the refit test hand in arrays of unequal or zero length.
VIPProgressData Progress(int level, int xp, std::vector<int> free, std::vector<int> paid, bool pass = false) {
    VIPProgressData p;
    p.currentLevel = level;
    p.currentXP = xp;
    p.vip = pass;
    p.freeStates = std::move(free);
    p.vipStates = std::move(paid);
    return p;
}

// The threshold for the next level is the entry at the current level's index. In the first case
// level 0 needs 1 and gets 2, which leaves 1; level 1 also needs just 1, yet the record stops at
// level 1. In the second case level 2 needs 3, so 2 XP are only stored.
TEST(VIPPassTest, XPUnlocksOneLevelOnBothTracksAndKeepsTheSurplus) {
    const std::vector<int> xp{1, 1, 3};
    struct Case {
        const char* what;
        VIPProgressData before;
        int amount;
        bool levelUp;
        VIPProgressData after;
    };
    const Case cases[] = {
        {"the first threshold: both tracks unlock, the surplus waits even when it would reach the next",
         Progress(0, 0, {L, L, L}, {L, L, L}), 2, true, Progress(1, 1, {U, L, L}, {U, L, L})},
        {"short of the threshold: only XP", Progress(2, 0, {C, U, L}, {L, L, L}), 2, false,
         Progress(2, 2, {C, U, L}, {L, L, L})},
        {"a level claimed elsewhere stays claimed", Progress(1, 0, {U, C, L}, {L, C, L}), 1, true,
         Progress(2, 0, {U, C, L}, {L, C, L})},
        {"past the last level nothing changes, not even XP", Progress(3, 0, {C, C, C}, {U, U, U}), 5, false,
         Progress(3, 0, {C, C, C}, {U, U, U})},
    };
    // AddXP changes the record in place, so each case works on a copy and checks both the returned
    // flag and the whole record.
    for (const Case& c : cases) {
        VIPProgressData p = c.before;
        EXPECT_EQ(vippass::AddXP(p, xp, c.amount), c.levelUp) << c.what;
        EXPECT_EQ(p, c.after) << c.what;
    }
}

TEST(VIPPassTest, ThePassOpensLockedPaidLevelsReachedAndNeverTakesBackAClaim) {
    // Level 3 means that indexes 0 to 2 are reached and index 3 is not. The grant therefore opens
    // paid levels 1 and 2, leaves the claim at 0 as it was and keeps 3 locked.
    VIPProgressData p = Progress(3, 0, {C, C, U, L}, {C, L, L, L});
    vippass::GrantPass(p);
    EXPECT_TRUE(p.vip);
    EXPECT_EQ(p.vipStates, (std::vector<int>{C, U, U, L}));
    // Granted again (the popup's completion and the purchase's grant both call it): nothing more changes.
    vippass::Claim(p, true, 1);
    // The claim just before has turned index 1 from unlocked to claimed, so this grant meets a
    // reached paid level that it must not open a second time.
    vippass::GrantPass(p);
    EXPECT_EQ(p.vipStates, (std::vector<int>{C, C, U, L}));
    EXPECT_EQ(p.freeStates, (std::vector<int>{C, C, U, L}));
}

TEST(VIPPassTest, ArraysThatDoNotFitTheTracksAreRebuiltLockedKeepingTheRest) {
    // Only the free track has the wrong length for three levels, but the refit locks both tracks
    // again. Level 4, the 2 XP and the pass survive, even though the level is now higher than the
    // track is long.
    VIPProgressData p = Progress(4, 2, {U, C}, {U, U, U}, true);
    EXPECT_FALSE(vippass::Fits(p, 3, 3));
    EXPECT_FALSE(vippass::Fits(Progress(0, 0, {}, {}), 0, 0)) << "empty arrays never fit";
    vippass::Refit(p, 3, 3);
    EXPECT_TRUE(vippass::Fits(p, 3, 3));
    EXPECT_EQ(p, Progress(4, 2, {L, L, L}, {L, L, L}, true));
    vippass::Claim(p, false, 7);
    EXPECT_EQ(p.freeStates, (std::vector<int>{L, L, L})) << "a claim outside the track changes nothing";
}

TEST(VIPPassTest, TheBarShowsTheNextThresholdAndIsFullOnceEveryLevelIsReached) {
    const std::vector<int> xp{1, 4, 6};
    // At level 1 the bar measures against xp[1], so 3 of 4 gives 0.75.
    const vippass::Bar part = vippass::BarOf(Progress(1, 3, {U, L, L}, {U, L, L}), xp);
    EXPECT_EQ(part.xp, 3);
    EXPECT_EQ(part.needed, 4);
    EXPECT_FLOAT_EQ(part.fraction, 0.75f);
    // Level 3 has no threshold of its own in a list of three, so the last one, 6, stands in for
    // both numbers although the stored XP is 0.
    const vippass::Bar full = vippass::BarOf(Progress(3, 0, {U, U, U}, {U, U, U}), xp);
    EXPECT_EQ(full.xp, 6);
    EXPECT_EQ(full.needed, 6);
    EXPECT_FLOAT_EQ(full.fraction, 1);
}

// The life reward counts seconds and is divided by 60, so 5400 gives 90m, while the hammer and
// dynamite counts are already minutes and are shown unchanged.
TEST(VIPPassTest, ARowLabelsItsFirstRewardInMinutesForTimedRewards) {
    const struct {
        RewardType kind;
        int count;
        const char* label;
    } cases[] = {{RewardType::InfinityLive, 5400, "90m"},
                 {RewardType::InfinityHammer, 30, "30m"},
                 {RewardType::InfinityDynamite, 45, "45m"},
                 {RewardType::Coins, 250, "x250"},
                 {RewardType::IncreasedLifeCap, 8, "x8"}};
    for (const auto& c : cases) EXPECT_EQ(VIPLevel::RewardLabel({c.kind, c.count}), c.label);
}

// Only unlocked states count as waiting: locked and claimed ones give no dot, as the last case
// shows. Unlocked paid levels count only when the record has the pass.
TEST(VIPPassTest, TheDotTellsOfAPaidRewardOnlyWithThePass) {
    const struct {
        const char* what;
        VIPProgressData progress;
        bool dot;
    } cases[] = {
        {"with the pass, paid rewards claimed and a free one waiting", Progress(2, 0, {C, U}, {C, C}, true), true},
        {"with the pass, a paid one waiting", Progress(2, 0, {C, C}, {C, U}, true), true},
        {"without the pass a paid one reached does not count", Progress(2, 0, {C, C}, {U, U}), false},
        {"nothing waiting", Progress(2, 0, {C, L}, {C, L}, true), false},
    };
    for (const auto& c : cases) EXPECT_EQ(VIPMedallion::RewardWaiting(c.progress), c.dot) << c.what;
}

// Only the larger units are kept: 53 hours is 2 days and 5 hours but shows 2d. Exactly 24 hours
// already counts as a day and exactly one hour as 1h 0m. A time 303 seconds past shows 5m 3s
// without a sign.
TEST(VIPPassTest, TheCountdownShowsDaysThenHoursThenMinutesAndTheMagnitudeOncePast) {
    using engine::TimeSpan;
    const struct {
        TimeSpan left;
        const char* text;
    } cases[] = {{TimeSpan::FromHours(53), "2d"},
                 {TimeSpan::FromHours(24), "1d"},
                 {TimeSpan::FromHours(1), "1h 0m"},
                 {TimeSpan::FromMinutes(450), "7h 30m"},
                 {TimeSpan::FromSeconds(59 * 60 + 30), "59m 30s"},
                 {TimeSpan::FromSeconds(-303), "5m 3s"}};
    for (const auto& c : cases) EXPECT_EQ(VIPPopupView::CountdownText(c.left), c.text);
}

}  // namespace
