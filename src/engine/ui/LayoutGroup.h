#pragma once
// Automatic placement of an element's children: in a row, in a column or in a grid, with padding, spacing and an
// alignment of the whole block, optionally sizing the children and spreading them over spare room. LayoutElement
// lets a child state the sizes it wants; ContentSizeFitter sizes an element to what its content wants (a list that
// grows with its items). All run in the frame's layout phase. Owned by their objects.
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/vec4.hpp>

namespace engine {

class LayoutElement : public Component {
    TILVARO_TYPE(LayoutElement, Component)

public:
    bool ignoreLayout = false;
    // Negative: not set.
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Component {
    TILVARO_TYPE(LayoutGroup, Component)

public:
    glm::vec4 padding{0};  // left, right, top, bottom
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    // Places the children inside this element's rectangle.
    virtual void Arrange() = 0;
    // The size the group wants for its children along an axis (0: x).
    virtual float Preferred(int axis) const = 0;

    // The children that take part, in order: active, not ignoring layout.
    std::vector<RectTransform*> Children() const;

    // Sizes and places every group and fitter under the element, for the layout phase.
    static void LayOutTree(RectTransform& root);
    // Every root canvas of the runtime.
    static void LayOutAll();

protected:
    // Sets a child's rectangle from the top left corner of this one: x to the right, y downwards.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size, const RectTransform& parent);
};

// Children in a row (horizontal) or a column.
class LinearLayoutGroup : public LayoutGroup {
    TILVARO_TYPE(LinearLayoutGroup, LayoutGroup)

public:
    void Arrange() override;
    float Preferred(int axis) const override;

protected:
    virtual int MainAxis() const = 0;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
    TILVARO_TYPE(HorizontalLayoutGroup, LinearLayoutGroup)

protected:
    int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public LinearLayoutGroup {
    TILVARO_TYPE(VerticalLayoutGroup, LinearLayoutGroup)

protected:
    int MainAxis() const override { return 1; }
};

// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
    TILVARO_TYPE(GridLayoutGroup, LayoutGroup)

public:
    enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100, 100};
    glm::vec2 cellSpacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    float Preferred(int axis) const override;

private:
    int Columns(int count) const;
};

class ContentSizeFitter : public Component {
    TILVARO_TYPE(ContentSizeFitter, Component)

public:
    enum class Fit : uint8_t { Unconstrained, MinSize, PreferredSize };
    Fit horizontalFit = Fit::Unconstrained;
    Fit verticalFit = Fit::Unconstrained;

    void Apply();
};

// The sizes layout asks of an element along an axis: from its LayoutElement, else its layout group or graphic.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
    static LayoutSizes Of(const RectTransform& element, int axis);
};

}  // namespace engine
