/*
 * Casts a ray at the enabled paintables and lays a sphere of paint around a world point. Paint
 * chains the two: RaycastPaintables finds the nearest triangle hit, and PaintAt colours around
 * that point. PaintAt then goes over the listed parts, not just the one hit, so a stroke near a
 * joint between two parts marks both. The brush keeps only its colour and radius; the texels and
 * their upload belong to Paintable.
 */
#include "platform/paint/PaintBrush.h"

#include <cmath>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/paint/Paintable.h"
#include "platform/mesh/Mesh.h"

namespace hideout {

PaintBrush::PaintBrush() { receivesFrameSteps_ = false; }

bool PaintBrush::Paint(const Ray& ray, float maxDistance) {
    PaintHit hit;
    return RaycastPaintables(ray, hit, maxDistance) && PaintAt(hit.point);
}

bool PaintBrush::PaintAt(const Vector3& worldPoint) {
    // Written as a negated test so that a NaN radius is refused along with zero and negative ones.
    if (!(radius > 0.0f) || !Mathf::IsFinite(worldPoint)) return false;
    const float r2 = radius * radius;
    // Copy: nothing here should change the list, but a part may be switched off by a handler.
    const std::vector<Paintable*> parts = Paintable::All();
    bool painted = false;
    for (Paintable* p : parts) {
        // Cheap reject before PaintSphere, which would otherwise build the texel map of a part the
        // brush cannot reach.
        if (p->worldBounds().SqrDistance(worldPoint) > r2) continue;
        if (p->PaintSphere(worldPoint, radius, color) > 0) {
            p->ApplyPaint();
            painted = true;
        }
    }
    return painted;
}

bool PaintBrush::RaycastPaintables(const Ray& ray, PaintHit& hit, float maxDistance) {
    if (!Mathf::IsFinite(ray.origin) || !Mathf::IsFinite(ray.direction) || ray.direction.sqrMagnitude() == 0.0f) return false;
    // Shrinks with each accepted hit and is shared by all parts, so later boxes and triangles
    // farther away are skipped.
    float best = maxDistance;
    bool found = false;
    for (Paintable* p : Paintable::All()) {
        float entry = 0.0f;
        if (!p->worldBounds().IntersectRay(ray, entry) || entry > best) continue;
        const Mesh* mesh = p->paintableMesh();
        if (!mesh) continue;
        // Into object space without renormalising, so the ray parameter stays a world distance.
        const Matrix4x4 toWorld = p->transform()->localToWorldMatrix();
        const Matrix4x4 toLocal = toWorld.inverse();
        const Vector3 o = toLocal.MultiplyPoint3x4(ray.origin);
        const Vector3 d = toLocal.MultiplyVector(ray.direction);
        const auto& v = mesh->vertices;
        const auto& idx = mesh->indices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3& a = v[idx[t]];
            const Vector3 e1 = v[idx[t + 1]] - a, e2 = v[idx[t + 2]] - a;
            const Vector3 pv = Vector3::Cross(d, e2);
            const float det = Vector3::Dot(e1, pv);
            // A determinant near zero means the ray runs along the triangle's plane. Its sign is
            // not tested, which is why both faces count.
            if (std::fabs(det) < 1e-12f) continue;
            const float inv = 1.0f / det;
            const Vector3 s = o - a;
            const float u = Vector3::Dot(s, pv) * inv;
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 q = Vector3::Cross(s, e1);
            const float w = Vector3::Dot(d, q) * inv;
            if (w < 0.0f || u + w > 1.0f) continue;
            const float dist = Vector3::Dot(e2, q) * inv;
            if (!(dist >= 0.0f) || dist > best) continue;
            best = dist;
            found = true;
            hit.paintable = p;
            hit.distance = dist;
            hit.point = ray.GetPoint(dist);
            hit.triangleIndex = static_cast<int>(t / 3);
            // Normals go to world space by the inverse transpose.
            const Vector3 n = Vector3::Cross(e1, e2);
            hit.normal = toLocal.transpose().MultiplyVector(n).normalized();
            const auto& uv = mesh->uv;
            // u weighs the second corner, w the third and the rest goes to the first: u = 0.25, w
            // = 0.25 leaves 0.5.
            hit.uv = uv[idx[t]] * (1.0f - u - w) + uv[idx[t + 1]] * u + uv[idx[t + 2]] * w;
        }
    }
    return found;
}

} // namespace hideout
