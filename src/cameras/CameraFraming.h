#pragma once
#include <cstdint>

#include "platform/math/Vector3.h"

namespace hideout {

// Where a camera can stand to show the character: out of walls and props (`layers`), with a
// clear line to what it films. Shared by the orbit camera and the death camera.
class CameraFraming {
public:
    static constexpr float kProbeRadius = 0.2f; // the camera's own size against walls
    // The widest screen a camera is framed for (21:9 and a little more), and the room kept between
    // the corners of its near plane and a wall, for props drawn a little outside their colliders.
    static constexpr float kWidestAspect = 2.4f;
    static constexpr float kNearPlaneClearance = 0.15f;

    // From the eye to a corner of the near plane of a camera `nearClip` deep, with a vertical
    // field of view of `fieldOfView` degrees, at `aspect` (width over height).
    static float NearPlaneReach(float nearClip, float fieldOfView, float aspect);
    // A probe that keeps the whole near plane, at any aspect up to kWidestAspect (or `aspect` when
    // wider), kNearPlaneClearance clear of walls; never smaller than kProbeRadius.
    static float ProbeRadiusFor(float nearClip, float fieldOfView, float aspect);

    // How far along `direction` (unit) from `from` a camera of `radius` can go, up to `length`,
    // before it meets something in `layers`.
    static float ClearDistance(const Vector3& from, const Vector3& direction, float length, uint32_t layers,
                               float radius = kProbeRadius);

    // Orbit camera: `wanted` seen from `pivot`, pulled in to what stands between. When that brings
    // it closer than `minDistance`, it rises over the pivot in steps (keeping its bearing) to the
    // first height with that much room; with room nowhere, it takes the spot with the most.
    static Vector3 Orbit(const Vector3& pivot, const Vector3& wanted, uint32_t layers, float minDistance,
                         float radius = kProbeRadius);

    // A blend's step from `from` to `to` that passes through nothing in `layers`: straight when
    // the way is clear, else over what stands between (the step lifted as little as it takes, up
    // to kGlideLift), else as far as the way is clear. Walls here have no roofs: a camera hops
    // over them rather than through.
    static constexpr float kGlideLift = 8.0f;
    static Vector3 Glide(const Vector3& from, const Vector3& to, uint32_t layers, float radius = kProbeRadius);

    // Death camera: a spot as far from `subject` as `wanted`, on a bearing turned from the wanted one
    // as little as it takes for nothing in `layers` to stand between it and the subject. `bearing`
    // carries the turn (degrees) from one frame to the next, so the camera keeps a good spot while
    // it stays good. With no clear bearing, the wanted one pulled in.
    static Vector3 Overlook(const Vector3& subject, const Vector3& wanted, uint32_t layers, float minDistance, float& bearing);
};

} // namespace hideout
