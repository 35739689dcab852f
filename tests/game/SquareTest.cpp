// Board cells from the shipped cell template: the outline they show at the edge and around holes, where pieces rest,
// and the exit arrows.
#include "game/GameTypes.h"
#include "game/puzzle/board/Square.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Template.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Entity;
using engine::Resources;

namespace {

// A board in miniature: the cells of a text picture ('.' a hole), laid out the way the board lays them out.
class Grid : public SquareGrid {
public:
    Grid(engine::Runtime& runtime, const std::vector<std::string>& rows, bool withArrows = false) {
        size = {static_cast<int>(rows[0].size()), static_cast<int>(rows.size())};
        auto* source = Resources::Load<engine::Template>("Prefabs/Square");
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                Entity* object = runtime.Instantiate(*source, nullptr, true);
                auto* cell = object->GetComponent<Square>();
                cell->grid = this;
                cell->pos = {x, y};
                cell->type = rows[y][x] == '.' ? BlocksTypes::None : BlocksTypes::Square;
                object->SetPosition({x * cell->size.x, -y * cell->size.y, 0});
                cell->AdjustOffset();
                cells.push_back(cell);
            }
        }
        pieces.assign(cells.size(), nullptr);
        if (withArrows) {
            for (int x = 0; x < size.x; ++x) {
                for (int y = size.y - 1; y >= 0; --y) {
                    if (At(x, y)->CanMoveIn()) {
                        At(x, y)->bottom = true;
                        break;
                    }
                }
            }
        }
        runtime.Frame(0.02f);  // cells fit their outline on start
    }
    glm::ivec2 GridSize() const override { return size; }
    Square* SquareAt(int x, int y) const override { return cells[static_cast<size_t>(x + y * size.x)]; }
    const engine::Component* PieceAt(int x, int y) const override {
        return pieces[static_cast<size_t>(x + y * size.x)];
    }
    Square* At(int x, int y) const { return SquareAt(x, y); }

    glm::ivec2 size;
    std::vector<Square*> cells;
    std::vector<const engine::Component*> pieces;
};

bool Shown(const engine::Ref<Entity>& part) { return part && part->ActiveSelf(); }

class SquareTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameTypes();
        Resources::Mount(TILVARO_PACKED_CONTENT);
        engine::Log::ClearErrors();
    }
    void TearDown() override {
        // The objects go before the content they were made from.
        for (Entity* root : std::vector<Entity*>(runtime.Roots())) runtime.DestroyImmediate(root);
        Resources::UnmountAll();
    }
    engine::Runtime runtime;
};

TEST_F(SquareTest, ASingleHoleAndTheBoardEdge) {
    Grid grid(runtime, {"ooo", "o.o", "ooo"});
    Square* hole = grid.At(1, 1);
    EXPECT_FALSE(hole->CanMoveIn());
    EXPECT_TRUE(grid.At(0, 0)->CanMoveIn());
    EXPECT_FALSE(Shown(hole->sprite));
    for (auto* part : {&hole->borderTop, &hole->borderBottom, &hole->borderLeft, &hole->borderRight, &hole->cornerLT,
                       &hole->cornerRB, &hole->cornerLTOut2, &hole->cornerRBOut2}) {
        EXPECT_FALSE(Shown(*part));
    }
    // Beside the hole, no empty diagonal: the side borders toward it stay hidden.
    EXPECT_FALSE(Shown(grid.At(0, 1)->borderRight));
    EXPECT_FALSE(Shown(grid.At(2, 1)->borderLeft));
    // Above and below it: an edge toward it, with the notches where the neighbours' edges meet.
    Square* above = grid.At(1, 0);
    Square* below = grid.At(1, 2);
    EXPECT_TRUE(Shown(above->borderBottom));
    EXPECT_TRUE(Shown(above->cornerLBOut2) && Shown(above->cornerRBOut2));
    EXPECT_FALSE(Shown(above->cornerLTOut2));
    EXPECT_TRUE(Shown(below->borderTop));
    EXPECT_TRUE(Shown(below->cornerLTOut2) && Shown(below->cornerRTOut2));
    // The outer ring is framed like a cell next to holes: the top-left cell has its top and left edges and corner.
    Square* corner = grid.At(0, 0);
    EXPECT_TRUE(Shown(corner->borderTop) && Shown(corner->borderLeft) && Shown(corner->cornerLT));
    EXPECT_FALSE(Shown(corner->borderRight) || Shown(corner->borderBottom) || Shown(corner->cornerRB));
    // The bottom edge of the upper cell runs along the cell's width, right under its tile.
    glm::vec2 tile = above->GetWorldPosition();
    glm::vec3 edge = above->borderBottom->Position();
    EXPECT_NEAR(edge.x, tile.x, 1e-4);
    EXPECT_NEAR(edge.y, tile.y - 0.5f - above->borderHeight / 2, 1e-4);
    EXPECT_NEAR(Square::GetDimensionInPx(above->borderBottom.Get()).x, 1.f, 1e-4);
}

TEST_F(SquareTest, RestPointsOfOneAndFourCellPieces) {
    Grid grid(runtime, {"oo", "oo"});
    // Rows are 1.33 apart and each lower row is drawn 0.33 closer: pieces sit on a square pitch.
    EXPECT_NEAR(grid.At(0, 0)->GetWorldPosition().y - grid.At(0, 1)->GetWorldPosition().y, 1.f, 1e-5);
    EXPECT_NEAR(grid.At(0, 1)->sprite->Position().y, grid.At(0, 1)->pivotY, 1e-5);
    engine::Component* big = grid.At(0, 0);  // any component stands for a 2 x 2 piece entered in four cells
    engine::Component* small = grid.At(1, 1);
    grid.pieces = {big, big, big, big};
    glm::vec2 mean = (grid.At(0, 0)->GetWorldPosition() + grid.At(1, 1)->GetWorldPosition()) * 0.5f;
    glm::vec2 rest = grid.At(1, 1)->GetWorldPosition(big);
    EXPECT_NEAR(rest.x, mean.x, 1e-5);
    EXPECT_NEAR(rest.y, mean.y, 1e-5);
    grid.pieces = {nullptr, nullptr, nullptr, small};
    EXPECT_EQ(grid.At(1, 1)->GetWorldPosition(small), grid.At(1, 1)->GetWorldPosition());
}

TEST_F(SquareTest, ExitArrowsUnderTheLowestCellOfEachColumn) {
    Grid grid(runtime, {"oo", "o.", "o."}, true);
    int arrows = 0;
    for (Square* cell : grid.cells) {
        Entity* arrow = cell->GetEntity().Find("Arrow");
        EXPECT_EQ(arrow != nullptr, cell->bottom) << cell->pos.x << "," << cell->pos.y;
        arrows += arrow != nullptr;
    }
    EXPECT_EQ(arrows, 2);
    EXPECT_TRUE(grid.At(1, 0)->bottom);
    EXPECT_TRUE(engine::Log::Errors().empty());
}

}  // namespace
