#pragma once
#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace hideout {

// Axis-aligned rectangle from (x, y) with width and height.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(const Vector2& position, const Vector2& size) : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // The setters of one edge keep the opposite edge where it is.
    constexpr void SetXMin(float v) {
        float old = xMax();
        x = v;
        width = old - x;
    }
    constexpr void SetYMin(float v) {
        float old = yMax();
        y = v;
        height = old - y;
    }
    constexpr void SetXMax(float v) { width = v - x; }
    constexpr void SetYMax(float v) { height = v - y; }
    constexpr void SetPosition(const Vector2& p) {
        x = p.x;
        y = p.y;
    }
    constexpr void SetSize(const Vector2& s) {
        width = s.x;
        height = s.y;
    }
    // Moves the rect, keeping its size.
    constexpr void SetCenter(const Vector2& c) {
        x = c.x - width * 0.5f;
        y = c.y - height * 0.5f;
    }

    // Min edges inside, max edges outside. With allowInverse a negative width or height also works.
    bool Contains(const Vector2& point, bool allowInverse = false) const;
    // Touching edges do not overlap.
    bool Overlaps(const Rect& other, bool allowInverse = false) const;

    // (0,0) -> min corner, (1,1) -> max corner; clamped to the rect.
    static Vector2 NormalizedToPoint(const Rect& rect, const Vector2& normalized);
    // Inverse of NormalizedToPoint, clamped to 0..1.
    static Vector2 PointToNormalized(const Rect& rect, const Vector2& point);

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace hideout
