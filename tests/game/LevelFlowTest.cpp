// The level's flow around the move: the end test, the no-move watcher and reshuffle, bonus creation and the
// faults a level must not have (paying twice, a free bonus piece, a level that never ends, a lost level about to be
// won, a sped-up clock left behind).
#include "PuzzleFixture.h"

#include "game/puzzle/goals/TargetObject.h"

#include <algorithm>
#include <vector>

namespace {

class LevelFlowTest : public PuzzleFixture {
protected:
    void AddToPuzzle() override {
        if (withTopBar) AddTopBar();
        LevelManager::OnGamestateChanged.Add(this, [this](GameState s) { states.push_back(s); });
    }
    void TearDown() override {
        LevelManager::OnGamestateChanged.Remove(this);
        PuzzleFixture::TearDown();
    }
    int Seen(GameState s) const { return static_cast<int>(std::count(states.begin(), states.end(), s)); }
    int CountKind(const std::string& name) const {
        int n = 0;
        for (Item* piece : board->AllItems())
            if (piece->GetEntity().Name() == name) ++n;
        return n;
    }

    bool withTopBar = false;
    std::vector<GameState> states;
};

// Two colours in a checkerboard: no group anywhere.
const char* kStuck = R"(type: Level
moves: 5
colors: 2
board: |
  r y r
  y r y
  r y r
)";

TEST_F(LevelFlowTest, AWonLevelIsNeitherReshuffledNorSetBackToPlay) {
    StartLevel(kStuck);
    ASSERT_TRUE(board->NoMatchCondition());
    // The level is won while its board has no move: nothing may reshuffle it or put it back in play.
    level->SetGameState(GameState::Win);
    states.clear();
    Step(static_cast<int>(6 / kFrame));
    EXPECT_EQ(level->GetGameState(), GameState::Win);
    EXPECT_EQ(Seen(GameState::Playing), 0);
    EXPECT_EQ(board->noMatchConditionCount, 0);
}

TEST_F(LevelFlowTest, AReshuffleEndingAfterTheLevelWasDecidedLeavesItDecided) {
    StartLevel(kStuck);
    // About 2.5 s of checks lead to a reshuffle; the level is won while it runs.
    ASSERT_TRUE(StepUntil([&] { return board->noMatchConditionCount == 1; }, 6));
    level->SetGameState(GameState::Win);
    Step(static_cast<int>(1.5f / kFrame));
    EXPECT_EQ(level->GetGameState(), GameState::Win);
}

TEST_F(LevelFlowTest, AStuckBoardIsReshuffledAndThenPlaysOn) {
    StartLevel(kStuck);
    ASSERT_TRUE(StepUntil([&] { return Seen(GameState::Playing) > 0 && !board->NoMatchCondition(); }, 20));
    EXPECT_EQ(level->GetGameState(), GameState::Playing);
    EXPECT_EQ(level->moves->GetValue(), 5);  // a reshuffle spends no move
    EXPECT_TRUE(GridsAgree());
}

TEST_F(LevelFlowTest, ALonePieceWithAStaleBonusNumberMakesNoBonusPiece) {
    StartLevel(R"(type: Level
moves: 5
colors: 3
board: |
  r g y
  g y r
  y r g
)");
    Item* lone = At(1, 1);
    lone->bonusNum = 1;  // left from a group it was in before
    Tap(1, 1);
    Settle();
    EXPECT_EQ(level->moves->GetValue(), 5);
    EXPECT_EQ(CountKind("Rocket"), 0);
}

TEST_F(LevelFlowTest, ASecondTapOnAGroupFlyingTogetherSpendsNoMove) {
    StartLevel(R"(type: Level
moves: 5
colors: 3
board: |
  r r r r r
  g y g y g
  y g y g y
)");
    Tap(0, 0);
    Step(1);  // the group flies onto the tapped piece for 0.1 s
    Tap(3, 0);
    Settle();
    EXPECT_EQ(level->moves->GetValue(), 4);
    EXPECT_EQ(CountKind("Rocket"), 1);
    EXPECT_TRUE(GridsAgree());
}

TEST_F(LevelFlowTest, TwoGroupsSharingAnAnyColourPieceAreBothTappable) {
    StartLevel(R"(type: Level
moves: 5
colors: 4
board: |
  r r g b b
  y g y g y
  g y g y g
)");
    At(2, 0)->anyColor = true;  // a piece that joins any group
    Step(1);
    int threes = 0;
    for (const Matches& group : level->matches)
        if (group.items.size() == 3) ++threes;
    EXPECT_EQ(threes, 2);
    Tap(4, 0);
    EXPECT_EQ(level->moves->GetValue(), 4);
}

TEST_F(LevelFlowTest, TheLastMoveThatCompletesTheGoalsWinsInsteadOfRunningOut) {
    withTopBar = true;
    StartLevel(R"(type: Level
moves: 1
colors: 4
goals: {red: 3}
board: |
  r r r g
  g b y b
  y g b y
  b y g g
)");
    ASSERT_TRUE(StepUntil([&] { return level->targetObjects.size() == 1; }, 1));
    Tap(0, 0);
    // The moves are gone at once; the goal pieces are still flying to their widget.
    EXPECT_EQ(level->moves->GetValue(), 0);
    ASSERT_TRUE(StepUntil([&] { return level->GetGameState() == GameState::Win; }, 10));
    EXPECT_EQ(Seen(GameState::Prefailed), 0);
    EXPECT_EQ(Seen(GameState::PreWin), 1);
}

TEST_F(LevelFlowTest, OutOfMovesWithGoalsLeftFailsOnceTheBoardIsQuiet) {
    withTopBar = true;
    StartLevel(R"(type: Level
moves: 1
colors: 4
goals: {red: 9}
board: |
  r r r g
  g b y b
  y g b y
  b y g g
)");
    Tap(0, 0);
    ASSERT_TRUE(StepUntil([&] { return level->GetGameState() == GameState::Prefailed; }, 10));
    EXPECT_EQ(Seen(GameState::Prefailed), 1);
    EXPECT_FALSE(level->AllTargetsDone(true));
}

TEST_F(LevelFlowTest, TheBonusShowsFastClockEndsWithThePuzzle) {
    StartLevel(R"(type: Level
moves: 8
colors: 3
board: |
  r g y r
  g y r g
  y r g y
)");
    level->SetGameState(GameState::PreWinAnimation);
    level->SkipWin();
    EXPECT_EQ(engine::Time::TimeScale(), 100);
    // The player leaves in the middle of the show: the clock must not stay fast in the lobby.
    runtime_->DestroyImmediate(&level->GetEntity());
    EXPECT_EQ(engine::Time::TimeScale(), 1);
    Step(10);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(LevelFlowTest, OverlappingSqueezesReturnAPieceToItsOwnSize) {
    StartLevel(kStuck);
    Item* piece = At(0, 0);
    const glm::vec3 own = piece->GetEntity().LocalScale();
    piece->SqueezeAnimation({}, {}, 0.3f);
    Step(4);  // half-way down, a second squeeze starts from the shrunk size
    piece->SqueezeAnimation({}, {}, 0.3f);
    Step(static_cast<int>(1.5f / kFrame));
    const glm::vec3 now = piece->GetEntity().LocalScale();
    EXPECT_NEAR(now.x, own.x, 1e-4);
    EXPECT_NEAR(now.y, own.y, 1e-4);
}

}  // namespace
