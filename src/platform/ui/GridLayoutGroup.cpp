/*
 * Works out a grid of equal cells from the constraint, the child count and the current rect.
 * CellCounts gives the columns and rows, which GetLayoutSizes turns into a wanted height and
 * ApplyLayout into child positions.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace hideout {

namespace {
// Rounds up, so 7 children in 3 columns need 3 rows. A divisor of zero or less gives back a.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
} // namespace

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // A count of zero or less is taken as 1, which keeps the divisions below valid.
    const int fixed = std::max(constraintCount, 1);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = CeilDiv(count, columns);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = CeilDiv(count, rows);
    } else {
        // Each cell is counted with one gap, so one spacing is added to the room to make up for
        // the last cell having none. Width 320 with cells of 100, spacing 10 and no padding gives
        // 330 / 110 = 3 columns; the 0.001 keeps rounding from turning that into 2.
        const float w = cellSize.x + spacing.x;
        const float h = cellSize.y + spacing.y;
        columns =
            w > 0.0f ? std::max(1, static_cast<int>(std::floor((r.width - padding.horizontal() + spacing.x + 0.001f) / w))) : 1;
        rows = h > 0.0f ? std::max(1, static_cast<int>(std::floor((r.height - padding.vertical() + spacing.y + 0.001f) / h))) : 1;
    }
}

LayoutSizes GridLayoutGroup::GetLayoutSizes(int axis) const {
    const int count = static_cast<int>(UiLayout::LayoutChildren(rectTransform()).size());
    LayoutSizes s;
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == Constraint::FixedColumnCount) {
            minColumns = preferredColumns = std::max(constraintCount, 1);
        } else if (constraint == Constraint::FixedRowCount) {
            minColumns = preferredColumns = CeilDiv(count, std::max(constraintCount, 1));
        } else {
            // Prefers a nearly square grid: 10 children ask for 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        s.min = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
        s.preferred = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(preferredColumns) - spacing.x;
    } else {
        int columns = 1, rows = 1;
        // A flexible grid takes its columns from the current width, so the width must be settled
        // before the height is asked for.
        CellCounts(count, columns, rows);
        int minRows = constraint == Constraint::FixedRowCount ? std::max(constraintCount, 1) : CeilDiv(count, columns);
        if (constraint == Constraint::Flexible) minRows = CeilDiv(count, columns);
        s.min = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
        s.preferred = s.min;
    }
    // With no children, or with negative spacing, the sums can fall below zero.
    s.min = std::max(s.min, 0.0f);
    s.preferred = std::max(s.preferred, s.min);
    return s;
}

void GridLayoutGroup::ApplyLayout() {
    const std::vector<RectTransform*> children = UiLayout::LayoutChildren(rectTransform());
    const int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns = 1, rows = 1;
    CellCounts(count, columns, rows);
    // Counts only columns that get a child, so 2 children in a grid 5 columns wide are aligned as
    // a block of 2.
    const int usedColumns = std::clamp(columns, 1, count);
    // Rows only size the block for alignment; the loop below places every child, even past this
    // number of rows.
    const int usedRows = std::clamp(rows, 1, CeilDiv(count, usedColumns));
    const Vector2 required(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                           static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
    const Vector2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < count; ++i) {
        // With 3 columns, child 4 lands in column 1 of row 1, both counted from 0.
        const int x = i % usedColumns;
        const int y = i / usedColumns;
        UiLayout::SetChildAlongAxis(children[static_cast<size_t>(i)], 0,
                                    start.x + (cellSize.x + spacing.x) * static_cast<float>(x), cellSize.x);
        UiLayout::SetChildAlongAxis(children[static_cast<size_t>(i)], 1,
                                    start.y + (cellSize.y + spacing.y) * static_cast<float>(y), cellSize.y);
    }
}

} // namespace hideout
