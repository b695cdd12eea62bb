#pragma once
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Vector2.h"

namespace hideout {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. Rect transforms chain these from a
// canvas down to each widget; the result maps a widget's local units to screen pixels.
struct Affine2D {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2D identity() { return {}; }
    // Scale, then rotate (degrees, counter-clockwise), then translate.
    static Affine2D TRS(const Vector2& t, float rotationDegrees, const Vector2& s) {
        Affine2D m;
        float cs = 1.0f, sn = 0.0f;
        if (rotationDegrees != 0.0f) {
            const float r = rotationDegrees * Mathf::Deg2Rad;
            cs = std::cos(r);
            sn = std::sin(r);
        }
        m.a = cs * s.x;
        m.b = sn * s.x;
        m.c = -sn * s.y;
        m.d = cs * s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }

    // this after o: (this * o)(p) = this(o(p)).
    Affine2D operator*(const Affine2D& o) const {
        Affine2D m;
        m.a = a * o.a + c * o.b;
        m.b = b * o.a + d * o.b;
        m.c = a * o.c + c * o.d;
        m.d = b * o.c + d * o.d;
        m.tx = a * o.tx + c * o.ty + tx;
        m.ty = b * o.tx + d * o.ty + ty;
        return m;
    }
    Vector2 MultiplyPoint(const Vector2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 MultiplyVector(const Vector2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    float determinant() const { return a * d - b * c; }
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    // A zero-scale map inverts to the zero map (every point goes to the origin).
    Affine2D inverse() const {
        const float det = determinant();
        if (std::fabs(det) <= 1e-12f) return Affine2D{0, 0, 0, 0, 0, 0};
        const float inv = 1.0f / det;
        Affine2D m;
        m.a = d * inv;
        m.b = -b * inv;
        m.c = -c * inv;
        m.d = a * inv;
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }
    // Length of one local unit on screen (geometric mean of the two axes).
    float scale() const { return std::sqrt(std::fabs(determinant())); }
    bool axisAligned() const { return std::fabs(b) < 1e-6f && std::fabs(c) < 1e-6f; }
};

} // namespace hideout
