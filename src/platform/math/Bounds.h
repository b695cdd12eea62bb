/*
 * Stores an axis-aligned box as centre and half-size and derives the corners on demand. SetMinMax
 * turns corners back into the stored form, and the growing methods go through it. The queries
 * compare against derived corners and count touching faces as inside.
 */
#pragma once
#include <algorithm>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

namespace hideout {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds MinMax(const Vector3& mn, const Vector3& mx) {
        Bounds b;
        b.SetMinMax(mn, mx);
        return b;
    }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    // Grows from the current corners, so the old box stays covered: x 0..2 with a point at 5
    // becomes 0..5, centre 2.5, extent 2.5.
    void Encapsulate(const Vector3& p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    // The amount goes on the full size, so Expand(2) moves each face out by 1.
    void Expand(float amount) { extents += Vector3(amount, amount, amount) * 0.5f; }
    bool Contains(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
    Vector3 ClosestPoint(const Vector3& p) const {
        Vector3 mn = min(), mx = max();
        return {std::clamp(p.x, mn.x, mx.x), std::clamp(p.y, mn.y, mx.y), std::clamp(p.z, mn.z, mx.z)};
    }
    float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    // Slab test; `distance` is where the ray enters (0 when it starts inside).
    bool IntersectRay(const Ray& ray, float& distance) const {
        // Starting at 0 rejects boxes wholly behind the origin.
        float tmin = 0.0f, tmax = 1e30f;
        const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
        const Vector3 mnv = min(), mxv = max();
        const float mn[3] = {mnv.x, mnv.y, mnv.z}, mx[3] = {mxv.x, mxv.y, mxv.z};
        for (int i = 0; i < 3; ++i) {
            // A ray parallel to this slab never crosses its faces, and dividing could give 0/0, so
            // only the origin decides.
            if (d[i] == 0.0f) {
                if (o[i] < mn[i] || o[i] > mx[i]) return false;
                continue;
            }
            float t1 = (mn[i] - o[i]) / d[i], t2 = (mx[i] - o[i]) / d[i];
            // A negative direction meets the max face first: slab 1..3, origin 5, direction -1
            // gives 4 and 2, swapped to 2..4.
            if (t1 > t2) std::swap(t1, t2);
            tmin = std::max(tmin, t1);
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return false;
        }
        distance = tmin;
        return true;
    }
};

} // namespace hideout
