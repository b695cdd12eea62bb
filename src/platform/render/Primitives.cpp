/*
 * Builds meshes by sampling parametric surfaces on grids. Each shape cleans up its sizes and
 * segment counts, then gives EmitGrid a callback that turns a column and row into position, normal
 * and UV. EmitGrid appends vertices and indices after those already in the mesh, so a shape can be
 * put together from several grids, such as a side and its caps. Finish then names the mesh, fills
 * in the optional colour and marks it changed. The remaining methods work on finished meshes: they
 * move, join or recolour them.
 */
#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace hideout {

namespace {

constexpr float kTau = 2.0f * Mathf::PI;

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

// Appends a (cols+1) x (rows+1) grid of vertices as quads. The winding is chosen once per grid so
// that the triangles face along the given normals; zero-area triangles (poles, apexes) are skipped.
void EmitGrid(Mesh& mesh, int cols, int rows, const std::function<Vertex(int i, int j)>& at) {
    // Indices start after the vertices already present, which is what lets several grids share one
    // mesh.
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    const int stride = cols + 1;
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            const Vertex v = at(i, j);
            mesh.vertices.push_back(v.position);
            mesh.normals.push_back(v.normal);
            mesh.uv.push_back(v.uv);
        }
    }
    auto index = [&](int i, int j) { return base + static_cast<uint32_t>(j * stride + i); };
    auto pos = [&](uint32_t k) { return mesh.vertices[k]; };

    // Adds up how far the a-b-c and a-c-d cross products agree with the corner normals. For the +z
    // face of a unit box, u is -x, both cross products are (0, 0, -1) and the summed normal is (0,
    // 0, 4), so facing is -8 and the order is reversed. Summing over the grid lets collapsed
    // triangles, which add nothing, have no say.
    float facing = 0.0f;
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            const Vector3 n = mesh.normals[a] + mesh.normals[b] + mesh.normals[c] + mesh.normals[d];
            facing += Vector3::Dot(Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a)), n);
            facing += Vector3::Dot(Vector3::Cross(pos(c) - pos(a), pos(d) - pos(a)), n);
        }
    }
    const bool alongU = facing >= 0.0f;
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c) {
        // The cross product's length is twice the area, so this drops triangles whose length is
        // below 1e-7. Their vertices stay in the mesh, so the grid's index arithmetic still holds.
        if (Vector3::Cross(pos(b) - pos(a), pos(c) - pos(a)).sqrMagnitude() < 1e-14f) return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            const uint32_t a = index(i, j), b = index(i + 1, j), c = index(i + 1, j + 1), d = index(i, j + 1);
            if (alongU) {
                triangle(a, b, c);
                triangle(a, c, d);
            } else {
                triangle(a, c, b);
                triangle(a, d, c);
            }
        }
    }
}

// Must come after all grids are emitted, since the colour array is sized from the final vertex
// count. Without a colour the array is left alone.
MeshPtr Finish(MeshPtr mesh, const char* name, const std::optional<Color>& color) {
    mesh->name = name;
    if (color) mesh->colors.assign(mesh->vertices.size(), *color);
    mesh->MarkChanged();
    return mesh;
}

// NaN, infinity, zero and negative sizes all give the fallback, so later divisions by a radius or
// height never meet zero.
float PositiveOr(float v, float fallback) { return std::isfinite(v) && v > 0.0f ? v : fallback; }

// A face of an axis-aligned box: outward normal and the direction of its v texture axis; u runs
// to the right of someone looking at the face from outside.
struct Face {
    Vector3 normal;
    Vector3 vAxis;
    Vector3 uAxis() const { return Vector3::Cross(normal, vAxis); }
};

constexpr Face kBoxFaces[6] = {
    {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},  {{0, -1, 0}, {0, 0, -1}},
};

// Each box face gets its own cell of a 3 x 2 atlas, inset so painted seams do not bleed.
Vector2 AtlasUv(int face, float s, float t) {
    // Face 4 falls in column 1, row 1, so its cell starts at (1/3, 0.5). There s = 0 gives u =
    // 0.34 and t = 1 gives v = 0.99, just inside the cell's borders.
    constexpr float kInset = 0.02f;
    const float cellW = 1.0f / 3.0f, cellH = 0.5f;
    const float u0 = (face % 3) * cellW, v0 = (face / 3) * cellH;
    return {u0 + cellW * (kInset + (1.0f - 2.0f * kInset) * s), v0 + cellH * (kInset + (1.0f - 2.0f * kInset) * t)};
}

// Maps a unit-square UV into a rectangle of the texture.
Vector2 InRect(const Vector2& uv, float u0, float v0, float u1, float v1) {
    return {u0 + (u1 - u0) * uv.x, v0 + (v1 - v0) * uv.y};
}

// Picks the component of v along an axis-aligned direction and ignores that direction's sign, so
// half sizes stay positive for the faces that point to the negative side.
float AxisOf(const Vector3& axisVector, const Vector3& v) {
    return std::fabs(axisVector.x) * v.x + std::fabs(axisVector.y) * v.y + std::fabs(axisVector.z) * v.z;
}

} // namespace

MeshPtr Primitives::Box(const Vector3& size, std::optional<Color> color) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 half = size * 0.5f;
    for (int face = 0; face < 6; ++face) {
        const Face& f = kBoxFaces[face];
        const Vector3 u = f.uAxis();
        EmitGrid(*mesh, 1, 1, [&](int i, int j) {
            // Grid indices 0 and 1 become -1 and +1 along each face axis. Faces share no vertices,
            // which gives 24 in all and keeps the normals flat across each edge.
            const Vector3 p = Vector3::Scale(f.normal, half) + Vector3::Scale(u, half) * (2.0f * i - 1.0f) +
                              Vector3::Scale(f.vAxis, half) * (2.0f * j - 1.0f);
            return Vertex{p, f.normal, AtlasUv(face, float(i), float(j))};
        });
    }
    return Finish(mesh, "Box", color);
}

MeshPtr Primitives::RoundedBox(const Vector3& size, float radius, int segments, std::optional<Color> color) {
    const Vector3 half = size * 0.5f;
    const float smallest = std::min({half.x, half.y, half.z});
    // The radius cannot pass half the smallest side, or the inner box below would turn inside out.
    // A radius that is not finite counts as 0 and gives the plain box.
    const float r = std::clamp(std::isfinite(radius) ? radius : 0.0f, 0.0f, std::max(smallest, 0.0f));
    if (r <= 0.0f) return Box(size, color);
    segments = std::clamp(segments, 1, 32);
    const Vector3 inner = half - Vector3(r, r, r);

    // Sample positions along one face axis of half-size h: the two roundings and the flat part.
    auto samples = [&](float innerHalf) {
        std::vector<float> s;
        // Sine steps crowd the samples towards the outer edge. With innerHalf 0.4, r 0.1 and 2
        // segments the two loops give -0.5, -0.471, -0.4, 0.4, 0.471, 0.5; the middle gap is the
        // flat part. Both loops include k = 0, so there are 2 * (segments + 1) samples.
        for (int k = segments; k >= 0; --k) s.push_back(-(innerHalf + r * std::sin(k * 0.5f * Mathf::PI / segments)));
        for (int k = 0; k <= segments; ++k) s.push_back(innerHalf + r * std::sin(k * 0.5f * Mathf::PI / segments));
        return s;
    };

    auto mesh = std::make_shared<Mesh>();
    for (int face = 0; face < 6; ++face) {
        const Face& f = kBoxFaces[face];
        const Vector3 u = f.uAxis();
        const float hu = AxisOf(u, half), hv = AxisOf(f.vAxis, half), hn = AxisOf(f.normal, half);
        const std::vector<float> su = samples(AxisOf(u, inner)), sv = samples(AxisOf(f.vAxis, inner));
        const int n = static_cast<int>(su.size()) - 1;
        EmitGrid(*mesh, n, n, [&](int i, int j) {
            const Vector3 onBox = f.normal * hn + u * su[i] + f.vAxis * sv[j];
            // The nearest point of the inner box. The direction from it to the sharp box's surface
            // is the normal, and going r along it gives the rounded surface: flat over the face, a
            // cylinder along edges, a sphere at corners. The two points are at least r apart along
            // the face normal, so normalizing never meets a zero vector.
            const Vector3 core(std::clamp(onBox.x, -inner.x, inner.x), std::clamp(onBox.y, -inner.y, inner.y),
                               std::clamp(onBox.z, -inner.z, inner.z));
            const Vector3 normal = (onBox - core).normalized();
            return Vertex{core + normal * r, normal, AtlasUv(face, (su[i] + hu) / (2.0f * hu), (sv[j] + hv) / (2.0f * hv))};
        });
    }
    return Finish(mesh, "RoundedBox", color);
}

MeshPtr Primitives::Sphere(float radius, int segments, std::optional<Color> color) {
    radius = PositiveOr(radius, 0.5f);
    segments = std::clamp(segments, 3, 256);
    // At least two rings, so that even 3 segments have an equator between the poles.
    const int rings = std::max(2, segments / 2);
    auto mesh = std::make_shared<Mesh>();
    EmitGrid(*mesh, segments, rings, [&](int i, int j) {
        // Columns 0 and `segments` lie at the same place but carry u = 0 and u = 1; sharing one
        // column would squeeze the whole texture backwards into the last strip.
        const float lon = kTau * i / segments, lat = -0.5f * Mathf::PI + Mathf::PI * j / rings;
        const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        return Vertex{n * radius, n, {float(i) / segments, float(j) / rings}};
    });
    return Finish(mesh, "Sphere", color);
}

MeshPtr Primitives::Capsule(float radius, float height, int segments, std::optional<Color> color) {
    radius = PositiveOr(radius, 0.5f);
    // A height below the two caps is raised to 2 * radius, so halfBody is never meaningfully
    // negative. At exactly that height the body row has no area and EmitGrid skips its triangles.
    height = std::max(PositiveOr(height, 2.0f * radius), 2.0f * radius);
    segments = std::clamp(segments, 3, 256);
    const int capRings = std::max(2, segments / 4);
    const float halfBody = 0.5f * height - radius;
    // Latitudes of the bottom cap, then of the top cap; the body joins the two equators.
    struct Ring {
        float lat;
        float y;
    };
    std::vector<Ring> ringList;
    // With 2 cap rings the latitudes are -90, -45, 0 degrees at -halfBody, then 0, 45, 90 at
    // +halfBody. The equator appears twice, and the row between the two copies is the straight
    // body.
    for (int k = 0; k <= capRings; ++k) ringList.push_back({-0.5f * Mathf::PI * (1.0f - float(k) / capRings), -halfBody});
    for (int k = 0; k <= capRings; ++k) ringList.push_back({0.5f * Mathf::PI * float(k) / capRings, halfBody});
    auto mesh = std::make_shared<Mesh>();
    EmitGrid(*mesh, segments, static_cast<int>(ringList.size()) - 1, [&](int i, int j) {
        const float lon = kTau * i / segments, lat = ringList[j].lat;
        const Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
        const Vector3 p = n * radius + Vector3(0.0f, ringList[j].y, 0.0f);
        // v follows the height of the point instead of the ring number, so the texture is not
        // stretched over the long body row.
        return Vertex{p, n, {float(i) / segments, (p.y + 0.5f * height) / height}};
    });
    return Finish(mesh, "Capsule", color);
}

namespace {

// A flat disc at height y facing up (or down), as rings from the rim to the centre, its UVs in
// the square at (u0, v0) of side `side`.
void EmitDisc(Mesh& mesh, float radius, float y, bool up, int segments, float u0, float v0, float side) {
    const Vector3 n = up ? Vector3::up() : Vector3::down();
    EmitGrid(mesh, segments, 1, [&](int i, int j) {
        const float lon = kTau * i / segments, rr = j == 0 ? radius : 0.0f;
        const Vector3 p(std::sin(lon) * rr, y, std::cos(lon) * rr);
        // The factor 0.48 keeps the disc within 0.02 to 0.98 of its square, leaving a margin to
        // neighbouring parts of the texture. The caller must pass a radius above 0.
        const Vector2 unit(0.5f + 0.48f * p.x / radius, 0.5f + 0.48f * p.z / radius);
        return Vertex{p, n, InRect(unit, u0, v0, u0 + side, v0 + side)};
    });
}

} // namespace

MeshPtr Primitives::Cylinder(float radius, float height, int segments, std::optional<Color> color) {
    radius = PositiveOr(radius, 0.5f);
    height = PositiveOr(height, 1.0f);
    segments = std::clamp(segments, 3, 256);
    auto mesh = std::make_shared<Mesh>();
    EmitGrid(*mesh, segments, 1, [&](int i, int j) {
        const float lon = kTau * i / segments;
        const Vector3 n(std::sin(lon), 0.0f, std::cos(lon));
        // v stops at 0.49 because the caps start at 0.5. The rim vertices are not shared with the
        // caps, so the edge between side and cap is shaded hard.
        return Vertex{n * radius + Vector3(0.0f, (j - 0.5f) * height, 0.0f), n, {float(i) / segments, 0.49f * j}};
    });
    EmitDisc(*mesh, radius, 0.5f * height, true, segments, 0.0f, 0.5f, 0.5f);
    EmitDisc(*mesh, radius, -0.5f * height, false, segments, 0.5f, 0.5f, 0.5f);
    return Finish(mesh, "Cylinder", color);
}

MeshPtr Primitives::Cone(float radius, float height, int segments, std::optional<Color> color) {
    radius = PositiveOr(radius, 0.5f);
    height = PositiveOr(height, 1.0f);
    segments = std::clamp(segments, 3, 256);
    auto mesh = std::make_shared<Mesh>();
    EmitGrid(*mesh, segments, 2, [&](int i, int j) {
        const float lon = kTau * i / segments, t = 0.5f * j;
        const Vector3 radial(std::sin(lon), 0.0f, std::cos(lon));
        // Perpendicular to the slope, which runs radius inwards for height upwards. Radius 3 and
        // height 4 give a normal 0.8 outwards and 0.6 up. The apex vertices keep one normal per
        // column, so the shading stays round up to the tip.
        const Vector3 n = (radial * height + Vector3(0.0f, radius, 0.0f)).normalized();
        const Vector3 p = radial * (radius * (1.0f - t)) + Vector3(0.0f, (t - 0.5f) * height, 0.0f);
        return Vertex{p, n, {float(i) / segments, 0.49f * t}};
    });
    EmitDisc(*mesh, radius, -0.5f * height, false, segments, 0.25f, 0.5f, 0.5f);
    return Finish(mesh, "Cone", color);
}

MeshPtr Primitives::Plane(float width, float depth, int subdivisions, std::optional<Color> color) {
    width = PositiveOr(width, 1.0f);
    depth = PositiveOr(depth, 1.0f);
    // The upper limit of 512 gives 513 x 513 = 263,169 vertices.
    subdivisions = std::clamp(subdivisions, 1, 512);
    auto mesh = std::make_shared<Mesh>();
    EmitGrid(*mesh, subdivisions, subdivisions, [&](int i, int j) {
        const float s = float(i) / subdivisions, t = float(j) / subdivisions;
        return Vertex{{(s - 0.5f) * width, 0.0f, (t - 0.5f) * depth}, Vector3::up(), {s, t}};
    });
    return Finish(mesh, "Plane", color);
}

MeshPtr Primitives::Torus(float ringRadius, float tubeRadius, int segments, int sides, std::optional<Color> color) {
    ringRadius = PositiveOr(ringRadius, 0.5f);
    // A tube thicker than the ring radius would cross the y axis and run through itself, so it is
    // cut to the ring radius.
    tubeRadius = std::min(PositiveOr(tubeRadius, 0.1f), ringRadius);
    segments = std::clamp(segments, 3, 256);
    sides = std::clamp(sides, 3, 256);
    auto mesh = std::make_shared<Mesh>();
    EmitGrid(*mesh, segments, sides, [&](int i, int j) {
        const float a = kTau * i / segments, b = kTau * j / sides;
        const Vector3 radial(std::sin(a), 0.0f, std::cos(a));
        const Vector3 n = radial * std::cos(b) + Vector3::up() * std::sin(b);
        return Vertex{radial * ringRadius + n * tubeRadius, n, {float(i) / segments, float(j) / sides}};
    });
    return Finish(mesh, "Torus", color);
}

void Primitives::AppendTransformed(Mesh& into, const Mesh& part, const Matrix4x4& m) {
    Mesh moved = part;
    // Under a scale of (2, 1, 1) the normal (1, 1, 0) must become (0.5, 1, 0) before normalizing
    // to stay perpendicular to the surface; m itself would give (2, 1, 0). The matrix has to be
    // invertible.
    const Matrix4x4 normalMatrix = m.inverse().transpose();
    for (auto& v : moved.vertices) v = m.MultiplyPoint3x4(v);
    for (auto& n : moved.normals) n = normalMatrix.MultiplyVector(n).normalized();
    // A negative determinant, as from a scale of (-1, 1, 1), mirrors the triangles; swapping two
    // corners of each restores which side is the front.
    if (m.determinant() < 0.0f)
        for (size_t i = 0; i + 2 < moved.indices.size(); i += 3) std::swap(moved.indices[i + 1], moved.indices[i + 2]);
    into.Append(moved);
}

MeshPtr Primitives::Transformed(const Mesh& mesh, const Matrix4x4& m) {
    auto out = std::make_shared<Mesh>();
    AppendTransformed(*out, mesh, m);
    out->name = mesh.name;
    // The ranges still fit because the target started empty and the winding swap moves indices
    // only within their own triangle.
    out->subMeshes = mesh.subMeshes;
    return out;
}

// Replaces whatever colours there were and sizes the array to the vertices, so it also works on a
// mesh without colours.
void Primitives::Paint(Mesh& mesh, const Color& color) {
    mesh.colors.assign(mesh.vertices.size(), color);
    mesh.MarkChanged();
}

} // namespace hideout
