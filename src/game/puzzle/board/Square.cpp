/*
 * Places a board cell's tile and builds its share of the board's outline from ready-made edge and
 * corner objects. SetBordersEditor measures the target and lays the parts out as if the cell stood
 * alone; SetBorders then looks at the eight neighbours, switches parts on, and moves or resizes
 * the edges to meet those of the neighbours. AdjustOffset sets pivotY, the height the tile and
 * world position rest on, so it has to run before Start. The neighbour tests go through grid, and
 * without one they count as empty.
 */
#include "game/puzzle/board/Square.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneCodecs.h"
#include "engine/scene/Template.h"
#include "game/puzzle/level/LevelEnums.h"

TILVARO_DEFINE_TYPE(Square)
void Square::Describe(engine::TypeBuilder<Square>& t) {
    using S = Square;
    t.Field("size", &S::size)
        .Field("offsetBase", &S::offsetBase)
        .Field("sprite", &S::sprite)
        .Field("borderTop", &S::borderTop)
        .Field("borderLeft", &S::borderLeft)
        .Field("borderRight", &S::borderRight)
        .Field("borderBottom", &S::borderBottom)
        .Field("cornerLT", &S::cornerLT)
        .Field("cornerRT", &S::cornerRT)
        .Field("cornerLB", &S::cornerLB)
        .Field("cornerRB", &S::cornerRB)
        .Field("cornerLTOut", &S::cornerLTOut)
        .Field("cornerRTOut", &S::cornerRTOut)
        .Field("cornerLBOut", &S::cornerLBOut)
        .Field("cornerRBOut", &S::cornerRBOut)
        .Field("cornerLTOut2", &S::cornerLTOut2)
        .Field("cornerRTOut2", &S::cornerRTOut2)
        .Field("cornerLBOut2", &S::cornerLBOut2)
        .Field("cornerRBOut2", &S::cornerRBOut2)
        .Field("target", &S::target)
        .Field("borderHeight", &S::borderHeight)
        .Field("offsetToItem", &S::offsetToItem)
        .Field("offsetCorner", &S::offsetCorner)
        .Field("targetSize", &S::targetSize)
        .Field("targetSizeWithOffset", &S::targetSizeWithOffset)
        .Field("BorderToTargetSize", &S::BorderToTargetSize)
        .Field("OutTopLREmptyPos", &S::OutTopLREmptyPos)
        .Field("OutTopLREmptySize", &S::OutTopLREmptySize)
        .Field("OutTopLREmptyPos2", &S::OutTopLREmptyPos2)
        .Field("OutTopLREmptySize2", &S::OutTopLREmptySize2)
        .Field("OutTopToLeftPos", &S::OutTopToLeftPos)
        .Field("OutTopToLeftSize", &S::OutTopToLeftSize)
        .Field("OutTopToRightPos", &S::OutTopToRightPos)
        .Field("OutTopToRightSize", &S::OutTopToRightSize)
        .Field("OutLeftToTopPos", &S::OutLeftToTopPos)
        .Field("OutLeftToTopSize", &S::OutLeftToTopSize)
        .Field("OutLeftToBottomPos", &S::OutLeftToBottomPos)
        .Field("OutLeftToBottomSize", &S::OutLeftToBottomSize);
}

namespace {

void Show(const engine::Ref<engine::Entity>& object, bool shown) {
    // Parts of the outline may be left unassigned, and those are skipped.
    if (object) object->SetActive(shown);
}

}  // namespace

void Square::Start() {
    // The tile is drawn at the piece's rest point; the outline is measured from it, so it is moved first.
    if (sprite) {
        glm::vec3 at = GetEntity().Position();
        sprite->SetPosition({at.x, pivotY, sprite->Position().z});
    }
    // Sizes stored with the square are trusted as they are; a targetSize of zero means the layout
    // has not been measured yet.
    if (targetSize == glm::vec2(0)) SetBordersEditor();
    SetBorders();
    // Only the tile of an empty cell is hidden. SetBorders still runs for it, since some corners
    // are shown whatever the cell's type.
    if (type == BlocksTypes::None) Show(sprite, false);
    if (bottom) CreateArrow();
}

// The offset grows with the row: an entity at height 2 in row 3 with offsetBase 0.1 gets 2.3. The
// height is taken at the moment of the call, so moving the entity later does not update pivotY.
void Square::AdjustOffset() { pivotY = GetEntity().Position().y + offsetBase * static_cast<float>(pos.y); }

glm::vec2 Square::GetWorldPosition() const { return {GetEntity().Position().x, pivotY}; }

// Gives the middle of a piece that covers several cells by averaging their rest points: cells at x
// 1 and x 2 give 1.5. A piece found in one cell or none yields this square's own point.
glm::vec2 Square::GetWorldPosition(const engine::Component* piece) const {
    if (!grid || !piece) return GetWorldPosition();
    glm::ivec2 gridSize = grid->GridSize();
    glm::vec2 sum{0};
    int cells = 0;
    for (int y = 0; y < gridSize.y; ++y) {
        for (int x = 0; x < gridSize.x; ++x) {
            if (grid->PieceAt(x, y) != piece) continue;
            // The count grows only together with the sum, so a position without a square does not
            // pull the average off.
            if (Square* cell = grid->SquareAt(x, y)) sum += cell->GetWorldPosition(), ++cells;
        }
    }
    return cells > 1 ? sum / static_cast<float>(cells) : GetWorldPosition();
}

// Off the board, no square and a square of type None all count as empty, so the outline closes
// around holes in the board just as it does at its rim.
bool Square::IsEmptyAt(int dx, int dy) const {
    if (!grid) return true;
    int x = pos.x + dx, y = pos.y + dy;
    glm::ivec2 gridSize = grid->GridSize();
    if (x < 0 || y < 0 || x >= gridSize.x || y >= gridSize.y) return true;
    Square* cell = grid->SquareAt(x, y);
    return !cell || cell->type == BlocksTypes::None;
}

// The outline is centred on the target if there is one, otherwise on the cell's rest point.
glm::vec2 Square::TargetPosition() const {
    if (!target) return GetWorldPosition();
    glm::vec3 at = target->Position();
    return {at.x, at.y};
}

// Returns left, bottom, right and top. Without a target the cell's own size is used around its
// rest point.
glm::vec4 Square::TargetBounds() const {
    glm::vec2 center = TargetPosition();
    glm::vec2 half = (target ? GetDimensionInPx(target.Get()) : size) * 0.5f;
    if (auto* renderer = target ? target->GetComponent<engine::SpriteRenderer>() : nullptr;
        renderer && renderer->sprite) {
        // The sprite's pivot may lie off centre.
        glm::vec2 full = half * 2.f;
        // A 2 by 2 sprite at (0, 0) with its pivot at (0.5, 0) gives a low corner of (-1, 0) and a
        // high one of (1, 2).
        glm::vec2 low = center - full * renderer->sprite->pivot;
        return {low.x, low.y, low.x + full.x, low.y + full.y};
    }
    return {center.x - half.x, center.y - half.y, center.x + half.x, center.y + half.y};
}

// Despite the name, the result comes from the sprite's world size and the scale, not from pixels.
// The absolute scale keeps the size of a mirrored object positive. Without a renderer the size is
// zero.
glm::vec2 Square::GetDimensionInPx(const engine::Entity* object) {
    if (!object) return {0, 0};
    glm::vec3 scale = object->LossyScale();
    auto* renderer = object->GetComponent<engine::SpriteRenderer>();
    glm::vec2 size = renderer && renderer->sprite ? renderer->sprite->WorldSize()
                     : renderer                   ? renderer->size
                                                  : glm::vec2(0);
    return {std::abs(scale.x) * size.x, std::abs(scale.y) * size.y};
}

void Square::SpriteRendererToSize(engine::Entity* object, float width, float height) {
    if (!object) return;
    glm::vec2 current = GetDimensionInPx(object);
    // An object with no measurable size is left alone, which also avoids dividing by zero.
    if (current.x <= 0 || current.y <= 0) return;
    glm::vec3 scale = object->LocalScale();
    // The scale is corrected by the ratio of wanted to current size, so a scaled parent does not
    // matter: 2 wide at scale 1 with 3 wanted becomes 1.5. The sign is kept, so mirrored parts
    // stay mirrored.
    object->SetLocalScale({scale.x * width / current.x, scale.y * height / current.y, 1});
}

// Moves and sizes one edge. A missing coordinate keeps its present value, but a missing width or
// height becomes borderHeight, the thickness of the line. Horizontal edges therefore pass only a
// width and vertical ones only a height.
void Square::TestUnif(engine::Entity* border, std::optional<float> x, std::optional<float> y,
                      std::optional<float> width, std::optional<float> height) {
    if (!border) return;
    SpriteRendererToSize(border, width.value_or(borderHeight), height.value_or(borderHeight));
    glm::vec3 at = border->Position();
    border->SetPosition({x.value_or(at.x), y.value_or(at.y), at.z});
}

// The SetOut methods shorten an edge and shift it from the target's centre by tuned offsets: a
// targetSize.y of 1 and an OutLeftToTopSize.y of 0.2 leave a height of 0.8.
void Square::SetOutLeftToTopPos() {
    TestUnif(borderLeft.Get(), {}, TargetPosition().y + OutLeftToTopPos.y, {}, targetSize.y - OutLeftToTopSize.y);
}
void Square::SetOutLeftToBottomPos() {
    TestUnif(borderLeft.Get(), {}, TargetPosition().y + OutLeftToBottomPos.y, {}, targetSize.y - OutLeftToBottomSize.y);
}
// The right edge shares the left edge's offsets, so tuning those changes both sides.
void Square::SetOutRightToTopPos() {
    TestUnif(borderRight.Get(), {}, TargetPosition().y + OutLeftToTopPos.y, {}, targetSize.y - OutLeftToTopSize.y);
}
void Square::SetOutRightToBottomPos() {
    TestUnif(borderRight.Get(), {}, TargetPosition().y + OutLeftToBottomPos.y, {},
             targetSize.y - OutLeftToBottomSize.y);
}
void Square::SetOutTopToRightPos() {
    TestUnif(borderTop.Get(), TargetPosition().x + OutTopToRightPos.x, {}, targetSize.x - OutTopToRightSize.x, {});
}
void Square::SetOutTopToLeftPos() {
    TestUnif(borderTop.Get(), TargetPosition().x + OutTopToLeftPos.x, {}, targetSize.x - OutTopToLeftSize.x, {});
}
// The bottom edge likewise shares the offsets of the top edge.
void Square::SetOutBottomToRightPos() {
    TestUnif(borderBottom.Get(), TargetPosition().x + OutTopToRightPos.x, {}, targetSize.x - OutTopToRightSize.x, {});
}
void Square::SetOutBottomToLeftPos() {
    TestUnif(borderBottom.Get(), TargetPosition().x + OutTopToLeftPos.x, {}, targetSize.x - OutTopToLeftSize.x, {});
}
// Pins the edge's right end to the target's right side and leaves room for a corner on the left.
// For a target from 0 to 1 with offsetCorner 0.2, the width is 0.8 and the centre 0.6, so the edge
// runs from 0.2 to 1.
void Square::TestTopBorderToLeftPos() {
    float width = targetSize.x - offsetCorner;
    TestUnif(borderTop.Get(), TargetBounds().z - width / 2, {}, width, {});
}
// The mirror case: the left end is pinned, and the same numbers give 0 to 0.8.
void Square::TestTopBorderToRightPos() {
    float width = targetSize.x - offsetCorner;
    TestUnif(borderTop.Get(), TargetBounds().x + width / 2, {}, width, {});
}
void Square::TestBottomBorderToLeftPos() {
    float width = targetSize.x - offsetCorner;
    TestUnif(borderBottom.Get(), TargetBounds().z - width / 2, {}, width, {});
}
void Square::TestBottomBorderToRightPos() {
    float width = targetSize.x - offsetCorner;
    TestUnif(borderBottom.Get(), TargetBounds().x + width / 2, {}, width, {});
}
// Lowering the centre by a quarter and adding half to the height leaves the top end in place and
// moves only the bottom end down. With offsetToItem.y 0.2 and a height of 0.8 around 0, the edge
// changes from -0.4 to 0.4 into -0.5 to 0.4.
void Square::TestLeftBorderToTopPos() {
    TestUnif(borderLeft.Get(), {}, TargetPosition().y - 0.25f * offsetToItem.y, {},
             targetSizeWithOffset.y + 0.5f * offsetToItem.y);
}
void Square::TestRightBorderToTopPos() {
    TestUnif(borderRight.Get(), {}, TargetPosition().y - 0.25f * offsetToItem.y, {},
             targetSizeWithOffset.y + 0.5f * offsetToItem.y);
}
// Raises the centre instead, so here the bottom end stays and the top end grows.
void Square::TestLeftBorderToBottomPos() {
    TestUnif(borderLeft.Get(), {}, TargetPosition().y + 0.25f * offsetToItem.y, {},
             targetSizeWithOffset.y + 0.5f * offsetToItem.y);
}
void Square::TestRightBorderToBottomPos() {
    TestUnif(borderRight.Get(), {}, TargetPosition().y + 0.25f * offsetToItem.y, {},
             targetSizeWithOffset.y + offsetToItem.y / 1.8f);
}

// Goes from general to special: edges, outer corners, straight runs, then notches. Every
// adjustment sets absolute values, so where several apply to one edge the last one wins and the
// order of the blocks matters. Apart from the side edges, parts are only switched on here, so they
// have to start hidden.
void Square::SetBorders() {
    const bool L = IsLeftEmpty(), R = IsRightEmpty(), U = IsUpEmpty(), D = IsDownEmpty();
    const bool LT = IsLeftTopEmpty(), RT = IsRightTopEmpty(), LD = IsLeftDownEmpty(), RD = IsRightDownEmpty();
    const glm::vec2 at = TargetPosition();
    if (type != BlocksTypes::None) {
        // With both left diagonals filled the gap beside the cell is one cell high, and the edge
        // is hidden. With just one of them empty the edge is shifted and shortened for that end.
        // With both empty it keeps the size measured earlier, unless a later block changes it.
        if (L) {
            Show(borderLeft, true);
            if (!LT && !LD)
                Show(borderLeft, false);
            else if (LT && !LD)
                SetOutLeftToTopPos();
            else if (LD && !LT)
                SetOutLeftToBottomPos();
        }
        if (R) {
            Show(borderRight, true);
            if (!RT && !RD)
                Show(borderRight, false);
            else if (RT && !RD)
                SetOutRightToTopPos();
            else if (RD && !RT)
                SetOutRightToBottomPos();
        }
        // Top and bottom share their five cases, with the diagonals of their own side.
        auto horizontal = [&](bool side, const engine::Ref<engine::Entity>& border, bool left, bool right,
                              void (Square::*toRight)(), void (Square::*toLeft)()) {
            if (!side) return;
            Show(border, true);
            float width = targetSize.x - OutTopLREmptySize2.x;
            // The two narrow cases come first because the general ones below would also match
            // them. If the diagonal on the right is empty, the one on the left filled and the
            // right neighbour present, the edge takes this width and moves right. When both
            // diagonals are empty, no branch applies and the edge stays as it was.
            if (right && !left && !R)
                TestUnif(border.Get(), at.x + OutTopLREmptyPos2.x, {}, width, {});
            else if (left && !right && !L)
                TestUnif(border.Get(), at.x - OutTopLREmptyPos2.x, {}, width, {});
            else if (!left && !right)
                (this->*toRight)();
            else if (left && !right)
                (this->*toLeft)();
            else if (right && !left)
                (this->*toRight)();
        };
        horizontal(U, borderTop, LT, RT, &Square::SetOutTopToRightPos, &Square::SetOutTopToLeftPos);
        horizontal(D, borderBottom, LD, RD, &Square::SetOutBottomToRightPos, &Square::SetOutBottomToLeftPos);

        // An outer corner belongs where both sides and the diagonal between them are empty. If the
        // cell to the right is present with nothing above it, the outline continues that way, so
        // the top edge is stretched to the target's right side.
        if (LT && L && U) {
            Show(cornerLT, true);
            if (RT && !R) TestTopBorderToLeftPos();
            if (LD && !R) TestLeftBorderToTopPos();
        }
        if (RT && R && U) {
            Show(cornerRT, true);
            if (LT && !L) TestTopBorderToRightPos();
            if (RD && !L) TestRightBorderToTopPos();
        }
        if (LD && L && D) {
            Show(cornerLB, true);
            if (RD && !R) TestBottomBorderToLeftPos();
            if (LT && !R) TestLeftBorderToBottomPos();
        }
        if (RD && R && D) {
            Show(cornerRB, true);
            if (LD && !L) TestBottomBorderToRightPos();
            if (RT) TestRightBorderToBottomPos();
        }

        // Lengths for an edge in the middle of a straight run, with a neighbour at both ends and
        // the whole side open. A targetSize.x of 1 and a BorderToTargetSize.x of 0.05 give 0.95.
        // Only the length changes; the edge keeps its place.
        const float runWidth = targetSize.x - BorderToTargetSize.x;
        const float runHeight = targetSizeWithOffset.y - BorderToTargetSize.y;
        if (!L && !R && U && LT && RT) TestUnif(borderTop.Get(), {}, {}, runWidth, {});
        if (!L && !R && D && LD && RD) TestUnif(borderBottom.Get(), {}, {}, runWidth, {});
        if (L && !U && !D && LT && LD) TestUnif(borderLeft.Get(), {}, {}, {}, runHeight);
        if (R && !U && !D && RT && RD) TestUnif(borderRight.Get(), {}, {}, {}, runHeight);
    }

    // From here on the cell's type is not asked, so empty cells take part too. These corners fill
    // the inner bend where both sides are present but the diagonal between them is empty.
    if (LT && !L && !U) Show(cornerLTOut, true);
    if (RT && !R && !U) Show(cornerRTOut, true);
    if (LD && !L && !D) Show(cornerLBOut, true);
    if (RD && !R && !D) Show(cornerRBOut, true);
    if (!LT && L && U && !LD && D) Show(borderLeft, false);
    const float emptyWidth = targetSize.x - OutTopLREmptySize.x;
    // Replaces the length set in the horizontal step, which has no width of its own for an open
    // side with both diagonals filled.
    if (D && !LD && !RD) TestUnif(borderBottom.Get(), at.x + OutTopLREmptyPos.x, {}, emptyWidth, {});
    if (U && !LT && !RT) TestUnif(borderTop.Get(), at.x + OutTopLREmptyPos.x, {}, emptyWidth, {});
    // The second set of corners goes where the side above or below is open but the diagonal is
    // filled, so that the neighbour's side edge meets this cell's top or bottom edge.
    if (U && !RT) Show(cornerRTOut2, true);
    if (D && !RD) Show(cornerRBOut2, true);
    if (D && !LD) Show(cornerLBOut2, true);
    if (U && !LT) Show(cornerLTOut2, true);
}

// Ignores the neighbours and lays out all parts around the target. Without a target nothing is
// measured and targetSize stays as it was.
void Square::SetBordersEditor() {
    if (!target) return;
    targetSize = GetDimensionInPx(target.Get());
    // The edges stop offsetCorner short of the target at both ends to make room for the corners:
    // size 1 and offsetCorner 0.1 leave 0.8.
    targetSizeWithOffset = targetSize - 2.f * offsetCorner;
    // A corner covers the part the edge gave up, the gap to the target and the line's thickness:
    // 0.1 + 0.05 + 0.02 makes 0.17.
    const glm::vec2 inner{offsetCorner + borderHeight + offsetToItem.x, offsetCorner + borderHeight + offsetToItem.y};
    cornerLTSize = cornerRTSize = cornerLBSize = cornerRBSize = inner;
    const glm::vec4 b = TargetBounds();  // left, bottom, right, top
    const glm::vec2 center = TargetPosition();
    auto place = [](const engine::Ref<engine::Entity>& object, glm::vec2 at) {
        // The depth of each part is kept; only its place in the plane changes.
        if (object) object->SetPosition({at.x, at.y, object->Position().z});
    };
    auto fit = [&](const engine::Ref<engine::Entity>& object, glm::vec2 size, glm::vec2 at) {
        SpriteRendererToSize(object.Get(), size.x, size.y);
        place(object, at);
    };
    // The line lies outside the target, past the gap. With the target's top at 1, a gap of 0.02
    // and a thickness of 0.05, its centre is at 1.045 and it covers 1.02 to 1.07.
    fit(borderTop, {targetSizeWithOffset.x, borderHeight}, {center.x, b.w + offsetToItem.y + borderHeight / 2});
    fit(borderBottom, {targetSizeWithOffset.x, borderHeight}, {center.x, b.y - offsetToItem.y - borderHeight / 2});
    fit(borderLeft, {borderHeight, targetSizeWithOffset.y}, {b.x - offsetToItem.x - borderHeight / 2, center.y});
    fit(borderRight, {borderHeight, targetSizeWithOffset.y}, {b.z + offsetToItem.x + borderHeight / 2, center.y});
    const glm::vec2 h = inner * 0.5f;
    // The corner ends exactly where the edge begins. For a target starting at x 0 and a corner
    // 0.17 wide, the centre is 0.015, so it spans -0.07 to 0.1: flush with the left edge's outer
    // side and touching the top edge at 0.1.
    fit(cornerLT, inner, {b.x - h.x + offsetCorner, b.w + h.y - offsetCorner});
    fit(cornerRT, inner, {b.z + h.x - offsetCorner, b.w + h.y - offsetCorner});
    fit(cornerLB, inner, {b.x - h.x + offsetCorner, b.y - h.y + offsetCorner});
    fit(cornerRB, inner, {b.z + h.x - offsetCorner, b.y - h.y + offsetCorner});
    // Corners of the outline's notches: at this cell's corner outside it (toward an empty diagonal), and, for the
    // second set, inside the empty cell above or below where a neighbour's edge meets this cell's.
    fit(cornerLTOut, inner, {b.x - h.x, b.w + h.y});
    fit(cornerRTOut, inner, {b.z + h.x, b.w + h.y});
    fit(cornerLBOut, inner, {b.x - h.x, b.y - h.y});
    fit(cornerRBOut, inner, {b.z + h.x, b.y - h.y});
    fit(cornerLTOut2, inner, {b.x + h.x, b.w + h.y});
    fit(cornerRTOut2, inner, {b.z - h.x, b.w + h.y});
    fit(cornerLBOut2, inner, {b.x + h.x, b.y - h.y});
    fit(cornerRBOut2, inner, {b.z - h.x, b.y - h.y});
    // Read back after fitting, so these hold the sizes really reached; an unassigned part gives
    // zero.
    borderTopSize = GetDimensionInPx(borderTop.Get());
    borderBottomSize = GetDimensionInPx(borderBottom.Get());
    borderLeftSize = GetDimensionInPx(borderLeft.Get());
    borderRightSize = GetDimensionInPx(borderRight.Get());
    cornerLTOutSize = GetDimensionInPx(cornerLTOut.Get());
    cornerRTOutSize = GetDimensionInPx(cornerRTOut.Get());
    cornerLBOutSize = GetDimensionInPx(cornerLBOut.Get());
    cornerRBOutSize = GetDimensionInPx(cornerRBOut.Get());
}

// A missing template is logged and the square simply goes without an arrow.
void Square::CreateArrow() {
    constexpr const char* kArrow = "Prefabs/Arrow";
    if (!engine::Resources::Exists<engine::Template>(kArrow)) {
        engine::Log::Error("Square: no template {}", kArrow);
        return;
    }
    auto* source = engine::Resources::Load<engine::Template>(kArrow);
    engine::Entity* arrow = GetEntity().GetRuntime().Instantiate(*source, &GetEntity(), true);
    if (!arrow) return;
    // Start has moved the tile by now, so its local height is final. A tile at 0.3 puts the arrow
    // at -0.5; without a tile the arrow sits at -0.8.
    float backgroundY = sprite ? sprite->LocalPosition().y : 0;
    arrow->SetLocalScale(glm::vec3(1));
    arrow->SetLocalPosition({0, backgroundY - 0.8f, 0});
    // The identity rotation drops any turn the template may carry.
    arrow->SetLocalRotation(glm::quat(1, 0, 0, 0));
    // The arrow points down, the way pieces leave.
    if (auto* particles = arrow->GetComponentInChildren<engine::ParticleSystem>())
        particles->startRotation = glm::vec2(0);
}
