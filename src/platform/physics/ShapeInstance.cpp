/*
 * Builds Bullet collision shapes from descriptions and answers ray, closest point, overlap, bounds
 * and texture queries on them. Build must succeed before any query that touches a mesh, because
 * those read the shape, planes or copied triangles it fills in. Queries carry world input into the
 * shape's frame, solve there and carry the result back, using closed formulas for boxes, spheres
 * and capsules and Bullet for much of the mesh work. The description's centre is not applied by
 * the queries, so the pose passed in must already include it.
 */
#include "platform/physics/ShapeInstance.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btSubSimplexConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <LinearMath/btGeometryUtil.h>

#include <algorithm>
#include <cmath>

#include "platform/mesh/Mesh.h"

namespace hideout {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHullMargin = 0.01f;
// Bullet rounds box edges by the margin; kept small so casts stay close to the true box.
constexpr float kBoxMargin = 0.01f;

btVector3 AxisVector(int axis) { return btVector3(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f); }

// Closest point of triangle abc to p, found by the Voronoi region p lies in.
btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The d values are projections of p, taken from each corner, onto edges ab and ac. Their signs
    // tell which corner, edge or face region holds p, and the corner and edge tests must fail
    // before the face formula applies.
    const btVector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const btVector3 bp = p - b;
    const float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The divisor d1 - d3 equals the squared length of ab, so the quotient is the position along
    // the edge. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 is 4 and d3 is
    // -12, giving 4/16 and the point (1,0,0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const btVector3 cp = p - c;
    const float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // The three region values are unnormalised barycentric weights; dividing by their sum projects
    // p onto the face.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

// Entry distance of a ray into a sphere the origin is outside of.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, float r, float& t) {
    const btVector3 m = o - c;
    // Treats the quadratic's leading coefficient as 1, so d must be unit length. From (-5,0,0)
    // along +x at a radius 2 sphere on the origin, b is -5, cc is 21 and disc is 4, giving t = 5 -
    // 2 = 3.
    const float b = m.dot(d);
    const float cc = m.length2() - r * r;
    // Outside the sphere and heading away from it, so both roots lie behind the origin.
    if (cc > 0 && b > 0) return false;
    const float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Clips the ray to a box; false when it misses.
bool RayAabb(const btVector3& o, const btVector3& d, const btVector3& mn, const btVector3& mx, float maxT, float& t0, float& t1) {
    // Starting at zero keeps the interval ahead of the origin; a ray that begins inside the box
    // gets an entry distance of 0.
    t0 = 0;
    t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so only its position between
        // them matters, and the division by nearly zero is avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float a = (mn[i] - o[i]) / d[i], b = (mx[i] - o[i]) / d[i];
        // A negative direction reaches the maximum face first, so the pair is put back in entry,
        // exit order.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

struct ClosestTriangleRay : btTriangleRaycastCallback {
    // Triangles facing away from the ray are skipped, so winding decides which side of a mesh can
    // be hit.
    ClosestTriangleRay(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int /*partId*/, int triangleIndex) override {
        best = fraction;
        hitNormal = normal;
        triangle = triangleIndex;
        // Bullet takes the returned fraction as its new limit and reports only nearer hits after
        // it. The last report is therefore the nearest, and no comparison is needed here.
        return fraction;
    }
    float best = 1.0f;
    btVector3 hitNormal{0, 0, 0};
    int triangle = -1;
};

struct SphereTriangleTest : btTriangleCallback {
    btVector3 center;
    float r2 = 0;
    bool found = false;
    void processTriangle(btVector3* tri, int /*partId*/, int /*triangleIndex*/) override {
        // The callback has no way to stop the traversal, so later triangles are merely skipped
        // cheaply.
        if (found) return;
        if ((ClosestOnTriangle(center, tri[0], tri[1], tri[2]) - center).length2() <= r2) found = true;
    }
};

} // namespace

// A triangle shape points into the triangle array, which points into the vectors. Members are
// destroyed in reverse order of declaration, which would free that data before the shape, so the
// shape goes first.
ShapeInstance::~ShapeInstance() { shape.reset(); }

bool ShapeInstance::Build(const ShapeDesc& s) {
    // The same order as in the destructor: the shape and its array go before the vectors they
    // refer to. A failed build leaves no shape behind, though the new description is kept.
    shape.reset();
    triangles.reset();
    vertices.clear();
    indices.clear();
    uv.clear();
    planes.clear();
    desc = s;
    const float numbers[] = {s.center.x, s.center.y,    s.center.z,    s.halfExtents.x, s.halfExtents.y, s.halfExtents.z,
                             s.radius,   s.halfSegment, s.meshScale.x, s.meshScale.y,   s.meshScale.z};
    // One NaN or infinity would spread through bounds and contact results, so any such number
    // rejects the description, even one this kind does not use.
    for (float f : numbers)
        if (!std::isfinite(f)) return false;
    switch (s.kind) {
        case ShapeKind::Box: {
            // The sign of an extent is ignored here and in the queries alike, so both see the same
            // box.
            const btVector3 half(std::fabs(s.halfExtents.x), std::fabs(s.halfExtents.y), std::fabs(s.halfExtents.z));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside the box; thin boxes need a thinner one.
            box->setMargin(std::min(kBoxMargin, 0.5f * half[half.minAxis()]));
            shape = std::move(box);
            return true;
        }
        case ShapeKind::Sphere:
            shape = std::make_unique<btSphereShape>(std::max(0.0f, s.radius));
            return true;
        case ShapeKind::Capsule: {
            // Bullet takes the full distance between the cap centres, without the caps: a half
            // segment of 0.5 becomes a height of 1.
            const float r = std::max(0.0f, s.radius), h = 2.0f * std::max(0.0f, s.halfSegment);
            if (s.axis == 0)
                shape = std::make_unique<btCapsuleShapeX>(r, h);
            else if (s.axis == 2)
                shape = std::make_unique<btCapsuleShapeZ>(r, h);
            else
                shape = std::make_unique<btCapsuleShape>(r, h);
            return true;
        }
        case ShapeKind::ConvexMesh:
        case ShapeKind::TriangleMesh:
            break;
    }
    const Mesh* mesh = s.mesh;
    if (!mesh || mesh->vertices.empty()) return false;
    vertices.reserve(mesh->vertices.size());
    // Baking the scale into private copies means queries need no scaling and later edits to the
    // mesh do not reach this shape until it is built again.
    for (const Vector3& v : mesh->vertices) vertices.emplace_back(v.x * s.meshScale.x, v.y * s.meshScale.y, v.z * s.meshScale.z);
    if (s.kind == ShapeKind::ConvexMesh) {
        // The stride is the size of a btVector3, because each one carries a fourth float that must
        // be stepped over.
        auto hull = std::make_unique<btConvexHullShape>(&vertices[0].x(), static_cast<int>(vertices.size()),
                                                        static_cast<int>(sizeof(btVector3)));
        hull->setMargin(kHullMargin);
        btAlignedObjectArray<btVector3> points, eq;
        for (const auto& v : vertices) points.push_back(v);
        // These planes let queries decide whether a point is inside, which the cast and distance
        // solvers used below do not settle. The helper tries triples of points and tests each
        // candidate plane against the rest, so its cost climbs steeply with vertex count.
        btGeometryUtil::getPlaneEquationsFromVertices(points, eq);
        for (int i = 0; i < eq.size(); ++i) planes.push_back(eq[i]);
        shape = std::move(hull);
        return true;
    }
    if (!mesh->IsValid() || mesh->indices.size() < 3) {
        vertices.clear();
        return false;
    }
    // Leftover indices that form no whole triangle are dropped: 8 indices become 6, or two
    // triangles.
    indices.assign(mesh->indices.begin(), mesh->indices.end() - static_cast<long>(mesh->indices.size() % 3));
    uv = mesh->uv;
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices.size() / 3);
    // Bullet keeps these pointers instead of copying the data, so the index and vertex vectors
    // must not be resized or cleared while the shape lives.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = static_cast<int>(vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(btVector3));
    triangles = std::make_unique<btTriangleIndexVertexArray>();
    // The index type must match the int elements of the vector, or Bullet would read them at the
    // wrong width.
    triangles->addIndexedMesh(part, PHY_INTEGER);
    shape = std::make_unique<btBvhTriangleMeshShape>(triangles.get(), true);
    return true;
}

// A hull is measured by its bounding box, margin included, which overstates it. A triangle mesh
// reports zero, so it adds no weight to a volume-weighted centre.
float ShapeInstance::Volume() const {
    switch (desc.kind) {
        case ShapeKind::Box:
            return 8.0f * std::fabs(desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z);
        case ShapeKind::Sphere:
            return 4.0f / 3.0f * kPi * desc.radius * desc.radius * desc.radius;
        case ShapeKind::Capsule:
            // A cylinder between the cap centres plus one whole sphere made of the two caps.
            // Radius 1 and half segment 1 give pi * (2 + 4/3), about 10.47.
            return kPi * desc.radius * desc.radius * (2.0f * desc.halfSegment + 4.0f / 3.0f * desc.radius);
        case ShapeKind::ConvexMesh: {
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 e = mx - mn;
            return e.x() * e.y() * e.z();
        }
        case ShapeKind::TriangleMesh:
            return 0.0f;
    }
    return 0.0f;
}

// For a hull this is half the shortest side of its bounding box, an estimate that can exceed the
// true inscribed radius, as with a pyramid. A triangle mesh has no solid inside and gives zero.
float ShapeInstance::InscribedRadius() const {
    switch (desc.kind) {
        case ShapeKind::Box:
            return std::min({std::fabs(desc.halfExtents.x), std::fabs(desc.halfExtents.y), std::fabs(desc.halfExtents.z)});
        case ShapeKind::Sphere:
        case ShapeKind::Capsule:
            return desc.radius;
        case ShapeKind::ConvexMesh: {
            btVector3 mn, mx;
            shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 e = (mx - mn) * 0.5f;
            return e[e.minAxis()];
        }
        case ShapeKind::TriangleMesh:
            return 0.0f;
    }
    return 0.0f;
}

bool ShapeInstance::Ray(const btTransform& pose, const btVector3& from, const btVector3& dir, float maxDistance, float& distance,
                        btVector3& normal, int& triangle) const {
    // The pose holds only rotation and translation, so distances found in the shape's frame are
    // valid in the world and normals need only rotating back. Read the outputs only when the
    // result is true.
    const btTransform inv = pose.inverse();
    const btVector3 o = inv(from);
    const btVector3 d = inv.getBasis() * dir;
    triangle = -1;
    switch (desc.kind) {
        case ShapeKind::Box: {
            const btVector3 h(std::fabs(desc.halfExtents.x), std::fabs(desc.halfExtents.y), std::fabs(desc.halfExtents.z));
            if (std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z()) return false;
            // Intersects the three slabs between opposite faces, keeping the latest entry and
            // earliest exit. The range starts far behind the origin so that a box behind the ray
            // shows up as a negative entry. With half extents 1, origin (-3,0.5,0) and direction
            // +x, x gives entry 2 and exit 4, and the other axes pass as parallel.
            float tmin = -1e30f, tmax = 1e30f;
            int axis = -1;
            for (int i = 0; i < 3; ++i) {
                if (std::fabs(d[i]) < 1e-12f) {
                    if (std::fabs(o[i]) > h[i]) return false;
                    continue;
                }
                float t1 = (-h[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
                if (t1 > t2) std::swap(t1, t2);
                if (t1 > tmin) {
                    tmin = t1;
                    axis = i;
                }
                tmax = std::min(tmax, t2);
                if (tmin > tmax) return false;
            }
            // No axis is set when the direction is practically zero on all three.
            if (axis < 0 || tmin < 0 || tmin > maxDistance) return false;
            btVector3 n(0, 0, 0);
            // The ray enters through the face that opposes its direction, on the axis whose slab
            // was entered last.
            n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
            distance = tmin;
            normal = pose.getBasis() * n;
            return true;
        }
        case ShapeKind::Sphere: {
            const float r = desc.radius;
            if (o.length2() <= r * r) return false;
            float t;
            if (!RaySphere(o, d, btVector3(0, 0, 0), r, t) || t > maxDistance) return false;
            distance = t;
            normal = pose.getBasis() * ((o + d * t) / r);
            return true;
        }
        case ShapeKind::Capsule: {
            const float r = desc.radius, hs = desc.halfSegment;
            const btVector3 a = AxisVector(desc.axis);
            // The closest point on the segment between cap centres decides whether the origin is
            // already inside.
            const float s = std::clamp(o.dot(a), -hs, hs);
            if ((o - a * s).length2() <= r * r) return false;
            float best = 1e30f;
            btVector3 bestN(0, 0, 0);
            // Removing the part along the axis turns the side wall into a circle test in the plane
            // across it. The shortened direction is no longer unit length, so its squared length A
            // stays in the quadratic.
            const btVector3 op = o - a * o.dot(a), dp = d - a * d.dot(a);
            const float A = dp.length2();
            // With A near zero the ray runs along the axis and can only enter through a cap.
            if (A > 1e-12f) {
                const float B = op.dot(dp), C = op.length2() - r * r;
                const float disc = B * B - A * C;
                if (disc >= 0) {
                    const float t = (-B - std::sqrt(disc)) / A;
                    const btVector3 p = o + d * t;
                    // The formula describes an endless cylinder; hits beyond the cap centres are
                    // discarded and left to the spheres.
                    if (t >= 0 && std::fabs(p.dot(a)) <= hs) {
                        best = t;
                        bestN = (p - a * p.dot(a)) / r;
                    }
                }
            }
            // Testing whole spheres is enough. Their buried halves lie inside the capsule, and a
            // ray from outside crosses its surface before reaching them, so they cannot give the
            // nearest hit.
            for (float end : {-hs, hs}) {
                float t;
                if (RaySphere(o, d, a * end, r, t) && t < best) {
                    best = t;
                    bestN = (o + d * t - a * end) / r;
                }
            }
            if (best > maxDistance) return false;
            distance = best;
            normal = pose.getBasis() * bestN;
            return true;
        }
        case ShapeKind::ConvexMesh:
        case ShapeKind::TriangleMesh:
            break;
    }
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    float t0, t1;
    // Rejects rays that miss the bounds before any costly mesh work and supplies the stretch worth
    // casting over.
    if (!RayAabb(o, d, mn, mx, maxDistance, t0, t1)) return false;
    // Cast across the box only: long rays lose precision.
    const btVector3 a = o + d * std::max(0.0f, t0 - 0.01f), b = o + d * std::min(maxDistance, t1 + 0.01f);
    // Fractions below are relative to the shortened stretch, so its start is added back. Entry 50,
    // exit 52 and a far limit of 100 give start 49.99 and span 2.02; a fraction of 0.5 is then
    // distance 51.
    const float span = (b - a).length(), start = std::max(0.0f, t0 - 0.01f);
    if (desc.kind == ShapeKind::ConvexMesh) {
        bool inside = true;
        // A point in front of any one face plane is outside. Starting behind them all means
        // starting inside, which is no hit, as for the simple shapes.
        for (const auto& pl : planes)
            if (pl.dot(o) + pl[3] > 0) {
                inside = false;
                break;
            }
        if (inside) return false;
        // A sphere of radius zero turns Bullet's convex sweep into a ray cast.
        btSphereShape point(0.0f);
        btVoronoiSimplexSolver solver;
        btSubsimplexConvexCast caster(&point, static_cast<const btConvexShape*>(shape.get()), &solver);
        btConvexCast::CastResult result;
        result.m_fraction = 1.0f;
        const btTransform id = btTransform::getIdentity();
        const btQuaternion none = btQuaternion::getIdentity();
        if (!caster.calcTimeOfImpact(btTransform(none, a), btTransform(none, b), id, id, result)) return false;
        // A fraction of 1 means the end was reached without contact, and a near-zero normal could
        // not be normalised.
        if (result.m_normal.length2() <= 1e-4f || result.m_fraction >= 1.0f) return false;
        distance = start + result.m_fraction * span;
        if (distance > maxDistance) return false;
        normal = pose.getBasis() * result.m_normal.normalized();
        return true;
    }
    ClosestTriangleRay cb(a, b);
    static_cast<btBvhTriangleMeshShape*>(shape.get())->performRaycast(&cb, a, b);
    if (cb.triangle < 0) return false;
    distance = start + cb.best * span;
    if (distance > maxDistance) return false;
    normal = pose.getBasis() * cb.hitNormal.normalized();
    // Counts triangles in the copied index list, the numbering TextureCoord expects.
    triangle = cb.triangle;
    return true;
}

// A point inside is returned unchanged with the flag set; otherwise the result is a world position
// on the surface. A triangle mesh never sets the flag, since it is treated as a surface and not a
// volume.
btVector3 ShapeInstance::ClosestPoint(const btTransform& pose, const btVector3& p, bool& inside) const {
    const btVector3 lp = pose.invXform(p);
    inside = false;
    switch (desc.kind) {
        case ShapeKind::Box: {
            const btVector3 q(std::clamp(lp.x(), -std::fabs(desc.halfExtents.x), std::fabs(desc.halfExtents.x)),
                              std::clamp(lp.y(), -std::fabs(desc.halfExtents.y), std::fabs(desc.halfExtents.y)),
                              std::clamp(lp.z(), -std::fabs(desc.halfExtents.z), std::fabs(desc.halfExtents.z)));
            // Clamping changes nothing only when every coordinate was already within the box, so
            // exact comparison works.
            if (q == lp) {
                inside = true;
                return p;
            }
            return pose(q);
        }
        case ShapeKind::Sphere: {
            const float len = lp.length();
            if (len <= desc.radius) {
                inside = true;
                return p;
            }
            // Pulls the point straight towards the centre: radius 2 and local point (0,0,8) scale
            // by 0.25 to (0,0,2).
            return pose(lp * (desc.radius / len));
        }
        case ShapeKind::Capsule: {
            const btVector3 a = AxisVector(desc.axis);
            // Reduces the capsule to a sphere around the nearest point of its segment, so the
            // remaining steps match the sphere case.
            const btVector3 q = a * std::clamp(lp.dot(a), -desc.halfSegment, desc.halfSegment);
            const btVector3 d = lp - q;
            const float len = d.length();
            if (len <= desc.radius) {
                inside = true;
                return p;
            }
            return pose(q + d * (desc.radius / len));
        }
        case ShapeKind::ConvexMesh: {
            inside = true;
            for (const auto& pl : planes)
                if (pl.dot(lp) + pl[3] > 0) {
                    inside = false;
                    break;
                }
            if (inside) return p;
            btSphereShape point(0.0f);
            btVoronoiSimplexSolver solver;
            // No penetration solver is given, because the plane test has already returned for
            // points inside the hull.
            btGjkPairDetector gjk(&point, static_cast<const btConvexShape*>(shape.get()), &solver, nullptr);
            btGjkPairDetector::ClosestPointInput in;
            in.m_transformA = btTransform(btQuaternion::getIdentity(), lp);
            in.m_transformB = btTransform::getIdentity();
            btPointCollector out;
            gjk.getClosestPoints(in, out, nullptr);
            // The hull sits at identity for the solver, so its point is in the shape's frame and
            // still needs the pose. Without a result p comes back, which OverlapsSphere reads as
            // distance zero.
            return out.m_hasResult ? pose(out.m_pointInWorld) : p;
        }
        case ShapeKind::TriangleMesh: {
            btVector3 best = lp;
            float bestD = 1e30f;
            // Visits every triangle without using the tree, so the cost grows with mesh size. An
            // empty list leaves the starting value, the query point.
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                const btVector3 q = ClosestOnTriangle(lp, vertices[static_cast<size_t>(indices[i])],
                                                      vertices[static_cast<size_t>(indices[i + 1])],
                                                      vertices[static_cast<size_t>(indices[i + 2])]);
                const float d = (q - lp).length2();
                if (d < bestD) {
                    bestD = d;
                    best = q;
                }
            }
            return pose(best);
        }
    }
    return p;
}

bool ShapeInstance::OverlapsSphere(const btTransform& pose, const btVector3& c, float r) const {
    if (desc.kind == ShapeKind::TriangleMesh) {
        // Counts contact with the surface alone: a sphere floating wholly inside a closed mesh
        // touches no triangle. The tree limits the exact tests to triangles near the sphere's
        // bounding box.
        SphereTriangleTest test;
        test.center = pose.invXform(c);
        test.r2 = r * r;
        const btVector3 e(r, r, r);
        static_cast<const btBvhTriangleMeshShape*>(shape.get())->processAllTriangles(&test, test.center - e, test.center + e);
        return test.found;
    }
    bool inside;
    const btVector3 q = ClosestPoint(pose, c, inside);
    return inside || (q - c).length2() <= r * r;
}

// Simple kinds get bounds from their exact dimensions, while meshes use Bullet's own, which can be
// padded by the collision margin.
void ShapeInstance::Aabb(const btTransform& pose, btVector3& mn, btVector3& mx) const {
    const btMatrix3x3& m = pose.getBasis();
    btVector3 e;
    switch (desc.kind) {
        case ShapeKind::Box: {
            const btVector3 h(std::fabs(desc.halfExtents.x), std::fabs(desc.halfExtents.y), std::fabs(desc.halfExtents.z));
            // Absolute rotation entries add up each axis's greatest reach whatever its sign. Half
            // extents (2,1,1) turned 90 degrees about z give (1,2,1).
            e = m.absolute() * h;
            break;
        }
        case ShapeKind::Sphere:
            e = btVector3(desc.radius, desc.radius, desc.radius);
            break;
        case ShapeKind::Capsule: {
            // The segment's reach along each world axis is widened by the radius, which is the
            // same in every direction.
            const btVector3 a = (m * AxisVector(desc.axis)).absolute() * desc.halfSegment;
            e = a + btVector3(desc.radius, desc.radius, desc.radius);
            break;
        }
        default:
            shape->getAabb(pose, mn, mx);
            return;
    }
    mn = pose.getOrigin() - e;
    mx = pose.getOrigin() + e;
}

Vector2 ShapeInstance::TextureCoord(int triangle, const btVector3& localPoint) const {
    const size_t i = static_cast<size_t>(triangle) * 3;
    // Must come before the indexing below. It also covers shapes without triangles and meshes
    // whose uv count differs from the vertex count, all of which give a zero coordinate.
    if (triangle < 0 || i + 2 >= indices.size() || uv.size() != vertices.size()) return Vector2();
    const size_t i0 = static_cast<size_t>(indices[i]), i1 = static_cast<size_t>(indices[i + 1]),
                 i2 = static_cast<size_t>(indices[i + 2]);
    const btVector3 a = vertices[i0], b = vertices[i1], c = vertices[i2];
    // The point must be in the shape's frame at baked scale, since it is compared with the scaled
    // vertices.
    const btVector3 v0 = b - a, v1 = c - a, v2 = localPoint - a;
    const float d00 = v0.dot(v0), d01 = v0.dot(v1), d11 = v1.dot(v1), d20 = v2.dot(v0), d21 = v2.dot(v1);
    const float denom = d00 * d11 - d01 * d01;
    // A triangle with almost no area has no usable weights, so its first corner's coordinate
    // stands for all of it.
    if (std::fabs(denom) < 1e-20f) return uv[i0];
    // Barycentric weights that sum to 1. For corners (0,0,0), (2,0,0), (0,2,0) and point
    // (1,0.5,0), denom is 16, v is 8/16, w is 4/16 and u is the remaining 0.25.
    const float v = (d11 * d20 - d01 * d21) / denom, w = (d00 * d21 - d01 * d20) / denom, u = 1.0f - v - w;
    return uv[i0] * u + uv[i1] * v + uv[i2] * w;
}

} // namespace hideout
