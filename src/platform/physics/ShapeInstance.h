#pragma once
// A collider shape for Bullet and for exact queries. Included by this module's sources only.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeDesc.h"

namespace hideout {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }

// A Bullet shape built from a description, with exact geometry for queries. Meshes are copied with
// the scale baked in.
struct ShapeInstance {
    ShapeInstance() = default;
    ~ShapeInstance();
    ShapeInstance(const ShapeInstance&) = delete;
    ShapeInstance& operator=(const ShapeInstance&) = delete;

    ShapeDesc desc;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::vector<Vector2> uv;
    std::vector<btVector3> planes; // convex hull faces: inside when dot(n, p) + w <= 0
    std::unique_ptr<btTriangleIndexVertexArray> triangles;

    // False when the description gives nothing to collide with (an empty or broken mesh).
    bool Build(const ShapeDesc& s);
    bool isConvex() const { return desc.kind != ShapeKind::TriangleMesh; }
    float Volume() const;
    float InscribedRadius() const;

    // Geometry with the shape's frame at `pose`. Ray: `dir` is unit; no hit from inside.
    bool Ray(const btTransform& pose, const btVector3& from, const btVector3& dir, float maxDistance, float& distance,
             btVector3& normal, int& triangle) const;
    btVector3 ClosestPoint(const btTransform& pose, const btVector3& p, bool& inside) const;
    bool OverlapsSphere(const btTransform& pose, const btVector3& c, float r) const;
    void Aabb(const btTransform& pose, btVector3& mn, btVector3& mx) const;
    Vector2 TextureCoord(int triangle, const btVector3& localPoint) const;
};

} // namespace hideout
