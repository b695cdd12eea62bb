#pragma once
#include "platform/nav/NavMeshBuildSource.h"

namespace hideout::test {

// An axis-aligned box as bake input, faces clockwise seen from outside.
inline NavMeshBuildSource Box(const Vector3& min, const Vector3& max, bool walkable = true) {
    NavMeshBuildSource s;
    s.walkable = walkable;
    const Vector3 c = (min + max) * 0.5f;
    const Vector3 h = (max - min) * 0.5f;
    const Vector3 X(h.x, 0, 0), Y(0, h.y, 0), Z(0, 0, h.z);
    // Per face: its centre offset and two half axes u, v with Cross(u, v) along the outward normal.
    const Vector3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
    for (const auto& f : faces) {
        const Vector3 fc = c + f[0], u = f[1], v = f[2];
        const uint32_t base = static_cast<uint32_t>(s.vertices.size());
        s.vertices.insert(s.vertices.end(), {fc - u - v, fc - u + v, fc + u + v, fc + u - v});
        s.indices.insert(s.indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
    }
    return s;
}

// A 20 x 20 m floor with its top at y = 0 and a wall across the middle: x in [-0.25, 0.25],
// z in [-6, 6], 2 m high. Going from x = -5 to x = 5 means walking round one of its ends.
inline std::vector<NavMeshBuildSource> FloorWithWall() {
    return {Box({-10, -0.2f, -10}, {10, 0, 10}), Box({-0.25f, 0, -6}, {0.25f, 2, 6}, false)};
}

inline bool InsideWall(const Vector3& p) { return p.x > -0.25f && p.x < 0.25f && p.z > -6 && p.z < 6; }

} // namespace hideout::test
