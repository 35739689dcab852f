#pragma once
// One cell of the board grid: the tile under a piece, the point a piece rests on, and the pieces of the board's
// outline drawn around the playable area at this position. The board makes one per grid position from the cell
// template when a level loads and owns it; the cell owns its outline objects and its exit arrow. A cell holds no
// piece and takes no damage: it decides whether anything may rest in it, where a piece on it is drawn, and how the
// outline looks here. The outline depends only on holes and the board's edge, so it is fitted once, on start.
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/level/Level.h"

#include <glm/vec2.hpp>

#include <optional>

class Square;

// What a cell asks of its board: the grid's size, the cell at a position, and the piece entered at a position
// (index x + y * width, row 0 at the top). The board implements it and hands it to each cell it makes.
class SquareGrid {
public:
    virtual ~SquareGrid() = default;
    virtual glm::ivec2 GridSize() const = 0;
    virtual Square* SquareAt(int x, int y) const = 0;
    // The piece entered at that cell (a multi-cell piece is entered in every cell it covers), or null.
    virtual const engine::Component* PieceAt(int x, int y) const = 0;
};

class Square : public engine::Component {
    TILVARO_TYPE(Square, engine::Component)

public:
    // Grid identity, set by the board.
    glm::ivec2 pos{0, 0};
    BlocksTypes type = BlocksTypes::Square;
    bool bottom = false;       // the lowest playable cell of its column, on a level with pieces that leave there
    glm::vec2 size{1, 1.33f};  // the cell pitch, read by the board to lay the grid out
    SquareGrid* grid = nullptr;

    // Each lower row's pieces are drawn offsetBase closer to the row above than the pitch.
    float offsetBase = 0.33f;
    float pivotY = 0;

    engine::Ref<engine::Entity> sprite;
    engine::Ref<engine::Entity> borderTop, borderLeft, borderRight, borderBottom;
    engine::Ref<engine::Entity> cornerLT, cornerRT, cornerLB, cornerRB;
    engine::Ref<engine::Entity> cornerLTOut, cornerRTOut, cornerLBOut, cornerRBOut;
    engine::Ref<engine::Entity> cornerLTOut2, cornerRTOut2, cornerLBOut2, cornerRBOut2;
    engine::Ref<engine::Entity> target;

    // Outline geometry in world units. When the template leaves targetSize at zero it is derived on start from
    // `target` (SetBordersEditor), after the board has placed the cell.
    float borderHeight = 40;
    glm::vec2 offsetToItem{1, 1};
    float offsetCorner = 0;
    glm::vec2 targetSize{0, 0};
    glm::vec2 targetSizeWithOffset{0, 0};
    glm::vec2 BorderToTargetSize{0, 0};
    glm::vec2 OutTopLREmptyPos{0, 0}, OutTopLREmptySize{0, 0};
    glm::vec2 OutTopLREmptyPos2{0, 0}, OutTopLREmptySize2{0, 0};
    glm::vec2 OutTopToLeftPos{0, 0}, OutTopToLeftSize{0, 0};
    glm::vec2 OutTopToRightPos{0, 0}, OutTopToRightSize{0, 0};
    glm::vec2 OutLeftToTopPos{0, 0}, OutLeftToTopSize{0, 0};
    glm::vec2 OutLeftToBottomPos{0, 0}, OutLeftToBottomSize{0, 0};
    glm::vec2 cornerLTSize{0, 0}, cornerRTSize{0, 0}, cornerLBSize{0, 0}, cornerRBSize{0, 0};
    glm::vec2 borderTopSize{0, 0}, borderLeftSize{0, 0}, borderRightSize{0, 0}, borderBottomSize{0, 0};
    glm::vec2 cornerLTOutSize{0, 0}, cornerRTOutSize{0, 0}, cornerLBOutSize{0, 0}, cornerRBOutSize{0, 0};

    void Start() override;

    bool CanMoveIn() const { return type != BlocksTypes::None; }
    // The cell's x and pivotY: where a piece of one cell rests.
    glm::vec2 GetWorldPosition() const;
    // Where `piece` rests: the mean over every cell it is entered in, or this cell's point when it covers one cell.
    glm::vec2 GetWorldPosition(const engine::Component* piece) const;

    // A neighbour is empty outside the board, without a cell, or when it is a hole.
    bool IsLeftEmpty() const { return IsEmptyAt(-1, 0); }
    bool IsRightEmpty() const { return IsEmptyAt(1, 0); }
    bool IsUpEmpty() const { return IsEmptyAt(0, -1); }
    bool IsDownEmpty() const { return IsEmptyAt(0, 1); }
    bool IsLeftTopEmpty() const { return IsEmptyAt(-1, -1); }
    bool IsRightTopEmpty() const { return IsEmptyAt(1, -1); }
    bool IsLeftDownEmpty() const { return IsEmptyAt(-1, 1); }
    bool IsRightDownEmpty() const { return IsEmptyAt(1, 1); }

    void SetBorders();
    void CreateArrow();
    // Derives the stored outline geometry from `target` and lays the outline pieces out around it.
    void SetBordersEditor();
    // pivotY by the board's rule.
    void AdjustOffset();

    // Resizes a border to (width, height), borderHeight for a missing one, then moves it to (x, y); a missing
    // coordinate keeps the current one.
    void TestUnif(engine::Entity* border, std::optional<float> x, std::optional<float> y, std::optional<float> width,
                  std::optional<float> height);
    void SetOutLeftToTopPos();
    void SetOutLeftToBottomPos();
    void SetOutRightToTopPos();
    void SetOutRightToBottomPos();
    void SetOutTopToLeftPos();
    void SetOutTopToRightPos();
    void SetOutBottomToLeftPos();
    void SetOutBottomToRightPos();
    void TestTopBorderToLeftPos();
    void TestTopBorderToRightPos();
    void TestBottomBorderToLeftPos();
    void TestBottomBorderToRightPos();
    void TestLeftBorderToTopPos();
    void TestLeftBorderToBottomPos();
    void TestRightBorderToTopPos();
    void TestRightBorderToBottomPos();
    static void SpriteRendererToSize(engine::Entity* object, float width, float height);
    // The world size of an object's sprite: world scale times the picture's size over its pixels per unit.
    static glm::vec2 GetDimensionInPx(const engine::Entity* object);

private:
    bool IsEmptyAt(int dx, int dy) const;
    glm::vec2 TargetPosition() const;
    // left, bottom, right, top of target's drawn rectangle.
    glm::vec4 TargetBounds() const;
};
