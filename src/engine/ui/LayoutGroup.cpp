/*
 * Computes sizes and positions for the children of UI elements in rows, columns and grids, and
 * fits elements to their content. LayOutAll runs LayOutTree on each active root canvas, which
 * makes three passes: fitters from the leaves up, groups from the root down, then a final update
 * of positions. Groups and fitters ask LayoutSizes::Of what an element wants, and it may ask a
 * nested group in turn, so wishes travel upwards and assigned sizes downwards. Inside the groups y
 * is measured downwards from the top; Place alone converts to the upward y of RectTransform.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiCodecs.h"

#include <algorithm>
#include <cmath>

// The numbers follow the declaration order of the enumerators, so reordering those means changing
// this table as well.
TILVARO_ENUM(engine::GridLayoutGroup::Constraint, "GridConstraint", {"Flexible", 0}, {"FixedColumnCount", 1},
             {"FixedRowCount", 2});
TILVARO_ENUM(engine::ContentSizeFitter::Fit, "SizeFit", {"Unconstrained", 0}, {"MinSize", 1}, {"PreferredSize", 2});

namespace engine {

TILVARO_DEFINE_TYPE(LayoutElement)
void LayoutElement::Describe(TypeBuilder<LayoutElement>& t) {
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

TILVARO_DEFINE_TYPE(LayoutGroup)
void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& t) {
    t.Field("padding", &LayoutGroup::padding)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("controlChildWidth", &LayoutGroup::controlChildWidth)
        .Field("controlChildHeight", &LayoutGroup::controlChildHeight)
        .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}
TILVARO_DEFINE_TYPE(LinearLayoutGroup)
void LinearLayoutGroup::Describe(TypeBuilder<LinearLayoutGroup>&) {}
TILVARO_DEFINE_TYPE(HorizontalLayoutGroup)
void HorizontalLayoutGroup::Describe(TypeBuilder<HorizontalLayoutGroup>&) {}
TILVARO_DEFINE_TYPE(VerticalLayoutGroup)
void VerticalLayoutGroup::Describe(TypeBuilder<VerticalLayoutGroup>&) {}
TILVARO_DEFINE_TYPE(GridLayoutGroup)
void GridLayoutGroup::Describe(TypeBuilder<GridLayoutGroup>& t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("cellSpacing", &GridLayoutGroup::cellSpacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}
TILVARO_DEFINE_TYPE(ContentSizeFitter)
void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& t) {
    t.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

namespace {
// Padding at the start and end of an axis; y runs from the top.
float PadStart(const glm::vec4& p, int axis) { return axis == 0 ? p.x : p.z; }
// Padding is stored as left, right, top, bottom, hence y for the right side and w for the bottom.
float PadEnd(const glm::vec4& p, int axis) { return axis == 0 ? p.y : p.w; }
// Where spare room goes along an axis: 0 before the block, 1 after it.
float AlignFraction(TextAnchor a, int axis) {
    // Reads the anchor as a cell of a three by three table, row by row: value 5 is column 2 and
    // row 1, which gives 1 along x and 0.5 along y.
    int i = static_cast<int>(a);
    return (axis == 0 ? i % 3 : i / 3) * 0.5f;
}
}  // namespace

// Starts from what the content wants, then lets an enabled LayoutElement override each value it
// sets. Minimum and flexible size come only from that element and are otherwise 0.
LayoutSizes LayoutSizes::Of(const RectTransform& element, int axis) {
    LayoutSizes s;
    float derived = 0;
    // An enabled group decides alone, even if its preferred size is 0; graphics are asked only
    // when there is none.
    if (auto* group = element.GetComponent<LayoutGroup>(); group && group->Enabled()) {
        derived = group->Preferred(axis);
    } else {
        for (const auto& c : element.GetEntity().Components()) {
            if (!c->Type().IsA(Graphic::StaticType()) || !c->Enabled()) continue;
            float p = static_cast<Graphic*>(c.get())->PreferredSize()[axis];
            // A negative size means no preference, so the search goes on to the next enabled
            // graphic.
            if (p >= 0) {
                derived = p;
                break;
            }
        }
    }
    s.preferred = derived;
    if (auto* e = element.GetComponent<LayoutElement>(); e && e->Enabled()) {
        float min = axis == 0 ? e->minWidth : e->minHeight;
        float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // Zero counts as set: a preferred size of 0 replaces the one derived from the content.
        if (min >= 0) s.min = min;
        if (preferred >= 0) s.preferred = preferred;
        if (flexible >= 0) s.flexible = flexible;
    }
    // A preferred size of 80 with a minimum of 100 becomes 100, so shrinking from preferred to
    // minimum never turns into growth.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (Entity* child : GetEntity().Children()) {
        if (!child->ActiveSelf()) continue;
        auto* rect = child->GetComponent<RectTransform>();
        if (!rect) continue;
        // A disabled LayoutElement cannot take its object out of the layout.
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->Enabled() && e->ignoreLayout) continue;
        out.push_back(rect);
    }
    return out;
}

void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size, const RectTransform& parent) {
    // Both anchors go to the parent's top left corner, so sizeDelta is the full size and any
    // anchors set earlier are overwritten.
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // The position is that of the pivot, with y turned upwards: top left (10, 20), size (100, 40)
    // and a centred pivot give (60, -40).
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x, -(topLeft.y + size.y * (1 - child.pivot.y))};
    child.Apply();
}

// Adds the children up along the main axis and takes the largest across it. Children of 50 and 30
// with spacing 10 and padding 5 on each side want 100 along the axis if it is the main one, else
// 60.
float LinearLayoutGroup::Preferred(int axis) const {
    auto kids = Children();
    bool control = axis == 0 ? controlChildWidth : controlChildHeight;
    float total = PadStart(padding, axis) + PadEnd(padding, axis);
    float sum = 0, widest = 0;
    for (RectTransform* k : kids) {
        float size = control ? LayoutSizes::Of(*k, axis).preferred : k->Size()[axis];
        sum += size;
        widest = std::max(widest, size);
    }
    // The count is unsigned, so an empty group needs its own case to avoid wrapping below zero.
    if (axis == MainAxis()) return total + sum + spacing * static_cast<float>(kids.empty() ? 0 : kids.size() - 1);
    return total + widest;
}

void LinearLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = Children();
    if (kids.empty()) return;
    const int main = MainAxis(), cross = 1 - main;
    const glm::vec2 size = self->Size();
    const bool control[2] = {controlChildWidth, controlChildHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const size_t n = kids.size();

    // A size is what the child gets, a slot the room reserved for it. They differ when spare room
    // is shared out but the group does not control the child's size.
    std::vector<float> sizes(n), slots(n), mins(n), flex(n);
    float total = 0, flexSum = 0;
    for (size_t i = 0; i < n; ++i) {
        LayoutSizes s = LayoutSizes::Of(*kids[i], main);
        sizes[i] = control[main] ? s.preferred : kids[i]->Size()[main];
        // A child whose size is not controlled has its own size as minimum and so cannot shrink.
        mins[i] = control[main] ? s.min : sizes[i];
        flex[i] = expand[main] ? std::max(s.flexible, 1.f) : s.flexible;
        total += sizes[i];
        flexSum += flex[i];
    }
    float available =
        size[main] - PadStart(padding, main) - PadEnd(padding, main) - spacing * static_cast<float>(n - 1);
    float extra = available - total;
    slots = sizes;
    if (extra > 0 && flexSum > 0) {
        for (size_t i = 0; i < n; ++i) {
            // Shared in proportion to flexibility: 60 spare over weights 1 and 2 gives 20 and 40.
            float share = extra * flex[i] / flexSum;
            slots[i] += share;
            if (control[main]) sizes[i] += share;
        }
        // All the spare room is now in the slots, so the block must not be shifted by the
        // alignment as well.
        extra = 0;
    } else if (extra < 0 && control[main]) {
        float room = 0;
        for (size_t i = 0; i < n; ++i) room += sizes[i] - mins[i];
        // Every child gives up the same part of its distance to its minimum. Sizes 100 and 60 with
        // minimums of 40, short by 40, give k = 0.5 and sizes 70 and 50. The cap at 1 stops at the
        // minimums, and whatever is still missing runs over the end.
        float k = room > 0 ? std::min(1.f, -extra / room) : 0;
        for (size_t i = 0; i < n; ++i) slots[i] = sizes[i] = sizes[i] - (sizes[i] - mins[i]) * k;
    }
    // When the children do not fit, the block starts at the padding whatever the alignment.
    float cursor = PadStart(padding, main) + std::max(extra, 0.f) * AlignFraction(childAlignment, main);
    float crossAvailable = size[cross] - PadStart(padding, cross) - PadEnd(padding, cross);
    for (size_t i = 0; i < n; ++i) {
        RectTransform& k = *kids[i];
        float crossSize = k.Size()[cross];
        if (control[cross]) {
            crossSize = expand[cross] ? crossAvailable : LayoutSizes::Of(k, cross).preferred;
        }
        glm::vec2 at, childSize;
        // A child smaller than its slot is aligned inside it: size 40 in a slot of 100, centred,
        // starts 30 in.
        at[main] = cursor + (slots[i] - sizes[i]) * AlignFraction(childAlignment, main);
        at[cross] = PadStart(padding, cross) + (crossAvailable - crossSize) * AlignFraction(childAlignment, cross);
        childSize[main] = sizes[i];
        childSize[cross] = crossSize;
        Place(k, at, childSize, *self);
        cursor += slots[i] + spacing;
    }
}

int GridLayoutGroup::Columns(int count) const {
    // Callers divide by the result, so it is at least 1 on every path.
    if (count <= 0) return 1;
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up: 7 cells in 3 rows need 3 columns.
        return (count + rows - 1) / rows;
    }
    auto* self = GetComponent<RectTransform>();
    float width = self ? self->Size().x - padding.x - padding.y : cellSize.x;
    // The last cell needs no spacing after it, so one spacing is added to the width: 320 with
    // cells of 100 and spacing 10 is 330 / 110 = 3 columns. The small term keeps a rounding error
    // from losing the third.
    return std::max(1, static_cast<int>(std::floor((width + cellSpacing.x + 1e-3f) / (cellSize.x + cellSpacing.x))));
}

float GridLayoutGroup::Preferred(int axis) const {
    int count = static_cast<int>(Children().size());
    int columns = Columns(count);
    int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    // An empty grid still asks for one cell of width, but for no rows.
    int cells = axis == 0 ? std::min(columns, std::max(count, 1)) : rows;
    float pads = PadStart(padding, axis) + PadEnd(padding, axis);
    return pads + cells * cellSize[axis] + std::max(0, cells - 1) * cellSpacing[axis];
}

void GridLayoutGroup::Arrange() {
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    auto kids = Children();
    int count = static_cast<int>(kids.size());
    if (count == 0) return;
    // Unused columns are left out, so two children in a five-column grid are aligned as a block of
    // two.
    int columns = std::min(Columns(count), count);
    int rows = (count + columns - 1) / columns;
    glm::vec2 block(columns * cellSize.x + (columns - 1) * cellSpacing.x,
                    rows * cellSize.y + (rows - 1) * cellSpacing.y);
    glm::vec2 size = self->Size();
    glm::vec2 start(padding.x + (size.x - padding.x - padding.y - block.x) * AlignFraction(childAlignment, 0),
                    padding.z + (size.y - padding.z - padding.w - block.y) * AlignFraction(childAlignment, 1));
    for (int i = 0; i < count; ++i) {
        // Integer division picks the cell: with 3 columns, index 4 is column 1 of row 1.
        glm::vec2 at = start + glm::vec2(i % columns, i / columns) * (cellSize + cellSpacing);
        Place(*kids[i], at, cellSize, *self);
    }
}

void ContentSizeFitter::Apply() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Fit fits[2] = {horizontalFit, verticalFit};
    // Width comes first because the column count of a flexible grid depends on it, and so does the
    // height the grid then wants.
    for (int axis = 0; axis < 2; ++axis) {
        if (fits[axis] == Fit::Unconstrained) continue;
        LayoutSizes s = LayoutSizes::Of(*rect, axis);
        rect->SetSize(axis, fits[axis] == Fit::MinSize ? s.min : s.preferred);
    }
}

namespace {
void FitTree(Entity& node) {
    // Children first: a parent's preferred size may be read from the current sizes of its
    // children.
    for (Entity* child : node.Children()) {
        if (child->ActiveSelf()) FitTree(*child);
    }
    if (auto* fitter = node.GetComponent<ContentSizeFitter>(); fitter && fitter->Enabled()) fitter->Apply();
}
void ArrangeTree(Entity& node) {
    // The parent first: it may resize a child whose own group then divides up that new size.
    if (auto* group = node.GetComponent<LayoutGroup>(); group && group->Enabled()) group->Arrange();
    for (Entity* child : node.Children()) {
        if (child->ActiveSelf()) ArrangeTree(*child);
    }
}
}  // namespace

void LayoutGroup::LayOutTree(RectTransform& root) {
    FitTree(root.GetEntity());
    ArrangeTree(root.GetEntity());
    // Positions depend on parent sizes, which both passes may have changed since a position was
    // last computed.
    root.ApplyTree();
}

void LayoutGroup::LayOutAll() {
    if (!Runtime::Exists()) return;
    for (Canvas* canvas : Runtime::Current().FindObjectsOfType<Canvas>()) {
        // Nested canvases are skipped here, as the walk from their root passes through them.
        if (!canvas->IsActiveAndEnabled() || !canvas->IsRoot()) continue;
        if (auto* rect = canvas->GetComponent<RectTransform>()) LayOutTree(*rect);
    }
}

}  // namespace engine
