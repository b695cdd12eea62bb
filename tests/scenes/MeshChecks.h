/*
 * Measures whether a mesh's triangles share texture space, by laying a grid of points over the UV
 * square and counting those that more than one triangle covers.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/mesh/Mesh.h"

namespace hideout::test {

// How many sample points of a grid over the UV square lie strictly inside more than one triangle.
inline int OverlappingUvSamples(const Mesh& m, int grid = 128) {
    std::vector<int> covered(grid * grid, 0);
    for (size_t t = 0; t < m.indices.size(); t += 3) {
        const Vector2 a = m.uv[m.indices[t]], b = m.uv[m.indices[t + 1]], c = m.uv[m.indices[t + 2]];
        // Twice the signed area. Its sign depends on the winding and cancels in the weights below,
        // so both windings work.
        const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        // A triangle with no UV area covers nothing and would cause a division by zero.
        if (std::fabs(area) < 1e-9f) continue;
        const int x0 = std::max(0, int(std::min({a.x, b.x, c.x}) * grid)),
                  x1 = std::min(grid - 1, int(std::max({a.x, b.x, c.x}) * grid));
        const int y0 = std::max(0, int(std::min({a.y, b.y, c.y}) * grid)),
                  y1 = std::min(grid - 1, int(std::max({a.y, b.y, c.y}) * grid));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                // Samples sit at cell centres: cell 0 of 128 is tested at 0.5 / 128.
                const Vector2 p((x + 0.5f) / grid, (y + 0.5f) / grid);
                const float w0 = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                const float w1 = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                const float w2 = 1.0f - w0 - w1;
                // The margin keeps points on an edge shared by neighbouring triangles from
                // counting twice.
                if (w0 > 1e-4f && w1 > 1e-4f && w2 > 1e-4f) ++covered[y * grid + x];
            }
        }
    }
    return static_cast<int>(std::count_if(covered.begin(), covered.end(), [](int n) { return n > 1; }));
}

} // namespace hideout::test
