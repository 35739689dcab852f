// Goals and stars: how a level's goals become goal groups, the level's top bar counting the pieces a move collects
// (copies flying to their widgets, counts below zero, the completion sound once, goals counted from the board, the
// fake goal), and the score bar placing its marks and lighting one star per threshold.
#include "PuzzleFixture.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/puzzle/goals/GoalSpace.h"
#include "game/puzzle/goals/Progressbar.h"
#include "game/puzzle/goals/StarAnimation.h"
#include "game/puzzle/goals/TargetContainer.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/SoundBase.h"

#include <algorithm>

using engine::Entity;
using engine::Sprite;

namespace {

// A goal kind of four pictures: a and c close groups, b and d ride along with every group.
struct GroupCase {
    const char* what;
    std::vector<int> counts;
    bool countFromField;
    std::vector<std::vector<std::string>> groups;  // each group's pictures by name
    std::vector<int> groupCounts;
};

TEST(GoalGroupsTest, GroupsFollowTheKindsPicturesAndCarrySkippedOnes) {
    Sprite a{"a"}, b{"b"}, c{"c"}, d{"d"};
    TargetScriptable kind;
    kind.targetSprites = {{&a, nullptr, true, 0}, {&b, nullptr, false, 0}, {&c, &d, true, 0}, {&d, nullptr, false, 0}};
    const GroupCase cases[] = {
        {"both closing pictures asked for", {4, 0, 6, 0}, false, {{"a", "b", "d"}, {"c", "b", "d"}}, {4, 6}},
        {"a skipped picture's followers carry into the next group", {0, 2, 6, 0}, false, {{"b", "c", "b", "d"}}, {6}},
        {"pictures after the last closing one are dropped", {4, 0, 0, 1}, false, {{"a", "b", "d"}}, {4}},
        {"counted from the board, every closing picture makes a group",
         {0, 0, 0, 0},
         true,
         {{"a", "b", "d"}, {"b", "c", "b", "d"}},
         {0, 0}},
    };
    for (const GroupCase& test : cases) {
        SCOPED_TRACE(test.what);
        kind.countFromField = test.countFromField;
        CountArray count;
        std::copy(test.counts.begin(), test.counts.end(), count.values.begin());
        std::vector<TargetSprite> groups;
        TargetSprite::Append(kind, count, groups);
        ASSERT_EQ(groups.size(), test.groups.size());
        for (size_t i = 0; i < groups.size(); ++i) {
            std::vector<std::string> names;
            for (const Sprite* s : groups[i].sprites) names.push_back(s->name);
            EXPECT_EQ(names, test.groups[i]);
            EXPECT_EQ(groups[i].spritesDisplay.size(), groups[i].sprites.size());
            EXPECT_EQ(groups[i].count, test.groupCounts[i]);
            EXPECT_EQ(groups[i].countFromField, test.countFromField);
        }
    }
    // The display picture of a closing entry travels with its group.
    kind.countFromField = false;
    CountArray onlyC;
    onlyC.values[2] = 3;
    std::vector<TargetSprite> groups;
    TargetSprite::Append(kind, onlyC, groups);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].spritesDisplay[0], &d);
}

// The puzzle with its real top bar (Puzzle/LevelHud), a camera that shows the board and the game's sound player.
class GoalsTest : public PuzzleFixture {
protected:
    void AddToPuzzle() override {
        hud = AddTopBar();
        if (barWidth > 0) {
            hud->Find("TopBar/ScoreBar")->GetComponent<engine::RectTransform>()->SetSizeDelta({barWidth, 46});
        }
        engine::AudioDevice::TakeStarted();
        // The goal kind records are shared and may be changed for one run.
        if (colorsFromBoard) engine::Resources::Load<TargetScriptable>("Targets/Colors")->countFromField = true;
    }
    TargetContainer* Panel() const { return hud->Find("TopBar/GoalPanel")->GetComponent<TargetContainer>(); }
    TargetObject* Widget(size_t i) const {
        TargetContainer* panel = Panel();
        return i < panel->targetObjects.size() ? panel->targetObjects[i].Get() : nullptr;
    }
    int Flying() const { return static_cast<int>(runtime_->FindAllWithTag(TargetObject::kFlyingTag).size()); }
    int Started(const std::string& sound) {
        for (const std::string& name : engine::AudioDevice::TakeStarted()) journal.push_back(name);
        return static_cast<int>(std::count(journal.begin(), journal.end(), sound));
    }
    const Sprite* Picture(const char* name) { return engine::Resources::Load<Sprite>(name); }

    Entity* hud = nullptr;
    float barWidth = 0;
    bool colorsFromBoard = false;
    std::vector<std::string> journal;
};

TEST_F(GoalsTest, AMoveCollectsEveryMatchingPieceAndTheGoalCompletesOnce) {
    StartLevel(R"(type: Level
moves: 5
colors: 4
goals: {red: 1, Item: 40}
board: |
  r r r g
  g b y b
  y g b y
  b y g g
)");
    ASSERT_TRUE(StepUntil([&] { return Panel()->targetObjects.size() == 2; }, 1));
    TargetObject* red = Widget(0);
    TargetObject* any = Widget(1);
    ASSERT_EQ(level->targetObjects.size(), 2u);
    EXPECT_EQ(red->Count(), 1);
    EXPECT_EQ(red->imageDisplay->sprite, Picture("pieces/piece_red"));
    EXPECT_EQ(any->imageDisplay->sprite, Picture("level/goal_any_piece"));
    EXPECT_EQ(red->countUI->GetText(), "1");
    EXPECT_FALSE(red->check->ActiveSelf());
    // The widgets sit in the top bar, which is where the copies fly.
    glm::vec3 target = BoardPointOf(red->GetEntity());
    EXPECT_GT(target.y, 7.f);

    Tap(0, 0);
    // Each of the three reds flies to the red goal and to the any-piece goal; nothing counts before it arrives.
    ASSERT_TRUE(StepUntil([&] { return Flying() == 6; }, 0.5f));
    EXPECT_EQ(red->Count(), 1);
    ASSERT_TRUE(StepUntil([&] { return Flying() == 0; }, 2));
    EXPECT_EQ(red->Count(), -2);
    EXPECT_TRUE(red->IsDone());
    EXPECT_FALSE(red->countUI->GetEntity().ActiveSelf());
    EXPECT_TRUE(red->check->ActiveSelf());
    EXPECT_EQ(any->Count(), 37);
    EXPECT_FALSE(any->IsDone());
    EXPECT_EQ(Started(TargetObject::kCompleteSound), 1);
    EXPECT_EQ(hud->Find("TopBar/MovesPanel/Moves")->GetComponent<engine::Text>()->GetText(), "4");
    EXPECT_EQ(hud->Find("TopBar/ScorePanel/Score")->GetComponent<engine::Text>()->GetText(), "300");
    // One goal is left, so play goes on; a later refresh does not sound the met goal again.
    Settle();
    red->UpdateTarget(true);
    EXPECT_EQ(Started(TargetObject::kCompleteSound), 1);
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors()[0];
}

TEST_F(GoalsTest, AFakeGoalKeepsCollectingPastZeroWhereARealOneStops) {
    StartLevel(R"(type: Level
moves: 5
colors: 4
goals: {red: 1}
board: |
  g b y b
  y g b y
)");
    const Sprite* red = Picture("pieces/piece_red");
    for (bool fake : {false, true}) {
        SCOPED_TRACE(fake ? "fake goal" : "real goal");
        Entity* object = runtime_->Instantiate(*engine::Resources::Load<engine::Template>("Puzzle/GoalWidget"));
        auto* widget = object->GetComponent<TargetObject>();
        widget->isFakeTarget = fake;
        TargetSprite group;
        group.sprites = {red};
        group.spritesDisplay = {nullptr};
        group.count = 1;
        widget->SetTargetBind(group);
        widget->SetDisplayImage(red, nullptr);
        for (int i = 0; i < 3; ++i) {
            LevelManager::DestroySpriteEvent(red, {0, 0}, nullptr, {});
            ASSERT_TRUE(StepUntil([&] { return Flying() == 0; }, 2));
        }
        EXPECT_EQ(widget->Count(), fake ? -2 : 0);
        EXPECT_TRUE(widget->IsDone());
        // Whoever reads a fake goal's group sees one that still wants many pieces.
        EXPECT_EQ(widget->TargetBind().count, fake ? TargetObject::kFakeCount : 1);
        runtime_->Destroy(object);
        Step();
    }
}

TEST_F(GoalsTest, AGoalCountedFromTheBoardShowsWhatTheBoardHolds) {
    // Colour goals counted from the board, so that every colour gets a widget and each shows its pieces left.
    colorsFromBoard = true;
    StartLevel(R"(type: Level
moves: 5
colors: 4
goals: {red: 9}
board: |
  r r g b
  g b y g
  y g b y
  b y g b
)");
    ASSERT_TRUE(StepUntil([&] { return Panel()->targetObjects.size() == 6; }, 1));
    auto reds = [&] {
        int n = 0;
        for (Item* piece : board->AllItems()) n += piece->Color() == 0;
        return n;
    };
    TargetObject* red = Widget(0);
    TargetObject* orange = Widget(5);
    EXPECT_EQ(red->Count(), 2);
    EXPECT_FALSE(red->IsDone());
    // A colour the board lacks is met from the start, without a check mark after binding.
    EXPECT_EQ(orange->Count(), 0);
    EXPECT_TRUE(orange->IsDone());
    EXPECT_FALSE(orange->check->ActiveSelf());

    Tap(0, 0);
    ASSERT_TRUE(StepUntil([&] { return Flying() > 0; }, 0.5f));
    // Each arrival recounts the board, where the refill may already have brought new reds.
    ASSERT_TRUE(StepUntil([&] { return Flying() == 0; }, 2));
    EXPECT_EQ(red->Count(), reds());
    // Later changes show at the next recount; the goal is open again while reds remain.
    Settle();
    level->UpdateTargets();
    EXPECT_EQ(red->Count(), reds());
    EXPECT_EQ(red->IsDone(), reds() == 0);
}

TEST_F(GoalsTest, TheScoreBarPlacesItsMarksAndLightsOneStarPerThreshold) {
    barWidth = 300;
    StartLevel(R"(type: Level
moves: 5
colors: 4
stars: [100, 200, 300]
goals: {red: 1}
board: |
  g b y b
  y g b y
)");
    Entity* bar = hud->Find("TopBar/ScoreBar");
    auto* progress = bar->GetComponent<Progressbar>();
    ASSERT_EQ(progress->stars.size(), 3u);
    auto mark = [&](int i) { return progress->stars[static_cast<size_t>(i)].Get(); };
    EXPECT_NEAR(mark(0)->GetEntity().LocalPosition().x, -50, 1e-3);
    EXPECT_NEAR(mark(1)->GetEntity().LocalPosition().x, 50, 1e-3);
    EXPECT_NEAR(mark(2)->GetEntity().LocalPosition().x, 286, 1e-3);  // the top bar's place
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(mark(i)->isShown());
    auto animations = [&] { return runtime_->FindObjectsOfType<StarAnimation>(); };

    // A score past two thresholds at once starts both stars in the same frame, from the last tapped piece.
    level->lastTouchPosition = {1.5f, -2, 0};
    level->score->SetValue(250);
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::Slider>()->Value(), 250);
    ASSERT_EQ(animations().size(), 2u);
    for (StarAnimation* star : animations()) {
        EXPECT_EQ(glm::vec2(star->GetEntity().Position()), glm::vec2(1.5f, -2));
    }
    // The first star lands exactly on its mark when its move clip ends, and the mark lights.
    StarAnimation* first = animations()[0];
    auto* player = first->GetComponent<engine::TimelinePlayer>();
    glm::vec3 to = BoardPointOf(mark(0)->GetEntity());
    EXPECT_EQ(first->targetPos, glm::vec2(to));
    ASSERT_TRUE(StepUntil([&] { return player->Time() >= Progressbar::kLightAt; }, 2));
    EXPECT_NEAR(first->GetEntity().Position().x, to.x, 1e-4);
    EXPECT_NEAR(first->GetEntity().Position().y, to.y, 1e-4);
    ASSERT_TRUE(StepUntil([&] { return mark(0)->isShown() && mark(1)->isShown(); }, 1));
    EXPECT_FALSE(mark(2)->isShown());
    EXPECT_EQ(Started("star_1"), 1);
    EXPECT_EQ(Started("star_2"), 1);
    ASSERT_TRUE(StepUntil([&] { return animations().empty(); }, 3));

    // Each star flies once: the last threshold brings the third, more score brings none.
    level->score->SetValue(300);
    EXPECT_EQ(animations().size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return mark(2)->isShown() && animations().empty(); }, 3));
    level->score->SetValue(900);
    EXPECT_TRUE(animations().empty());
    EXPECT_FLOAT_EQ(bar->GetComponent<engine::Slider>()->NormalizedValue(), 1);
    EXPECT_EQ(Started("star_3"), 1);
}

}  // namespace
