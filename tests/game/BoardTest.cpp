// The board and the move, played as a player would: groups, taps, falls, refills, and the faults the board must
// not have (stale references, a move that never ends, groups that cannot be tapped).
#include "PuzzleFixture.h"

#include "game/puzzle/pieces/ColorComponent.h"

namespace {

// Three reds in the top-left corner, the rest in colours that make no other group.
const char* kThreeReds = R"(type: Level
moves: 5
colors: 4
board: |
  r r r y
  b g b g
  y b g b
  g y b y
)";

class BoardTest : public PuzzleFixture {};

TEST_F(BoardTest, SetUpFillsEveryCellButHolesAndKeepsTheLevelsColours) {
    StartLevel(R"(type: Level
moves: 5
colors: 4
board: |
  . _ _ .
  _ r _ _
  _ _ _ _
  . _ _ .
)",
               false);
    EXPECT_EQ(At(0, 0), nullptr);
    EXPECT_EQ(At(3, 3), nullptr);
    for (glm::ivec2 p : {glm::ivec2(1, 0), {0, 1}, {2, 2}, {2, 3}}) EXPECT_NE(At(p.x, p.y), nullptr);
    ASSERT_NE(At(1, 1), nullptr);
    EXPECT_EQ(At(1, 1)->Color(), 0);
    EXPECT_TRUE(At(1, 1)->premadeFromEditor);
    EXPECT_TRUE(GridsAgree());
    // The random fill leaves no group that would already give a bonus.
    for (const Matches& group : level->matches) EXPECT_LE(group.items.size(), 4u);
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(BoardTest, AGroupIsTouchingPiecesOfOneColour) {
    StartLevel(kThreeReds);
    ASSERT_FALSE(level->matches.empty());
    const Matches& reds = level->matches.front();
    EXPECT_EQ(reds.items.size(), 3u);
    for (Item* piece : reds.items) EXPECT_EQ(piece->Color(), 0);
    // A piece alone is in no group.
    for (const Matches& group : level->matches)
        EXPECT_EQ(std::count(group.items.begin(), group.items.end(), At(3, 0)), 0);
}

TEST_F(BoardTest, TappingAGroupSpendsAMoveDestroysItAndRefills) {
    StartLevel(kThreeReds);
    const int scoreBefore = level->score->GetValue();
    Tap(1, 0);
    EXPECT_EQ(level->moves->GetValue(), 4);
    EXPECT_EQ(level->moveCounter, 1);
    EXPECT_EQ(level->score->GetValue(), scoreBefore + 300);
    EXPECT_TRUE(StepUntil([&] { return level->moveAfterCounter == 1; }, 5));
    Settle();
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_NE(At(x, y), nullptr) << x << "," << y;
    EXPECT_TRUE(GridsAgree());
    EXPECT_FALSE(level->fallingAnimation);
}

TEST_F(BoardTest, TappingALonePieceSpendsNothingAndLeavesNothingWaiting) {
    StartLevel(kThreeReds);
    Tap(3, 0);
    Step(3);
    EXPECT_EQ(level->moves->GetValue(), 5);
    EXPECT_EQ(level->moveCounter, 0);
    // Nothing falls after such a tap, so nothing may keep the end test waiting.
    EXPECT_FALSE(level->fallingAnimation);
}

TEST_F(BoardTest, ARunningMoveAndATapDuringItKeepTheGridsTrue) {
    StartLevel(R"(type: Level
moves: 9
colors: 3
board: |
  _ _ _ _ _ _
  _ _ _ _ _ _
  _ _ _ _ _ _
  _ _ _ _ _ _
  _ _ _ _ _ _
  _ _ _ _ _ _
)");
    for (int round = 0; round < 6; ++round) {
        if (level->matches.empty()) break;
        Item* first = level->matches.front().items.front();
        first->OnTapDown();
        Step(4);  // pieces are falling now; tap again mid-fall
        if (!level->matches.empty()) level->matches.back().items.back()->OnTapDown();
        Step(2);
        EXPECT_TRUE(GridsAgree()) << "round " << round;
    }
    Settle();
    EXPECT_TRUE(GridsAgree());
    EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
}

TEST_F(BoardTest, APieceReferenceGoesVoidWhenThePieceLeavesTheBoard) {
    StartLevel(kThreeReds);
    Item* red = At(0, 0);
    PieceRef ref(red);
    ASSERT_TRUE(ref);
    Tap(0, 0);
    Step(1);
    EXPECT_FALSE(ref);
    // The pool hands the same object out again as another piece: the old reference stays void.
    Settle();
    EXPECT_FALSE(ref);
    EXPECT_NE(At(0, 0), nullptr);
}

}  // namespace
