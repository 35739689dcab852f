// The season pass's content: the content build refuses a season whose tracks or thresholds break the pass's rules,
// the shipped season keeps them, and the shipped popup's opening leaves the notes' container at two and a half times
// its template scale however often it runs.
#include "ContentFixture.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "game/economy/VIPController.h"
#include "game/ui/popups/VIPPopup.h"

#include <fmt/format.h>

#include <string>

namespace {

// Builds small season content on disk to see which rule breaks the build reports, then opens and
// closes the shipped popup to check its scaling. WriteSeason writes the thresholds file and both
// tracks, passing each level's text through a callback that may alter it, and Build returns the
// report that Said searches. The popup test stands apart from the fixture and mounts the packed
// content itself.
class VIPContentTest : public ContentFixture {
protected:
    // A season of `levels` levels on each track; `fault` may change one level's text.
    void WriteSeason(const std::string& thresholds, int freeLevels, int paidLevels,
                     const std::function<std::string(bool vip, int n, std::string text)>& fault) {
        Write("Events/Season.yaml", "type: ScriptableVIPSeason\nxpForLevel: [" + thresholds + "]\n");
        for (const bool vip : {false, true}) {
            for (int n = 1; n <= (vip ? paidLevels : freeLevels); ++n) {
                std::string text = fmt::format(
                    "type: ScriptableVIPLevel\nlevelNumber: {}\nvip: {}\nrewards:\n  - {{rewardType: Coins, "
                    "rewardCount: {}}}\n",
                    n, vip ? "true" : "false", 10 * n);
                // The file name comes from n whatever the callback returns, so a fault can make a
                // level's number or track flag disagree with its path.
                Write(fmt::format("Events/Season/{}/Level_{:02}.yaml", vip ? "VIP" : "Free", n), fault(vip, n, text));
            }
        }
    }
    static std::string Thresholds(const std::string& first) {
        std::string text = first;
        // Starting at 1 counts the given first value, so the list has kSeasonLevels entries in
        // all.
        for (int i = 1; i < kSeasonLevels; ++i) text += ", 2";
        return text;
    }
    static bool Said(const content::BuildReport& report, const std::string& part) {
        for (const std::string& error : report.errors)
            if (error.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(VIPContentTest, ASeasonThatBreaksThePassRulesIsRefusedWithTheFileAndTheRule) {
    // An unaltered season must build first; otherwise the errors below might come from the
    // generated text and not from the planted faults.
    WriteSeason(Thresholds("1"), kSeasonLevels, kSeasonLevels, [](bool, int, std::string text) { return text; });
    const content::BuildReport good = Build();
    EXPECT_TRUE(good.ok) << (good.errors.empty() ? "" : good.errors[0]);

    // The second season has one free level fewer. Without clearing, the first season's last free
    // file would remain and the track would still hold 30.
    std::filesystem::remove_all(root_ / "content");
    WriteSeason(Thresholds("2"), kSeasonLevels - 1, kSeasonLevels, [](bool vip, int n, std::string text) {
        // The generated text ends inside its rewards list, so this indented line becomes a second
        // reward.
        if (!vip && n == 3) return text + "  - {rewardType: IncreasedLifeCap, rewardCount: 8}\n";
        // This text has the wrong track flag and no rewards, so one file accounts for two errors.
        if (vip && n == 7) return std::string("type: ScriptableVIPLevel\nlevelNumber: 7\nvip: false\n");
        if (vip && n == 9)
            return std::string(
                "type: ScriptableVIPLevel\nlevelNumber: 8\nvip: true\n"
                "rewards: [{rewardType: Coins, rewardCount: 5}]\n");
        return text;
    });
    const content::BuildReport bad = Build();
    EXPECT_FALSE(bad.ok);
    EXPECT_TRUE(Said(bad, "the Free track holds 29 levels"));
    EXPECT_TRUE(Said(bad, "the first threshold is 2"));
    EXPECT_TRUE(Said(bad, "Free/Level_03: IncreasedLifeCap belongs on the paid track only"));
    EXPECT_TRUE(Said(bad, "VIP/Level_07: vip is false on the VIP track"));
    EXPECT_TRUE(Said(bad, "VIP/Level_07: a level has at least one reward"));
    EXPECT_TRUE(Said(bad, "VIP/Level_09: levelNumber 8"));
    // Said only finds a part of a message, so the exact count is what rules out extra errors: one
    // for the track length, one for the threshold and four from three level files.
    EXPECT_EQ(bad.errors.size(), 6u) << (bad.errors.empty() ? "" : bad.errors[0]);
}

TEST(VIPShippedContentTest, EveryOpeningLeavesTheNotesAtTwoAndAHalfTimesTheirTemplateScale) {
    RegisterGameTypes();
    engine::Resources::Mount(TILVARO_PACKED_CONTENT);
    {
        // The inner block ends the runtime and its entities before the content is unmounted.
        engine::Runtime runtime;
        const engine::Template* view = engine::Resources::Load<engine::Template>("views/VIPPopup");
        ASSERT_TRUE(view);
        engine::Entity* made = runtime.Instantiate(*view);
        auto* popup = made->GetComponent<VIPPopupView>();
        engine::Entity* notes = made->Find("Notes");
        ASSERT_TRUE(popup && notes);
        // Copied before the first opening, as the later calls change the live scale.
        const glm::vec3 authored = notes->LocalScale();
        for (int opening = 0; opening < 3; ++opening) {
            popup->MaximiseWindow();
            popup->MaximiseWindow();  // an animation event met twice in one long frame
            // Scaling the current size instead of the template's would give 2.5 × 2.5 = 6.25 times
            // after the second call.
            EXPECT_FLOAT_EQ(notes->LocalScale().x, authored.x * VIPPopupView::kMaximisedScale);
            EXPECT_FLOAT_EQ(notes->LocalScale().y, authored.y * VIPPopupView::kMaximisedScale);
            popup->OnCloseAnimationFinished();
            EXPECT_FLOAT_EQ(notes->LocalScale().x, authored.x) << "each closing takes it back to its template size";
        }
    }
    engine::Resources::UnmountAll();
}

}  // namespace
