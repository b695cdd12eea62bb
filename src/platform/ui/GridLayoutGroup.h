#pragma once
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace hideout {

// Places the children in cells of one size, row by row from the upper left. Flexible fits as many
// columns as the width allows; FixedColumnCount / FixedRowCount use constraintCount.
class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing{0.0f, 0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    LayoutSizes GetLayoutSizes(int axis) const override;
    void ApplyLayout() override;
    // Columns and rows used for `count` children in the current rect.
    void CellCounts(int count, int& columns, int& rows) const;
};

} // namespace hideout
