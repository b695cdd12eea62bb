#pragma once
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

// Where a camera stands, where it looks and how wide it sees.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
    float fieldOfView = 60.0f; // vertical, degrees

    // Position and field of view linearly, rotation along the shorter arc.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
                Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
    }
};

} // namespace hideout
