#pragma once
#include <limits>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/paint/PaintHit.h"

namespace hideout {

// A sphere of paint: every texel of every enabled Paintable whose surface point lies within
// `radius` world metres of where it lands takes `color`.
class PaintBrush final : public Component {
public:
    PaintBrush();

    Color color = Color::white();
    float radius = 0.2f;

    // Paints where the ray first meets an enabled paintable within maxDistance. True when a texel
    // was painted.
    bool Paint(const Ray& ray, float maxDistance = 100.0f);
    bool PaintAt(const Vector3& worldPoint);

    // The closest hit of the ray on the triangles of the enabled paintables (both faces count).
    static bool RaycastPaintables(const Ray& ray, PaintHit& hit, float maxDistance = std::numeric_limits<float>::infinity());
};

} // namespace hideout
