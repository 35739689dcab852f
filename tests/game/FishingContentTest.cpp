// The shipped fishing event as the game will find it: the dial's prize zones nest and the widest reaches past the
// needle's widest swing, so every stop lands a crate of the event; each crate has a template with a prize crate on
// it, reward sets that are none of them empty and that its labels can show, the states its set-up and button play
// and the hooks its animations call; the lake's screen opens the world's gate as it opens; and five tickets cost 100
// crystals.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/economy/FishingCrate.h"
#include "game/economy/FishingGame.h"
#include "game/economy/events/EventData.h"
#include "game/ui/framework/CounterWidgets.h"
#include "game/ui/popups/FishingScreen.h"
#include "game/ui/popups/FishingStore.h"
#include "game/world/CameraFocus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

namespace {

class FishingContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterGameTypes(); }
    void SetUp() override {
        engine::Resources::Mount(TILVARO_PACKED_CONTENT);
        runtime.emplace();
    }
    void TearDown() override {
        runtime.reset();
        engine::Resources::UnmountAll();
    }
    template <typename T>
    T* Make(const std::string& path) {
        auto* pref = engine::Resources::Load<engine::Template>(path);
        EXPECT_TRUE(pref) << path;
        engine::Entity* made = pref ? runtime->Instantiate(*pref, nullptr) : nullptr;
        return made ? made->GetComponentInChildren<T>(true) : nullptr;
    }
    std::optional<engine::Runtime> runtime;
};

TEST_F(FishingContentTest, EveryStopOfTheNeedleLandsACrateOfTheEvent) {
    auto* event = engine::Resources::Load<FishingEventData>("Events/Fishing");
    ASSERT_TRUE(event);
    MetronomeUI* dial = Make<MetronomeUI>("views/FishingEventScreen");
    ASSERT_TRUE(dial);
    ASSERT_FALSE(dial->prizes.empty());

    // Nested: no two zones share a width, so a stop is never decided by list order.
    std::set<float> widths;
    for (const MetronomeUI::Prize& zone : dial->prizes) {
        EXPECT_TRUE(widths.insert(zone.stoppedAngle).second) << zone.stoppedAngle;
        EXPECT_GE(zone.fishingCrateNumber, 0);
        EXPECT_LT(zone.fishingCrateNumber, static_cast<int>(event->Crates.size()));
    }
    // The widest holds the whole swing with a frame's overshoot at the slowest frame the game runs.
    const float widest = *widths.rbegin();
    EXPECT_GE(widest, dial->targetAngle + dial->speed * 0.1f);
    for (float angle = -widest; angle <= widest; angle += 0.5f)
        EXPECT_TRUE(dial->GetLandedSegmentPrize(angle)) << angle;
    // The narrowest is the best catch: the crate of the centre is the last, the richest.
    EXPECT_EQ(dial->GetLandedSegmentPrize(0)->fishingCrateNumber, static_cast<int>(event->Crates.size()) - 1);
}

TEST_F(FishingContentTest, EachCrateHasAPrizeTemplateAndRewardSetsItCanShow) {
    auto* event = engine::Resources::Load<FishingEventData>("Events/Fishing");
    ASSERT_TRUE(event);
    ASSERT_FALSE(event->Crates.empty());
    for (size_t i = 0; i < event->Crates.size(); ++i) {
        const Crate& crate = event->Crates[i];
        ASSERT_TRUE(crate.CratePrefab) << "crate " << i;
        engine::Entity* made = runtime->Instantiate(*crate.CratePrefab, nullptr);
        auto* prize = made->GetComponentInChildren<FishingCrate>(true);
        ASSERT_TRUE(prize) << "crate " << i;
        auto* animator = made->GetComponentInChildren<engine::Animator>(true);
        ASSERT_TRUE(animator && animator->Controller());
        for (const char* state : {FishingCrate::kCatchState, FishingCrate::kIdleState, FishingCrate::kOpeningState,
                                  FishingCrate::kCollectState})
            EXPECT_GE(animator->Controller()->layers.at(0).IndexOf(state), 0) << state;
        ASSERT_FALSE(crate.PossibleRewards.empty()) << "crate " << i;
        size_t slots = 0;
        prize->OnClaim.Add(&slots, [&slots](RewardType, int) { ++slots; });
        for (const CrateRewards& set : crate.PossibleRewards) EXPECT_FALSE(set.eventRewards.empty()) << "crate " << i;
        // A drawn set raises one claim a reward and fills a label for each.
        prize->UpdatePrizeImage(crate, nullptr);
        EXPECT_EQ(slots, crate.PossibleRewards[prize->RewardNumber()].eventRewards.size());
        std::vector<engine::Text*> labels;
        for (engine::Text* text : made->GetComponentsInChildren<engine::Text>(true))
            if (text->GetEntity().Name() == "Count") labels.push_back(text);
        for (const CrateRewards& set : crate.PossibleRewards) EXPECT_LE(set.eventRewards.size(), labels.size());
    }
}

// The operations a state of the controller calls.
std::vector<std::string> Calls(const engine::AnimatorController& controller, const std::string& name) {
    std::vector<std::string> calls;
    for (const engine::AnimatorLayer& layer : controller.layers)
        for (const engine::AnimatorState& state : layer.states)
            if (state.name == name)
                for (const engine::AnimationEvent& event : state.Clip().events) calls.push_back(event.operation);
    return calls;
}

bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Without these hooks the player is stuck: the lake's screen opens the world's gate at the end of its opening, and
// a prize crate lets itself be collected once opened and flies the camera home once collected.
TEST_F(FishingContentTest, TheAnimationsCallTheHooksTheScreenAndCratesWaitFor) {
    auto* screen = Make<FishingEventScreenView>("views/FishingEventScreen");
    ASSERT_TRUE(screen && screen->MainAnimator() && screen->MainAnimator()->Controller());
    const engine::AnimatorController& open = *screen->MainAnimator()->Controller();
    std::string opened;
    for (const engine::AnimatorTransition& transition : open.layers.at(0).transitions)
        if (transition.trigger == "Open") opened = transition.to;
    EXPECT_TRUE(Has(Calls(open, opened), "OnUIShow")) << opened;

    auto* event = engine::Resources::Load<FishingEventData>("Events/Fishing");
    ASSERT_TRUE(event);
    for (const Crate& crate : event->Crates) {
        ASSERT_TRUE(crate.CratePrefab);
        engine::Entity* made = runtime->Instantiate(*crate.CratePrefab, nullptr);
        auto* animator = made->GetComponentInChildren<engine::Animator>(true);
        ASSERT_TRUE(animator && animator->Controller());
        EXPECT_TRUE(Has(Calls(*animator->Controller(), FishingCrate::kOpeningState), "FlagAsOpened"));
        EXPECT_TRUE(Has(Calls(*animator->Controller(), FishingCrate::kCollectState), "HasCollected"));
    }
}

TEST_F(FishingContentTest, APrizeCrateAnnouncesEachRewardOpensOnceAndGoesWhenCollected) {
    auto* pref = engine::Resources::Load<engine::Template>("Fishing/Chest");
    ASSERT_TRUE(pref);
    engine::Entity* made = runtime->Instantiate(*pref, nullptr);
    auto* prize = made->GetComponent<FishingCrate>();
    auto* animator = made->GetComponent<engine::Animator>();
    ASSERT_TRUE(prize && animator);
    Crate crate;
    crate.PossibleRewards.push_back({{{RewardType::Crystals, 5}, {RewardType::Crystals, 5}}});
    std::vector<std::pair<RewardType, int>> claims;
    prize->OnClaim.Add(&claims, [&claims](RewardType type, int count) { claims.emplace_back(type, count); });
    prize->Setup(FishingCrate::FishingCollectionType::ShownAsPrize, nullptr, crate);
    EXPECT_EQ(claims, (std::vector<std::pair<RewardType, int>>{{RewardType::Crystals, 5}, {RewardType::Crystals, 5}}));
    int fives = 0;
    for (engine::Text* text : made->GetComponentsInChildren<engine::Text>(false)) fives += text->GetText() == "x5";
    EXPECT_EQ(fives, 2);

    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += 1 / 30.0) runtime->Frame(1 / 30.0);
    };
    run(0.1);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(FishingCrate::kIdleState));
    // Seen from elsewhere (the water, on the way), it takes no press; at the claim spot it does.
    CameraViewState water, claim;
    water.state = CameraViewState::State::FishingLoot;
    claim.state = CameraViewState::State::FishingClaim;
    CameraFocus::viewState = &water;
    prize->ClaimPressed();
    run(0.1);
    EXPECT_FALSE(prize->IsAnimating());
    CameraFocus::viewState = &claim;
    // A second press while it opens does nothing; the opening's end lets the next press collect.
    prize->ClaimPressed();
    run(0.3);
    prize->ClaimPressed();
    EXPECT_TRUE(prize->IsAnimating());
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(FishingCrate::kOpeningState));
    EXPECT_GT(animator->GetCurrentStateInfo(0).normalizedTime, 0.2f);
    run(1.2);
    EXPECT_TRUE(prize->HasOpened());
    EXPECT_FALSE(prize->IsAnimating());
    engine::Ref<engine::Entity> alive(made);
    prize->ClaimPressed();
    run(0.2);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(FishingCrate::kCollectState));
    run(1.2);
    EXPECT_FALSE(alive);
    CameraFocus::viewState = nullptr;
}

TEST(FishingCrateLabelTest, LabelsReadAsTheCratesShowThem) {
    struct Case {
        RewardType type;
        int count;
        const char* label;
    };
    for (Case c : {Case{RewardType::InfinityLive, 5400, "90m"}, Case{RewardType::InfinityRocket, 90, "1h 30m"},
                   Case{RewardType::InfinityColorBomb, 60, "1h 0m"}, Case{RewardType::InfinityDynamite, 45, "45m"},
                   Case{RewardType::Crystals, 5, "x5"}, Case{RewardType::Coins, 150, "x150"}})
        EXPECT_EQ(FishingCrate::RewardLabel(c.type, c.count), c.label);
}

TEST_F(FishingContentTest, FiveTicketsCostAHundredCrystals) {
    FishingStorePopupWindow* store = Make<FishingStorePopupWindow>("views/FishingStore");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->TicketCost(), 100);
    std::vector<std::string> texts;
    for (engine::Text* text : store->GetEntity().GetComponentsInChildren<engine::Text>(true))
        texts.push_back(text->GetText());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "100"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "x5"), texts.end());
}

}  // namespace
