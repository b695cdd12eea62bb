#pragma once
#include <cstdint>

#include "platform/math/Vector3.h"

namespace hideout {

// Where a camera can stand to show the character: out of walls and props (`layers`), with a
// clear line to what it films. Shared by the orbit camera and the death camera.
class CameraFraming {
public:
    static constexpr float kProbeRadius = 0.2f; // the camera's own size against walls

    // How far along `direction` (unit) from `from` a camera can go, up to `length`, before it
    // meets something in `layers`.
    static float ClearDistance(const Vector3& from, const Vector3& direction, float length, uint32_t layers);

    // Orbit camera: `wanted` seen from `pivot`, pulled in to what stands between. When that brings
    // it closer than `minDistance`, it rises over the pivot in steps (keeping its bearing) to the
    // first height with that much room; with room nowhere, it takes the spot with the most.
    static Vector3 Orbit(const Vector3& pivot, const Vector3& wanted, uint32_t layers, float minDistance);

    // Death camera: a spot as far from `subject` as `wanted`, on a bearing turned from the wanted one
    // as little as it takes for nothing in `layers` to stand between it and the subject. `bearing`
    // carries the turn (degrees) from one frame to the next, so the camera keeps a good spot while
    // it stays good. With no clear bearing, the wanted one pulled in.
    static Vector3 Overlook(const Vector3& subject, const Vector3& wanted, uint32_t layers, float minDistance, float& bearing);
};

} // namespace hideout
