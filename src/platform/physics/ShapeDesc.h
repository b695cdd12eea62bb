#pragma once
#include <bit>
#include <cstdint>

#include "platform/math/Vector3.h"

namespace hideout {

class Mesh;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

// A collider's shape in world units, as its fields and the object's scale give it. Two descriptions
// that compare equal build the same shape.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    int axis = 1;               // capsule axis: 0 x, 1 y, 2 z
    Vector3 center;             // shape origin in the object's frame, scaled but not rotated
    Vector3 halfExtents;        // box
    float radius = 0.0f;        // sphere, capsule
    float halfSegment = 0.0f;   // capsule: half the distance between the cap centres
    const Mesh* mesh = nullptr; // meshes: the source, its version and the scale baked in
    uint64_t meshVersion = 0;
    Vector3 meshScale;

    bool operator==(const ShapeDesc& o) const {
        return kind == o.kind && axis == o.axis && center.Equals(o.center) && halfExtents.Equals(o.halfExtents) &&
               radius == o.radius && halfSegment == o.halfSegment && mesh == o.mesh && meshVersion == o.meshVersion &&
               meshScale.Equals(o.meshScale);
    }
    bool operator!=(const ShapeDesc& o) const { return !(*this == o); }
};

// A collider's own fields, compared at every sync to notice edits cheaply. Collider::Fields
// sets every member.
struct ColliderFields {
    float f[6];
    const void* ref;
    uint64_t version;

    // Bitwise, so an unchanged NaN compares equal.
    bool operator==(const ColliderFields& o) const {
        for (int i = 0; i < 6; ++i)
            if (std::bit_cast<uint32_t>(f[i]) != std::bit_cast<uint32_t>(o.f[i])) return false;
        return ref == o.ref && version == o.version;
    }
    bool operator!=(const ColliderFields& o) const { return !(*this == o); }
};

} // namespace hideout
