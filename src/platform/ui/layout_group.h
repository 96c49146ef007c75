// layout_group.h: places the active children of a rectangle in a row, a column or a grid.
//
// Children keep their own sizes in rows and columns and take cellSize in grids; each is anchored
// to the group's top-left corner and placed with the group's padding, spacing and alignment
// (canvas units). The UI system arranges groups in its layout pass, parents before children.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/math/vector.h"
#include "platform/ui/layout_inputs.h"

namespace platform {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Fields(FieldVisitor& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

enum class ChildAlignment {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public Component, public LayoutInputs {
public:
    RectOffset padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    /// Places the children now.
    virtual void Arrange() = 0;
    /// The size that holds every child with padding and spacing, canvas units.
    virtual Vec2 PreferredSize() const = 0;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void WriteLayoutInputs(Snapshot& s) const override;
    std::vector<RectTransform*> LaidOutChildren() const;
    /// Fractions of the free space before the block: (0, 0) upper-left, (1, 1) lower-right.
    Vec2 AlignmentFractions() const;
};

/// A row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    void Arrange() override;
    Vec2 PreferredSize() const override;
    void Fields(FieldVisitor& v) override;

protected:
    void WriteLayoutInputs(Snapshot& s) const override;
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100, 100};
    Vec2 spacing;
    Corner startCorner = Corner::UpperLeft;
    /// Fill rows first (horizontal) or columns first (vertical).
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    Vec2 PreferredSize() const override;
    void Fields(FieldVisitor& v) override;
    /// Columns and rows for `count` children.
    void GridSize(int count, int& columns, int& rows) const;

protected:
    void WriteLayoutInputs(Snapshot& s) const override;
};

}  // namespace platform
