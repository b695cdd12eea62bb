#pragma once
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Paintable;

// Where a ray met a paintable mesh.
struct PaintHit {
    Paintable* paintable = nullptr;
    Vector3 point;
    Vector3 normal; // of the triangle's front face, world space
    float distance = 0.0f;
    Vector2 uv;
    int triangleIndex = -1;
};

} // namespace hideout
