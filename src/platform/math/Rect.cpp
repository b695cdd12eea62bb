/*
 * Answers point and overlap tests on rectangles and maps points to and from fractions of a
 * rectangle. With allowInverse, both tests first reorder the edges through Ordered.
 */
#include "platform/math/Rect.h"

namespace hideout {

namespace {

// Rect with non-negative width and height covering the same area.
Rect Ordered(const Rect& r) {
    // A rect at x = 10 with width -4 has edges 10 and 6, and comes back as x = 6 with width 4.
    return Rect::MinMaxRect(Mathf::Min(r.xMin(), r.xMax()), Mathf::Min(r.yMin(), r.yMax()), Mathf::Max(r.xMin(), r.xMax()),
                            Mathf::Max(r.yMin(), r.yMax()));
}

} // namespace

bool Rect::Contains(const Vector2& p, bool allowInverse) const {
    // Without reordering, a negative width or height makes the range test below impossible to
    // meet, so nothing is contained.
    const Rect r = allowInverse ? Ordered(*this) : *this;
    return p.x >= r.xMin() && p.x < r.xMax() && p.y >= r.yMin() && p.y < r.yMax();
}

bool Rect::Overlaps(const Rect& other, bool allowInverse) const {
    const Rect a = allowInverse ? Ordered(*this) : *this;
    const Rect b = allowInverse ? Ordered(other) : other;
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
}

Vector2 Rect::NormalizedToPoint(const Rect& rect, const Vector2& n) {
    return {Mathf::Lerp(rect.xMin(), rect.xMax(), n.x), Mathf::Lerp(rect.yMin(), rect.yMax(), n.y)};
}

Vector2 Rect::PointToNormalized(const Rect& rect, const Vector2& p) {
    return {Mathf::InverseLerp(rect.xMin(), rect.xMax(), p.x), Mathf::InverseLerp(rect.yMin(), rect.yMax(), p.y)};
}

} // namespace hideout
