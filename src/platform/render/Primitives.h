#pragma once
#include <optional>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/mesh/Mesh.h"

namespace hideout {

// Simple shapes with normals and UVs, centred on the origin unless said otherwise, clockwise front
// faces seen from outside. The UVs unwrap each shape into 0..1 without overlaps (so every texel
// shows one surface point): boxes put each face in a cell of a 3 x 2 atlas, cylinders and cones
// put the side in the lower half and the caps above it. With a colour every vertex carries it.
// Segment counts are clamped to sane ranges.
class Primitives {
public:
    static MeshPtr Box(const Vector3& size, std::optional<Color> color = std::nullopt);
    // A box whose edges and corners are rounded with `radius` (clamped to half the smallest side),
    // each rounding split into `segments` steps.
    static MeshPtr RoundedBox(const Vector3& size, float radius, int segments, std::optional<Color> color = std::nullopt);
    // `segments` around; half as many from pole to pole.
    static MeshPtr Sphere(float radius, int segments, std::optional<Color> color = std::nullopt);
    // Along y; `height` includes both caps and is at least 2 * radius.
    static MeshPtr Capsule(float radius, float height, int segments, std::optional<Color> color = std::nullopt);
    // Along y, with both caps.
    static MeshPtr Cylinder(float radius, float height, int segments, std::optional<Color> color = std::nullopt);
    // Base disc at -height/2, apex at +height/2.
    static MeshPtr Cone(float radius, float height, int segments, std::optional<Color> color = std::nullopt);
    // Flat in x/z at y = 0 facing up, split into subdivisions x subdivisions quads.
    static MeshPtr Plane(float width, float depth, int subdivisions, std::optional<Color> color = std::nullopt);
    // Ring in the x/z plane around y.
    static MeshPtr Torus(float ringRadius, float tubeRadius, int segments, int sides, std::optional<Color> color = std::nullopt);

    // A copy moved by `m` (normals by its inverse transpose; a mirroring matrix flips the winding back).
    static MeshPtr Transformed(const Mesh& mesh, const Matrix4x4& m);
    // Appends `part` moved by `m` to `into`.
    static void AppendTransformed(Mesh& into, const Mesh& part, const Matrix4x4& m);
    // Sets every vertex colour of the mesh.
    static void Paint(Mesh& mesh, const Color& color);
};

} // namespace hideout
