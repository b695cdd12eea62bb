/*
 * Checks rectangles given as x, y, width and height. Points and overlaps follow half-open edges,
 * so neighbours that share an edge neither overlap nor both contain a point on it. Negative sizes
 * count only when the caller passes true.
 */
#include "platform/math/Rect.h"

#include <gtest/gtest.h>

#include "MathTestUtil.h"

namespace hideout {
namespace {

TEST(RectTest, ContainsIncludesMinEdgesOnly) {
    const Rect r(0, 0, 10, 5);
    struct Case {
        Vector2 p;
        bool in;
    };
    const Case cases[] = {
        {{0, 0}, true},  {{5, 2.5f}, true}, {{9.999f, 4.999f}, true}, {{10, 0}, false},
        {{0, 5}, false}, {{10, 5}, false},  {{-0.001f, 1}, false},    {{3, -0.001f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.in) << c.p.x << "," << c.p.y;

    // Spans x 0 to 10 and y 0 to 5, measured backwards from (10, 5).
    const Rect inverted(10, 5, -10, -5);
    EXPECT_FALSE(inverted.Contains({5, 2}));
    EXPECT_TRUE(inverted.Contains({5, 2}, true));
}

TEST(RectTest, OverlapsAndGeometry) {
    const Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
    EXPECT_FALSE(a.Overlaps({10, 0, 5, 5})); // touching edge
    EXPECT_FALSE(a.Overlaps({20, 20, 1, 1}));
    EXPECT_TRUE(a.Overlaps({12, 12, -4, -4}, true));

    const Rect m = Rect::MinMaxRect(1, 2, 5, 8);
    EXPECT_EQ(m, Rect(1, 2, 4, 6));
    EXPECT_TRUE(Near(m.center(), {3, 5}));
    EXPECT_FLOAT_EQ(m.xMax(), 5.0f);
    EXPECT_FLOAT_EQ(m.yMax(), 8.0f);
    Rect moved = m;
    // The right edge stays at 5, so the width grows from 4 to 5.
    moved.SetXMin(0);
    EXPECT_EQ(moved, Rect(0, 2, 5, 6));

    // 1 + 0.5 * 4 = 3 and 2 + 0.25 * 6 = 3.5. Fractions outside 0 to 1 are clamped in both
    // directions.
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(m, {0.5f, 0.25f}), {3, 3.5f}));
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(m, {2, -1}), {5, 2}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(m, {3, 3.5f}), {0.5f, 0.25f}));
    EXPECT_TRUE(Near(Rect::PointToNormalized(m, {100, -100}), {1, 0}));
}

} // namespace
} // namespace hideout
