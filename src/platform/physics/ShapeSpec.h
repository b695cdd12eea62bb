#pragma once
#include <cstdint>
#include <cstring>

#include "platform/math/Vector3.h"

namespace hideout {

class Mesh;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };

// A collider's shape in world units, as its fields and the object's scale give it. Two specs
// that compare equal build the same shape.
struct ShapeSpec {
    ShapeKind kind = ShapeKind::Box;
    int axis = 1;                 // capsule axis: 0 x, 1 y, 2 z
    Vector3 center;               // shape origin in the object's frame, scaled but not rotated
    Vector3 halfExtents;          // box
    float radius = 0.0f;          // sphere, capsule
    float halfSegment = 0.0f;     // capsule: half the distance between the cap centres
    const Mesh* mesh = nullptr;   // meshes: the source, its version and the scale baked in
    uint64_t meshVersion = 0;
    Vector3 meshScale;

    bool operator==(const ShapeSpec& o) const {
        return kind == o.kind && axis == o.axis && center.Equals(o.center) && halfExtents.Equals(o.halfExtents) &&
               radius == o.radius && halfSegment == o.halfSegment && mesh == o.mesh &&
               meshVersion == o.meshVersion && meshScale.Equals(o.meshScale);
    }
    bool operator!=(const ShapeSpec& o) const { return !(*this == o); }
};

// A collider's own fields, compared bytewise at every sync to notice edits cheaply.
struct ColliderFields {
    float f[6] = {};
    const void* ref = nullptr;
    uint64_t version = 0;

    bool operator==(const ColliderFields& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    bool operator!=(const ColliderFields& o) const { return !(*this == o); }
};

} // namespace hideout
