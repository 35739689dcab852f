// The bonus pieces as a player fires them: what each kind and each pair clears, which partner a tap picks, sweeps
// that fire other bonus pieces, pieces the pool hands out again during a strike, and effects that must end and give
// the board its columns back.
#include "PuzzleFixture.h"

#include "game/puzzle/pieces/ColorComponent.h"
#include "game/puzzle/pieces/bonus/Bomb.h"
#include "game/puzzle/pieces/bonus/BonusRocketEffectData.h"
#include "game/puzzle/pieces/bonus/Lightning.h"
#include "game/puzzle/pieces/bonus/Pinwheel.h"
#include "game/puzzle/pieces/bonus/Rocket.h"

#include <map>
#include <set>
#include <sstream>

namespace {

using Cell = std::pair<int, int>;
using Cells = std::set<Cell>;

// A board of w x h plain pieces in which no two neighbours share a colour (yellow, green and blue only, so that red
// is free for what a test places), with the given codes at the given cells.
std::string Board(int w, int h, int moves, const std::map<Cell, std::string>& codes) {
    const char* letters[] = {"y", "g", "b"};
    std::ostringstream text;
    text << "type: Level\nmoves: " << moves << "\ncolors: 4\nboard: |\n";
    for (int y = 0; y < h; ++y) {
        text << " ";
        for (int x = 0; x < w; ++x) {
            auto it = codes.find({x, y});
            text << " " << (it != codes.end() ? it->second : letters[(x + 2 * y) % 3]);
        }
        text << "\n";
    }
    return text.str();
}

Cells Row(int y, int w) {
    Cells out;
    for (int x = 0; x < w; ++x) out.insert({x, y});
    return out;
}
Cells Column(int x, int h) {
    Cells out;
    for (int y = 0; y < h; ++y) out.insert({x, y});
    return out;
}
// The square from (x0, y0) to (x1, y1), cut to the board.
Cells Square(int x0, int y0, int x1, int y1, int w, int h) {
    Cells out;
    for (int x = std::max(0, x0); x <= std::min(w - 1, x1); ++x)
        for (int y = std::max(0, y0); y <= std::min(h - 1, y1); ++y) out.insert({x, y});
    return out;
}
Cells Union(std::initializer_list<Cells> parts) {
    Cells out;
    for (const Cells& part : parts) out.insert(part.begin(), part.end());
    return out;
}
std::string Describe(const Cells& cells) {
    std::ostringstream out;
    for (const Cell& c : cells) out << "(" << c.first << "," << c.second << ") ";
    return out.str();
}

class BonusTest : public PuzzleFixture {
protected:
    // Every piece on the board now, by its cell.
    void Remember() {
        before_.clear();
        for (int x = 0; x < board->size.x; ++x)
            for (int y = 0; y < board->size.y; ++y)
                if (Item* piece = At(x, y)) before_[{x, y}] = PieceRef(piece);
    }
    // The cells whose remembered piece has left the board.
    Cells Cleared() const {
        Cells out;
        for (const auto& [cell, piece] : before_)
            if (!piece) out.insert(cell);
        return out;
    }
    bool EffectsAlive() const {
        return BonusRocketEffectData::AnyEffectRunning() || runtime_->FindObjectOfType<Lightning>();
    }
    // Steps until every effect has ended and the move that fired it is over; false when that never happens.
    bool PlayOut(float seconds = 15) {
        bool ended = StepUntil(
            [&] { return !EffectsAlive() && level->pendingBonusFinishes == 0 && !level->fallingAnimation; }, seconds);
        Settle();
        return ended;
    }
    void SetRocket(int x, int y, bool horizontal) {
        auto* rocket = dynamic_cast<Rocket*>(At(x, y));
        ASSERT_NE(rocket, nullptr) << "no rocket at " << x << "," << y;
        rocket->SetHorizontal(horizontal);
    }
    void Colour(int x, int y, int color) {
        ASSERT_NE(At(x, y), nullptr);
        At(x, y)->SetColor(color);
    }
    // After play: nothing is left blocked, the board is full again and no error was logged.
    void ExpectBoardGivenBack() {
        for (int x = 0; x < board->size.x; ++x) {
            EXPECT_FALSE(board->IsColumnBlocked(x)) << "column " << x;
            for (int y = 0; y < board->size.y; ++y) EXPECT_NE(At(x, y), nullptr) << "empty " << x << "," << y;
        }
        EXPECT_TRUE(GridsAgree());
        EXPECT_TRUE(engine::Log::Errors().empty()) << engine::Log::Errors().front();
    }

    std::map<Cell, PieceRef> before_;
};

TEST_F(BonusTest, EachKindAloneClearsExactlyItsCells) {
    struct Case {
        const char* name;
        Cell at;
        std::string code;
        int orientation;  // rockets: 1 horizontal, 0 vertical
        Cells expected;
    };
    const Case cases[] = {
        {"horizontal rocket", {2, 2}, "R", 1, Row(2, 5)},
        {"vertical rocket", {2, 2}, "R", 0, Column(2, 5)},
        {"dynamite", {2, 2}, "D", -1, Square(1, 1, 3, 3, 5, 5)},
        {"dynamite in a corner", {0, 0}, "D", -1, Square(0, 0, 1, 1, 5, 5)},
        {"colour bomb", {2, 2}, "Br", -1, {{0, 0}, {4, 1}, {2, 2}, {1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<Cell, std::string> codes{{c.at, c.code}};
        if (c.code == "Br") codes.insert({{{0, 0}, "r"}, {{4, 1}, "r"}, {{1, 4}, "r"}});
        StartLevel(Board(5, 5, 10, codes));
        if (c.orientation >= 0) SetRocket(c.at.first, c.at.second, c.orientation == 1);
        if (c.code == "Br") Colour(c.at.first, c.at.second, 0);
        Remember();
        Tap(c.at.first, c.at.second);
        ASSERT_TRUE(PlayOut());
        EXPECT_EQ(Cleared(), c.expected) << Describe(Cleared());
        // One move spent; the move counter rises once for the tap and once for the firing.
        EXPECT_EQ(level->moves->GetValue(), 9);
        EXPECT_EQ(level->moveCounter, 2);
        ExpectBoardGivenBack();
        TearDown();
        SetUp();
    }
}

TEST_F(BonusTest, EachPairClearsExactlyItsCellsAndEndsItsEffects) {
    struct Case {
        const char* name;
        std::map<Cell, std::string> codes;
        Cell tapped;
        int movesSpent;
        Cells expected;
    };
    const int n = 9;
    const Case cases[] = {
        {"two rockets: three rows and three columns",
         {{{4, 4}, "R"}, {{5, 4}, "R"}},
         {4, 4},
         1,
         Union({Square(0, 3, n - 1, 5, n, n), Square(3, 0, 5, n - 1, n, n)})},
        {"rocket tapped beside dynamite: five rows and five columns",
         {{{4, 4}, "R"}, {{5, 4}, "D"}},
         {4, 4},
         1,
         Union({Square(0, 2, n - 1, 6, n, n), Square(2, 0, 6, n - 1, n, n)})},
        {"dynamite tapped beside a rocket: centred on the dynamite",
         {{{4, 4}, "D"}, {{4, 5}, "R"}},
         {4, 4},
         1,
         Union({Square(0, 2, n - 1, 6, n, n), Square(2, 0, 6, n - 1, n, n)})},
        {"two dynamites: nine by nine around the tapped one",
         {{{1, 1}, "D"}, {{2, 1}, "D"}},
         {1, 1},
         1,
         Square(0, 0, 5, 5, n, n)},
        {"two colour bombs: the whole board",
         {{{4, 4}, "Br"}, {{4, 3}, "Br"}},
         {4, 4},
         1,
         Square(0, 0, n - 1, n - 1, n, n)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(Board(n, n, 10, c.codes));
        Remember();
        Tap(c.tapped.first, c.tapped.second);
        ASSERT_TRUE(PlayOut());
        EXPECT_EQ(Cleared(), c.expected) << Describe(Cleared());
        EXPECT_EQ(level->moves->GetValue(), 10 - c.movesSpent);
        EXPECT_FALSE(EffectsAlive());
        ExpectBoardGivenBack();
        TearDown();
        SetUp();
    }
}

TEST_F(BonusTest, TheHeldColumnsStayStillWhileTheRocketAndDynamiteSweep) {
    StartLevel(Board(9, 9, 10, {{{4, 4}, "R"}, {{5, 4}, "D"}}));
    Tap(4, 4);
    // Once the pair has met and its effect runs, the seven columns around it neither fall nor refill.
    ASSERT_TRUE(StepUntil([&] { return runtime_->FindObjectOfType<BonusRocketEffectData>() != nullptr; }, 2));
    Step(6);
    for (int x = 1; x <= 7; ++x) {
        EXPECT_TRUE(board->IsColumnBlocked(x)) << "column " << x;
        EXPECT_EQ(At(x, 4), nullptr) << "column " << x << " refilled during the sweep";
    }
    EXPECT_FALSE(board->IsColumnBlocked(0));
    ASSERT_TRUE(PlayOut());
    ExpectBoardGivenBack();
}

// The partner a tap picks, seen by which neighbour the tap takes out of play (the pair is made untouchable).
TEST_F(BonusTest, APairTakesTheHighestRankedNeighbourAndTheLastWalkedOfARank) {
    struct Case {
        const char* name;
        std::map<Cell, std::string> codes;
        Cell partner;
    };
    const Case cases[] = {
        {"a colour bomb beats a dynamite", {{{2, 2}, "R"}, {{1, 2}, "D"}, {{2, 3}, "Br"}}, {2, 3}},
        {"of two rockets the right-hand one", {{{2, 2}, "D"}, {{1, 2}, "R"}, {{3, 2}, "R"}}, {3, 2}},
        {"below beats above, right and left",
         {{{2, 2}, "R"}, {{1, 2}, "R"}, {{3, 2}, "R"}, {{2, 1}, "R"}, {{2, 3}, "R"}},
         {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel(Board(5, 5, 10, c.codes));
        std::map<Cell, Item*> neighbours;
        for (const auto& [cell, code] : c.codes)
            if (cell != Cell{2, 2}) neighbours[cell] = At(cell.first, cell.second);
        Tap(2, 2);
        for (const auto& [cell, piece] : neighbours)
            EXPECT_EQ(piece->touchable, cell != c.partner) << cell.first << "," << cell.second;
        ASSERT_TRUE(PlayOut());
        TearDown();
        SetUp();
    }
}

TEST_F(BonusTest, AFiredNeighbourIsNoPartner) {
    StartLevel(Board(5, 5, 10, {{{2, 2}, "R"}, {{3, 2}, "D"}}));
    SetRocket(2, 2, false);
    At(3, 2)->bonus->activated = true;  // it fired and still lies there (under an overlay's hold, say)
    Remember();
    Tap(2, 2);
    ASSERT_TRUE(PlayOut());
    // The rocket fired alone, down its column; the dynamite beside it was left as it was.
    Cells cleared = Cleared(), column = Column(2, 5);
    EXPECT_EQ(cleared.count({3, 2}), 0u);
    EXPECT_TRUE(std::includes(cleared.begin(), cleared.end(), column.begin(), column.end())) << Describe(cleared);
}

TEST_F(BonusTest, ARocketTappedBesideAColourBombCostsTwoMovesAndTheBombOne) {
    for (Cell tapped : {Cell{2, 2}, Cell{3, 2}}) {
        StartLevel(Board(5, 5, 10, {{{2, 2}, "R"}, {{3, 2}, "Br"}}));
        Colour(3, 2, 0);
        Tap(tapped.first, tapped.second);
        ASSERT_TRUE(PlayOut());
        EXPECT_EQ(level->moves->GetValue(), (tapped == Cell{2, 2}) ? 8 : 9);
        ExpectBoardGivenBack();
        TearDown();
        SetUp();
    }
}

TEST_F(BonusTest, ARocketThatASweepCrossesFiresAcrossIt) {
    StartLevel(Board(6, 6, 10, {{{1, 2}, "R"}, {{4, 2}, "R"}}));
    SetRocket(1, 2, true);
    SetRocket(4, 2, true);  // lies along the sweep; the sweep turns it upright
    Remember();
    Tap(1, 2);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(Cleared(), Union({Row(2, 6), Column(4, 6)})) << Describe(Cleared());
    ExpectBoardGivenBack();
}

// The colour bomb with a rocket: each red piece turns into a rocket, and the rockets fire one after the other (the
// move fires what the bomb's own firing has not reached yet). A converted rocket fired before its turn is passed
// over, and the firing still ends.
TEST_F(BonusTest, AColourBombWithARocketTurnsItsColourIntoRocketsAndFiresThem) {
    // The reds lie in the bottom row, which no fall reaches; one rocket sweeps the row and the other its column, so
    // that what they clear is exact.
    StartLevel(Board(6, 6, 10, {{{2, 2}, "Br"}, {{3, 2}, "R"}, {{0, 5}, "r"}, {{5, 5}, "r"}}));
    Colour(2, 2, 0);
    Remember();
    Tap(2, 2);
    ASSERT_TRUE(StepUntil([&] { return level->destroyingBonusesList.size() == 2; }, 3));
    std::vector<PieceRef> made = level->destroyingBonusesList;
    for (const PieceRef& piece : made) {
        auto* rocket = dynamic_cast<Rocket*>(piece.Get());
        ASSERT_NE(rocket, nullptr);
        EXPECT_FALSE(rocket->activated);
        rocket->SetHorizontal(rocket->pos.x == 0);
    }
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(Cleared(), Union({Row(5, 6), Column(5, 6), {{2, 2}, {3, 2}}})) << Describe(Cleared());
    EXPECT_EQ(level->moves->GetValue(), 9);
    ExpectBoardGivenBack();
}

// A strike waits between its bolt and its hit. A piece destroyed in that moment whose object the pool hands out
// again elsewhere must not take the hit meant for the old piece.
TEST_F(BonusTest, AStrikePassesOverAPieceThePoolHandedOutAgain) {
    StartLevel(Board(5, 5, 10, {{{2, 2}, "Br"}, {{3, 4}, "r"}}));
    Colour(2, 2, 0);
    Item* target = At(3, 4);
    engine::Entity* object = &target->GetEntity();
    Tap(2, 2);
    ASSERT_TRUE(StepUntil([&] { return runtime_->FindObjectOfType<Lightning>() != nullptr; }, 3));
    // The bolt is on its way: the target goes, and its object comes back as a blue piece on a cell already passed.
    target->DestroyItemFinish(0, true, "", true);
    ObjectPooler* pool = ObjectPooler::Instance;
    std::vector<engine::Entity*> others;
    engine::Entity* taken = nullptr;
    // The copies before it are held out for a moment, so that the board takes the target's own object.
    while ((taken = pool->GetPooledObject("Item")) != object) {
        ASSERT_NE(taken, nullptr);
        others.push_back(taken);
    }
    object->SetActive(false);
    Item* reused = board->CreateItem("Item", 0, {0, 0});
    for (engine::Entity* other : others) other->SetActive(false);
    ASSERT_EQ(&reused->GetEntity(), object);
    reused->SetColor(3);
    PieceRef again(reused);
    ASSERT_TRUE(PlayOut());
    EXPECT_TRUE(again) << "the reused piece took the old piece's hit";
    ExpectBoardGivenBack();
}

// A rocket fired under an overlay that outlasts the hits still leaves the board: left there fired, it could never
// fire again and would keep the board from ever being judged without moves.
TEST_F(BonusTest, ARocketFiredUnderAnOverlayStillLeavesTheBoard) {
    Write("Blocks/TestCover.yaml", R"(name: TestCover
PoolBehaviour: {poolName: Overlays, amountToPool: 1}
SortingGroup: {sortingOrder: 120}
OverlapItem: {itemType: Ice}
)");
    StartLevel(Board(5, 5, 10, {{{0, 2}, "R"}, {{3, 2}, "R"}}));
    SetRocket(0, 2, true);
    PieceRef covered(At(3, 2));
    ASSERT_NE(board->CreateOverlapItem(At(3, 2), "TestCover", 2), nullptr);
    Tap(0, 2);
    ASSERT_TRUE(PlayOut());
    EXPECT_FALSE(covered) << "the fired rocket stayed on the board";
    for (Item* piece : board->AllItems()) EXPECT_FALSE(piece->bonus && piece->bonus->activated);
}

// The dynamite pair blasts a moment after both pieces have gone back to the pool. A dynamite the pool hands out
// meanwhile (here on the far side of the board) must neither move the blast nor be marked as fired.
TEST_F(BonusTest, TheDynamitePairBlastsWhereItBeganWhateverThePoolDoesMeanwhile) {
    StartLevel(Board(9, 9, 10, {{{1, 1}, "D"}, {{2, 1}, "D"}}));
    engine::Entity* first = &At(1, 1)->GetEntity();
    Remember();
    Tap(1, 1);
    ASSERT_TRUE(StepUntil([&] { return runtime_->FindObjectOfType<DoubleBombEffect>() != nullptr; }, 2));
    Item* again = board->CreateItem("Dynamite", 7 + 7 * 9, {7, 7});
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(&again->GetEntity(), first) << "the pool did not reuse the tapped dynamite";
    PieceRef reused(again);
    ASSERT_TRUE(PlayOut());
    EXPECT_EQ(Cleared(), Union({Square(0, 0, 5, 5, 9, 9), {{7, 7}}})) << Describe(Cleared());
    ASSERT_TRUE(reused);
    EXPECT_FALSE(again->bonus->activated);
}

}  // namespace
