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

    // Round `centre`: the bearing from it turns along the shorter arc and the distance changes
    // linearly, and the camera faces the centre throughout.
    static CameraPose Around(const Vector3& centre, const CameraPose& a, const CameraPose& b, float t) {
        const Vector3 from = a.position - centre, to = b.position - centre;
        const float da = from.magnitude(), db = to.magnitude();
        if (da < 1e-3f || db < 1e-3f) return Lerp(a, b, t);
        const Quaternion turn = Quaternion::SlerpUnclamped(Quaternion::identity(), Quaternion::FromToRotation(from, to), t);
        const Vector3 position = centre + (turn * (from / da)) * Mathf::Lerp(da, db, t);
        const Vector3 look = centre - position;
        const Quaternion rotation =
            look.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(look) : Quaternion::Slerp(a.rotation, b.rotation, t);
        return {position, rotation, Mathf::Lerp(a.fieldOfView, b.fieldOfView, t)};
    }
};

} // namespace hideout
