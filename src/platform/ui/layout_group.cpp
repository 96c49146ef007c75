/*
 * Places the children of a layout group, either in one row or column or in a grid of equal cells.
 * The base class gathers the children and turns the alignment into fractions; each kind of group
 * then offers PreferredSize, which measures without moving anything, and Arrange, which writes the
 * rectangles. Positions are insets from the parent's left and top edges, so y grows downwards
 * throughout. A row or column keeps each child's own size, while a grid overrides it with the cell
 * size.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace platform {

using Edge = RectTransform::Edge;

void LayoutGroup::Fields(FieldVisitor& v) {
    v("padding", padding);
    v("childAlignment", childAlignment);
}

void LayoutGroup::OnEnable() {
    engine().Module<UiSystem>().WatchLayoutInputs(*this, *this);
}

void LayoutGroup::OnDisable() {
    if (auto* ui = engine().FindModule<UiSystem>()) ui->UnwatchLayoutInputs(*this);
}

void LayoutGroup::WriteLayoutInputs(Snapshot& s) const {
    s << padding.left << padding.right << padding.top << padding.bottom << childAlignment;
}

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* child : transform().children()) {
        GameObject& o = child->gameObject();
        // Tests the child's own active flag, not its ancestors', so a group under an inactive
        // parent still measures the same. Skipped children leave no gap.
        if (!o.activeSelf() || o.destroyPending()) continue;
        if (auto* r = o.GetComponent<RectTransform>()) out.push_back(r);
    }
    return out;
}

Vec2 LayoutGroup::AlignmentFractions() const {
    // Relies on the alignment values running row by row from the top left, three to a row. Value 5
    // gives 5 % 3 = 2 and 5 / 3 = 1, so x is 1 (right) and y is 0.5 (middle).
    int a = static_cast<int>(childAlignment);
    return {static_cast<float>(a % 3) * 0.5f, static_cast<float>(a / 3) * 0.5f};
}

void HorizontalOrVerticalLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("spacing", spacing);
}

void HorizontalOrVerticalLayoutGroup::WriteLayoutInputs(Snapshot& s) const {
    LayoutGroup::WriteLayoutInputs(s);
    // The direction is recorded as well, since switching it moves the children even when no number
    // changes.
    s << spacing << vertical_;
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
    auto kids = LaidOutChildren();
    // Sizes add up along the direction of the line, and the largest counts across it. A row of 100
    // x 30 and 50 x 40 with spacing 10 and padding 5 on each side prefers 170 x 50.
    float main = 0, cross = 0;
    for (RectTransform* k : kids) {
        Vec2 s = k->size();
        main += vertical_ ? s.y : s.x;
        cross = std::max(cross, vertical_ ? s.x : s.y);
    }
    // The check for an empty list matters because the size is unsigned and 0 - 1 would wrap; an
    // empty group prefers just its padding.
    if (!kids.empty()) main += spacing * static_cast<float>(kids.size() - 1);
    Vec2 pad{padding.left + padding.right, padding.top + padding.bottom};
    return vertical_ ? Vec2{cross + pad.x, main + pad.y} : Vec2{main + pad.x, cross + pad.y};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto kids = LaidOutChildren();
    if (kids.empty()) return;
    RectTransform& self = EnsureRectTransform(gameObject());
    Vec2 size = self.size();
    Vec2 align = AlignmentFractions();
    float total = 0;
    for (RectTransform* k : kids)
        total += vertical_ ? k->size().y : k->size().x;
    total += spacing * static_cast<float>(kids.size() - 1);
    float availW = size.x - padding.left - padding.right;
    float availH = size.y - padding.top - padding.bottom;
    // The space left over is shared out by the alignment. With width 400, padding 10, two children
    // 100 wide, spacing 20 and centring, the row starts at 10 + (380 - 220) * 0.5 = 90 and the
    // second child at 210. If the children do not fit, the leftover is negative and a centred row
    // sticks out at both ends.
    float pos = vertical_ ? padding.top + (availH - total) * align.y
                          : padding.left + (availW - total) * align.x;
    for (RectTransform* k : kids) {
        // Copied before the calls below write to the rectangle, so both axes and the step to the
        // next child use the same size.
        Vec2 s = k->size();
        if (vertical_) {
            k->SetInsetAndSizeFromParentEdge(Edge::Top, pos, s.y);
            k->SetInsetAndSizeFromParentEdge(Edge::Left, padding.left + (availW - s.x) * align.x,
                                             s.x);
            pos += s.y + spacing;
        } else {
            k->SetInsetAndSizeFromParentEdge(Edge::Left, pos, s.x);
            k->SetInsetAndSizeFromParentEdge(Edge::Top, padding.top + (availH - s.y) * align.y,
                                             s.y);
            pos += s.x + spacing;
        }
    }
}

void GridLayoutGroup::Fields(FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v("cellSize", cellSize);
    v("spacing", spacing);
    v("startCorner", startCorner);
    v("startAxis", startAxis);
    v("constraint", constraint);
    v("constraintCount", constraintCount);
}

void GridLayoutGroup::WriteLayoutInputs(Snapshot& s) const {
    LayoutGroup::WriteLayoutInputs(s);
    s << cellSize << spacing << startCorner << startAxis << constraint << constraintCount;
}

void GridLayoutGroup::GridSize(int count, int& columns, int& rows) const {
    // At least 1, since both fixed modes divide by it.
    int fixed = std::max(1, constraintCount);
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = ceilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = ceilDiv(count, rows);
    } else {
        float width = EnsureRectTransform(gameObject()).size().x - padding.left - padding.right;
        // One spacing is added to the width because the last column has no gap after it: width
        // 320, cells of 100 and spacing 10 give 330 / 110 = 3. The small addition keeps such an
        // exact fit from rounding down to 2, the lower bound on the divisor avoids dividing by
        // zero, and a width too small for one cell still gives one column.
        columns =
            std::max(1, static_cast<int>(std::floor((width + spacing.x + 1e-3f) /
                                                    std::max(1e-3f, cellSize.x + spacing.x))));
        rows = ceilDiv(count, columns);
    }
}

Vec2 GridLayoutGroup::PreferredSize() const {
    int n = static_cast<int>(LaidOutChildren().size());
    int cols = 0, rows = 0;
    GridSize(n, cols, rows);
    // A flexible grid asks for a roughly square width, 4 columns for 10 children, while its row
    // count still comes from the present width through GridSize.
    if (constraint == Constraint::Flexible)
        cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    auto span = [](int cells, float cell, float gap) {
        // Without this check no cells would measure minus one gap.
        return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap
                         : 0.f;
    };
    return {padding.left + padding.right + span(cols, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

void GridLayoutGroup::Arrange() {
    auto kids = LaidOutChildren();
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int cols = 0, rows = 0;
    GridSize(n, cols, rows);
    // When filling downwards, the columns follow from the rows: 4 children in a width for 3
    // columns make 2 rows and so use 2 columns. A fixed column count is kept as set.
    if (startAxis == Axis::Vertical && constraint != Constraint::FixedColumnCount)
        cols = (n + rows - 1) / rows;
    Vec2 size = EnsureRectTransform(gameObject()).size();
    Vec2 align = AlignmentFractions();
    // The block includes empty cells, so alignment moves the whole grid and a part-filled last row
    // is not centred by itself.
    float blockW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    float startX = padding.left + (size.x - padding.left - padding.right - blockW) * align.x;
    float startY = padding.top + (size.y - padding.top - padding.bottom - blockH) * align.y;
    bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool lower = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // Filling across, child 4 of a grid 3 columns wide lands in column 1, row 1; filling down
        // with 2 rows, it lands in column 2, row 0.
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Starting from another corner mirrors the indices within the full grid, so with 3 columns
        // the first child goes to column 2 when starting at the right.
        if (right) col = cols - 1 - col;
        if (lower) row = rows - 1 - row;
        kids[static_cast<size_t>(i)]->SetInsetAndSizeFromParentEdge(
            Edge::Left, startX + static_cast<float>(col) * (cellSize.x + spacing.x), cellSize.x);
        kids[static_cast<size_t>(i)]->SetInsetAndSizeFromParentEdge(
            Edge::Top, startY + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

}  // namespace platform
