// The obstacles and special pieces as a player meets them: each kind on a small board, broken by the groups and
// bonus pieces that break it and counted by its goal; the rules that differ by kind (colours, layers, once-a-move
// hits, a hit per destroyed neighbour); spreading oil; and overlays and pieces that must leave the grids and the
// level's events cleanly.
#include "PuzzleFixture.h"
#include "engine/render/Camera.h"
#include "game/puzzle/goals/TargetObject.h"
#include "game/puzzle/level/SoundBase.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"
#include "game/puzzle/pieces/obstacles/JellySpreading.h"
#include "game/puzzle/pieces/obstacles/MultiHitTile.h"
#include "game/puzzle/pieces/obstacles/Snail.h"

#include <map>
#include <sstream>

namespace {

using engine::Entity;

// The puzzle with its real top bar (its goal panel and the moves counter's fake goal) and the sound player.
class ObstaclesTest : public PuzzleFixture {
protected:
    void AddToPuzzle() override {
        engine::Runtime& rt = *runtime_;
        Entity* camera = rt.CreateEntity("Camera");
        camera->SetTag("MainCamera");
        camera->SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = 9.6f;
        rt.Instantiate(*engine::Resources::Load<engine::Template>("services/SoundBase"));
        Entity* hud = rt.Instantiate(*engine::Resources::Load<engine::Template>("Puzzle/LevelHud"), nullptr, true);
        level->moves = hud->Find("TopBar/MovesPanel/Moves")->GetComponent<GUICounter>();
        level->score = hud->Find("TopBar/ScorePanel/Score")->GetComponent<GUICounter>();
    }

    // Until the board is still: nothing falls or flies to the goals, no sweep runs, no move waits, and it has
    // stayed so long enough for a closing cooler to go.
    bool PlayOut(float seconds = 20) {
        auto quiet = [&] {
            return !board->AnyPieceFalling() && !level->fallingAnimation && level->pendingBonusFinishes == 0 &&
                   !BonusRocketEffectData::AnyEffectRunning() &&
                   runtime_->FindAllWithTag(TargetObject::kFlyingTag).empty();
        };
        // Not much longer: a board left without a move would be reshuffled.
        if (!StepUntil(quiet, seconds)) return false;
        Step(20);
        return StepUntil(quiet, seconds);
    }

    int GoalLeft() const {
        if (level->targetObjects.empty() || !level->targetObjects.front()) return -1;
        return level->targetObjects.front()->count;
    }

    // The pieces and overlays of a kind (by template name) on the board.
    int OnBoard(const std::string& kind) const {
        int found = 0;
        for (Item* piece : board->AllItems()) found += piece->GetEntity().Name() == kind;
        for (OverlapItem* over : board->overlapItems) found += over && over->GetEntity().Name() == kind;
        return found;
    }

    ::testing::AssertionResult NoErrors() const {
        if (engine::Log::Errors().empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << engine::Log::Errors().front();
    }
};

std::string Level(const std::string& goals, const std::string& board, int moves = 10) {
    std::ostringstream text;
    text << "type: Level\nmoves: " << moves << "\ncolors: 5\ngoals: " << goals << "\nboard: |\n" << board;
    return text.str();
}

struct KindCase {
    const char* what;
    const char* kind;  // the template name, which is also the goal
    int goal;          // asked for
    const char* board;
    std::vector<std::pair<int, int>> taps;  // cells tapped, one move each
    int goalLeft;                           // what the goal still wants at the end
    int staysOnBoard;                       // pieces of the kind left on the board
};

TEST_F(ObstaclesTest, EachKindIsBrokenByWhatBreaksItAndCountedByItsGoal) {
    const KindCase cases[] = {
        {"a wheel rolls off at the bottom", "Wheel", 1, "  W y b\n  r g y\n  r b g\n", {{0, 1}}, 0, 0},
        {"a big wheel rolls off at the bottom",
         "BigWheel",
         1,
         "  G # b y\n  # # y b\n  r r b y\n  r r y b\n",
         {{0, 2}},
         0,
         0},
        {"a ball pops beside any group", "BallItemNoncolor", 1, "  y O g\n  b r r\n  g y b\n", {{1, 1}}, 0, 0},
        {"a headlight breaks beside a group of its colour",
         "ColorHeadlight",
         1,
         "  y Hr g\n  b r r\n  g y b\n",
         {{1, 1}},
         0,
         0},
        {"a headlight of another colour stays", "ColorHeadlight", 1, "  y Hb g\n  b r r\n  g y b\n", {{1, 1}}, 1, 1},
        {"a stone breaks only in a blast", "Stone", 1, "  y S g\n  b D y\n  g y b\n", {{1, 1}}, 0, 0},
        {"a coconut takes a layer a blast, in two moves",
         "Coconut",
         1,
         "  D y g\n  b K2 y\n  g b D\n",
         {{0, 0}, {2, 2}},
         0,
         0},
        {"a cone takes a layer a move from the groups beside it",
         "Cone",
         1,
         "  y g y g p\n  g y g y g\n  r r C2 b b\n  y g y g y\n",
         {{0, 2}, {3, 2}},
         0,
         0},
        {"a crate breaks beside a group of its colour",
         "BoxItemColor",
         1,
         "  y g y\n  r r Xr1\n  g y b\n",
         {{0, 1}},
         0,
         0},
        {"a crate of another colour stays", "BoxItemColor", 1, "  y g y\n  r r Xb1\n  g y b\n", {{0, 1}}, 1, 1},
        {"a marshmallow goes with the group it joins", "Marshmallow", 1, "  y g y\n  r M r\n  g y b\n", {{0, 1}}, 0, 0},
        {"a fuel can goes beside a group", "AddMovesItem", 1, "  y A3 g\n  b r r\n  g y b\n", {{1, 1}}, 0, 0},
        {"a crosswalk sign breaks while it is face up",
         "CrosswalkSign",
         1,
         "  y Z g\n  b r r\n  g y b\n",
         {{1, 1}},
         0,
         0},
        {"a lamp takes a layer from each group beside it",
         "Lamp",
         1,
         "  y g y g p\n  g y g y g\n  r r L2 b b\n  y g y g y\n",
         {{0, 2}, {3, 2}},
         0,
         0},
        {"a speedometer's last layer goes to its own colour",
         "Speedometer",
         1,
         "  y g y g p\n  g y g y g\n  r r Vr2 b b\n  y g y g y\n",
         {{3, 2}, {0, 2}},
         0,
         0},
        {"a speedometer's last layer waits for its colour",
         "Speedometer",
         1,
         "  y g y g p\n  g y g y g\n  r r Vr2 b b\n  y g y g y\n",
         {{0, 2}, {3, 2}},
         1,
         1},
        {"a trailer takes a hit from each destroyed neighbour",
         "Trailer",
         1,
         "  T2 # r\n  #  # r\n  y  g b\n",
         {{2, 0}},
         0,
         0},
        {"a flat tyre takes a hit from each destroyed neighbour",
         "FlatTire",
         1,
         "  r F2 y\n  r r b\n  g y g\n",
         {{0, 0}},
         0,
         0},
        {"a cooler gives a bottle to each neighbour of its colour",
         "Cooler",
         4,
         "  Qr # r y\n  #  # r g\n  r  r r b\n  g  y b g\n",
         {{2, 2}},
         0,
         0},
        {"a mixed cooler gives its first bottles to blasts",
         "MixedCooler",
         4,
         "  U # D y\n  # # g b\n  D g y g\n  b y b y\n",
         {{2, 0}, {0, 2}},
         0,
         0},
        {"a mixed cooler gives a group only the bottle of its colour",
         "MixedCooler",
         4,
         "  U # r r\n  # # p p\n  y g y g\n",
         {{2, 0}, {2, 1}},
         3,
         1},
        {"an aquarium lets a fish out for each neighbour and stays",
         "aquarium",
         2,
         "  r Y2 r\n  r r b\n  g y g\n",
         {{0, 0}},
         0,
         1},
        {"a bubble pops and takes its piece", "Bubble", 1, "  r+U r y\n  g b g\n  y g b\n", {{1, 0}}, 0, 0},
        {"ice cracks with its piece's group", "Ice", 1, "  r+I r y\n  g b g\n  y g b\n", {{1, 0}}, 0, 0},
        {"a chain breaks with its piece's group", "Chain", 1, "  r+N r y\n  g b g\n  y g b\n", {{1, 0}}, 0, 0},
        {"foam goes with its piece", "Foam", 1, "  r+F r y\n  g b g\n  y g b\n", {{1, 0}}, 0, 0},
        {"oil is wiped by a group beside it", "Oil", 1, "  y+J r r\n  g b g\n  y g b\n", {{1, 0}}, 0, 0},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.what);
        StartLevel(Level("{" + std::string(c.kind) + ": " + std::to_string(c.goal) + "}", c.board));
        ASSERT_EQ(GoalLeft(), c.goal);
        for (auto [x, y] : c.taps) {
            Tap(x, y);
            ASSERT_TRUE(PlayOut());
        }
        EXPECT_EQ(GoalLeft(), c.goalLeft);
        EXPECT_EQ(OnBoard(c.kind), c.staysOnBoard);
        EXPECT_TRUE(GridsAgree());
        EXPECT_TRUE(NoErrors());
        TearDown();
        SetUp();
    }
}

TEST_F(ObstaclesTest, TheRefillReachesTheCellsUnderFixedObstaclesAndOverlays) {
    StartLevel(Level("{Stone: 1}", "  _ S _ _\n  _ _ C _\n  _+N _ _ _\n  _ _ _ _\n"));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) EXPECT_NE(At(x, y), nullptr) << x << "," << y;
    EXPECT_TRUE(GridsAgree());
}

TEST_F(ObstaclesTest, AFuelCanGivesItsMovesOnceWhenItReachesTheCounterOrItsGoal) {
    for (const char* goals : {"{red: 9}", "{AddMovesItem: 1}"}) {
        SCOPED_TRACE(goals);
        StartLevel(Level(goals, "  y A4 g\n  b r r\n  g y b\n"));
        Tap(1, 1);
        ASSERT_TRUE(PlayOut());
        // One move spent, four given back when the can arrived.
        EXPECT_EQ(level->moves->GetValue(), 10 - 1 + 4);
        EXPECT_EQ(level->moveCounter, 1 + 4);
        TearDown();
        SetUp();
    }
}

TEST_F(ObstaclesTest, ACrosswalkSignCanBeBrokenOnlyOnEveryOtherMove) {
    // The sign sits above a red pair; a yellow pair far off spends a move without touching it.
    StartLevel(Level("{CrosswalkSign: 1}", "  b Z g p\n  g r r b\n  p g b y\n  g b g y\n"));
    PieceRef sign(At(1, 0));
    Tap(3, 3);  // move 1: the sign turns face down
    ASSERT_TRUE(PlayOut());
    ASSERT_TRUE(sign);
    EXPECT_FALSE(sign->explodable);
    Tap(1, 1);  // move 2: its neighbours go while it is face down; it stays, and turns face up again
    ASSERT_TRUE(PlayOut());
    ASSERT_TRUE(sign);
    EXPECT_TRUE(sign->explodable);
    EXPECT_EQ(GoalLeft(), 1);
}

TEST_F(ObstaclesTest, OilSpreadsAfterAMoveThatWipesNoneOntoOnePlainNeighbourAtItsRestingPlace) {
    StartLevel(Level("{Oil: 1}", "  y+J g b y\n  g y g b\n  b g y g\n  r r b y\n"));
    ASSERT_EQ(GoalLeft(), 1);
    Tap(0, 3);  // far from the oil
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(OnBoard("Oil"), 2);
    EXPECT_EQ(GoalLeft(), 2);  // the goal counts the oil on the board
    for (OverlapItem* over : board->overlapItems) {
        if (!over) continue;
        Item* under = over->ItemUnder();
        ASSERT_NE(under, nullptr);
        EXPECT_FALSE(under->matchable);
        Square* cell = board->GetSquare(under->pos);
        glm::vec2 rest = cell->GetWorldPosition(under);
        EXPECT_NEAR(over->GetEntity().Position().x, rest.x, 1e-3f);
        EXPECT_NEAR(over->GetEntity().Position().y, rest.y, 1e-3f);
    }
    EXPECT_TRUE(GridsAgree());
    EXPECT_TRUE(NoErrors());
}

TEST_F(ObstaclesTest, OilWipedInAMoveDoesNotSpreadAndItsPieceJoinsGroupsAgain) {
    StartLevel(Level("{Oil: 2}", "  y+J r r g\n  g b g b\n  b+J g b g\n  g b g b\n"));
    Item* freed = At(0, 0);
    Tap(1, 0);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(OnBoard("Oil"), 1);
    EXPECT_TRUE(freed->matchable);
    EXPECT_FALSE(freed->nonColoredObstacle);
}

TEST_F(ObstaclesTest, AnOverlayFinishedOutrightLeavesTheGridAndFreesItsPiece) {
    StartLevel(Level("{Chain: 1}", "  r+N g b\n  g D g\n  b g b\n"));
    PieceRef pinned(At(0, 0));
    ASSERT_FALSE(pinned->touchable);
    // A piece a blast cannot destroy has its overlay finished outright instead.
    pinned->explodable = false;
    Tap(1, 1);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(GoalLeft(), 0);
    EXPECT_EQ(OnBoard("Chain"), 0);
    EXPECT_TRUE(GridsAgree());
    ASSERT_TRUE(pinned);
    EXPECT_TRUE(pinned->touchable);
}

TEST_F(ObstaclesTest, AnOverlayHearsTheLevelsMovesOnlyWhileOnTheBoard) {
    StartLevel(Level("{Ice: 1}", "  r+I r y\n  g b g\n  y g b\n"));
    const size_t listening = LevelManager::OnStartMove.Count();
    Tap(1, 0);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(OnBoard("Ice"), 0);
    EXPECT_EQ(LevelManager::OnStartMove.Count(), listening - 1);
}

TEST_F(ObstaclesTest, LayersAndSoundsOutOfRangeAreSkipped) {
    StartLevel(Level("{Lamp: 1}", "  L2 F3 g\n  r r b\n  g y g\n"));
    auto* lamp = dynamic_cast<MultiHitTile*>(At(0, 0));
    auto* tyre = dynamic_cast<Snail*>(At(1, 0));
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(tyre, nullptr);
    lamp->SetHP(5);  // more than its two layers
    tyre->layersSound.resize(1);
    Tap(0, 1);  // both take a hit: the lamp shows no layer for 4, the tyre has no sound for 2
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(lamp->Hp(), 4);
    EXPECT_EQ(tyre->Hp(), 2);
    EXPECT_TRUE(NoErrors());
}

}  // namespace
