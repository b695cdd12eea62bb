/*
 * Keeps a mesh's derived data in step with its public arrays: normals, bounds and the change
 * counters. After a hand edit, MarkChanged rebuilds the bounds and raises both counters, while
 * Append does its own bookkeeping. The two Recalculate methods leave the counters alone, so a
 * watcher learns of their work only after MarkChanged.
 */
#include "platform/mesh/Mesh.h"

namespace hideout {

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3::zero());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // An out-of-range index skips its triangle here; IsValid is what reports it.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // Clockwise seen from the front in a left-handed frame: (b-a) x (c-a) points outwards.
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal.
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (auto& n : normals) n = n.normalized();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices.front(), mx = vertices.front();
    for (const auto& v : vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

bool Mesh::IsValid() const {
    const size_t n = vertices.size();
    if ((!normals.empty() && normals.size() != n) || (!uv.empty() && uv.size() != n) || (!colors.empty() && colors.size() != n) ||
        indices.size() % 3 != 0)
        return false;
    for (uint32_t i : indices)
        if (i >= n) return false;
    // Added in 64 bits, since 0xffffffff + 1 would wrap to 0 in 32 and pass.
    for (const auto& s : subMeshes)
        if (uint64_t(s.firstIndex) + s.indexCount > indices.size()) return false;
    return true;
}

namespace {
uint64_t changeCount = 0;
} // namespace

uint64_t Mesh::changes() { return changeCount; }

void Mesh::MarkChanged() {
    RecalculateBounds();
    ++version_;
    ++changeCount;
}

void Mesh::Append(const Mesh& other, const Vector3& offset) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // An empty mesh counts as having every array, so the first part appended brings its own
    // without padding.
    const bool hadNormals = !normals.empty() || vertices.empty();
    const bool hadUv = !uv.empty() || vertices.empty();
    const bool hadColors = !colors.empty() || vertices.empty();
    for (const auto& v : other.vertices) vertices.push_back(v + offset);
    // Keeps an optional array empty or one per vertex. Four uncoloured vertices plus three
    // coloured ones give four whites, then the three colours.
    auto fill = [&](auto& dst, const auto& src, bool had, auto neutral) {
        if (!had && src.empty()) return;
        if (!had) dst.assign(base, neutral);
        if (src.empty())
            dst.insert(dst.end(), other.vertices.size(), neutral);
        else
            dst.insert(dst.end(), src.begin(), src.end());
    };
    fill(normals, other.normals, hadNormals, Vector3::up());
    fill(uv, other.uv, hadUv, Vector2::zero());
    fill(colors, other.colors, hadColors, Color::white());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    // Only the new vertices widen the bounds: a mesh built from many parts stays linear to build.
    if (vertices.size() > base) {
        Vector3 mn = vertices[base], mx = vertices[base];
        for (size_t i = base; i < vertices.size(); ++i) {
            mn = Vector3::Min(mn, vertices[i]);
            mx = Vector3::Max(mx, vertices[i]);
        }
        // An empty mesh's old bounds enclose no vertex and would wrongly widen the box.
        if (base > 0) {
            mn = Vector3::Min(mn, bounds_.min());
            mx = Vector3::Max(mx, bounds_.max());
        }
        bounds_.SetMinMax(mn, mx);
    }
    ++version_;
    ++changeCount;
}

} // namespace hideout
