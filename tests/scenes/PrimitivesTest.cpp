/*
 * Checks the generated basic shapes for what rendering needs: faces turned outwards, unit normals,
 * texture coordinates within the unit square and not overlapping, and bounds that match the
 * requested size. Shapes lists each mesh with its expected bounds and a rule for which way is out,
 * and the first three tests run over that list. The rest cover vertex colours, mirrored copies and
 * joined meshes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "MeshChecks.h"
#include "platform/render/Primitives.h"

namespace hideout {
namespace {

// Here t is the place of the triangle's first index, so callers step by 3. The order of the
// corners sets the direction, and the length is twice the area, not 1.
Vector3 FaceNormal(const Mesh& m, size_t t) {
    const Vector3 a = m.vertices[m.indices[t]], b = m.vertices[m.indices[t + 1]], c = m.vertices[m.indices[t + 2]];
    return Vector3::Cross(b - a, c - a);
}

Vector3 Centroid(const Mesh& m, size_t t) {
    return (m.vertices[m.indices[t]] + m.vertices[m.indices[t + 1]] + m.vertices[m.indices[t + 2]]) / 3.0f;
}

struct Shape {
    std::string name;
    MeshPtr mesh;
    Vector3 size;                                    // expected bounds
    // For a convex shape around the origin the point itself serves. The torus needs the offset
    // from the nearest point of its ring of radius 1: at (1.25, 0, 0) that is (0.25, 0, 0).
    std::function<Vector3(const Vector3&)> outwards; // direction out of the surface at a point
};

Vector3 FromOrigin(const Vector3& p) { return p; }

std::vector<Shape> Shapes() {
    // Two entries ask for impossible sizes. A radius of 5 on a 0.4 box must not enlarge it, and a
    // capsule 0.2 high with radius 0.5 becomes as high as its two caps, 1.
    return {
        {"Box", Primitives::Box({1, 2, 3}), {1, 2, 3}, FromOrigin},
        {"RoundedBox", Primitives::RoundedBox({2, 1, 1.5f}, 0.2f, 3), {2, 1, 1.5f}, FromOrigin},
        {"RoundedBoxRadiusClamped", Primitives::RoundedBox({0.4f, 0.4f, 0.4f}, 5.0f, 2), {0.4f, 0.4f, 0.4f}, FromOrigin},
        {"Sphere", Primitives::Sphere(0.5f, 16), {1, 1, 1}, FromOrigin},
        {"Capsule", Primitives::Capsule(0.3f, 2.0f, 12), {0.6f, 2.0f, 0.6f}, FromOrigin},
        {"CapsuleShorterThanItsCaps", Primitives::Capsule(0.5f, 0.2f, 8), {1, 1, 1}, FromOrigin},
        {"Cylinder", Primitives::Cylinder(0.5f, 2.0f, 12), {1, 2, 1}, FromOrigin},
        {"Cone", Primitives::Cone(1.0f, 2.0f, 12), {2, 2, 2}, FromOrigin},
        {"Plane", Primitives::Plane(4, 2, 3), {4, 0, 2}, [](const Vector3&) { return Vector3::up(); }},
        {"Torus",
         Primitives::Torus(1.0f, 0.25f, 16, 8),
         {2.5f, 0.5f, 2.5f},
         [](const Vector3& p) { return p - Vector3(p.x, 0, p.z).normalized(); }},
    };
}

TEST(Primitives, FrontFacesPointOutwardsAndAgreeWithTheNormals) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        const Mesh& m = *s.mesh;
        ASSERT_TRUE(m.IsValid());
        ASSERT_GT(m.triangleCount(), 0u);
        ASSERT_EQ(m.normals.size(), m.vertices.size());
        int inward = 0, againstNormals = 0;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const Vector3 n = FaceNormal(m, t);
            // A zero-area triangle has a zero normal and so counts as inward too.
            if (Vector3::Dot(n, s.outwards(Centroid(m, t))) <= 0.0f) ++inward;
            // Every corner's normal must lie on the same side as the face, or lighting would
            // contradict the visible side.
            for (int k = 0; k < 3; ++k)
                if (Vector3::Dot(n, m.normals[m.indices[t + k]]) <= 0.0f) ++againstNormals;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(againstNormals, 0);
        for (const Vector3& n : m.normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    }
}

TEST(Primitives, UvsStayInTheUnitSquareAndBoundsMatchTheSize) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        ASSERT_EQ(s.mesh->uv.size(), s.mesh->vertices.size());
        for (const Vector2& uv : s.mesh->uv) {
            EXPECT_GE(uv.x, 0.0f);
            EXPECT_LE(uv.x, 1.0f);
            EXPECT_GE(uv.y, 0.0f);
            EXPECT_LE(uv.y, 1.0f);
        }
        const Vector3 size = s.mesh->bounds().size();
        EXPECT_NEAR(size.x, s.size.x, 1e-3f);
        EXPECT_NEAR(size.y, s.size.y, 1e-3f);
        EXPECT_NEAR(size.z, s.size.z, 1e-3f);
        // The shapes must be centred on the origin, which FromOrigin also depends on.
        EXPECT_NEAR(s.mesh->bounds().center.magnitude(), 0.0f, 1e-3f);
    }
}

TEST(Primitives, UvIslandsDoNotOverlap) {
    for (const Shape& s : Shapes()) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(test::OverlappingUvSamples(*s.mesh), 0);
    }
}

TEST(Primitives, ColourIsOptionalAndCoversEveryVertex) {
    // Without a colour the array stays empty instead of being filled with a default.
    EXPECT_TRUE(Primitives::Sphere(1, 8)->colors.empty());
    auto tinted = Primitives::Sphere(1, 8, Color(0.2f, 0.4f, 0.6f));
    ASSERT_EQ(tinted->colors.size(), tinted->vertices.size());
    EXPECT_EQ(tinted->colors.back(), Color(0.2f, 0.4f, 0.6f));
}

TEST(Primitives, MirroredCopyKeepsItsFacesOutwards) {
    // The scale of -1 in x mirrors the cylinder, which reverses the winding of its triangles.
    // Unless the copy swaps it back, the faces point inwards.
    const Vector3 at(3, 1, -2);
    auto mirrored = Primitives::Transformed(*Primitives::Cylinder(0.5f, 1.0f, 10),
                                            Matrix4x4::TRS(at, Quaternion::Euler(0, 30, 0), {-1, 2, 1}));
    ASSERT_TRUE(mirrored->IsValid());
    EXPECT_NEAR(mirrored->bounds().size().y, 2.0f, 1e-4f);
    for (size_t t = 0; t < mirrored->indices.size(); t += 3) {
        const Vector3 n = FaceNormal(*mirrored, t);
        // Subtracting the position makes the direction relative to the cylinder's own centre.
        EXPECT_GT(Vector3::Dot(n, Centroid(*mirrored, t) - at), 0.0f);
        EXPECT_GT(Vector3::Dot(n, mirrored->normals[mirrored->indices[t]]), 0.0f);
    }
}

} // namespace
} // namespace hideout

namespace hideout {
namespace {

// Append widens the bounds by the new part only; they must still match a full recount.
TEST(Primitives, AppendedPartsKeepExactBounds) {
    Mesh mesh;
    auto box = Primitives::Box({1, 2, 3});
    // The parts stretch the bounds on different sides. With half sizes of 0.5, 1 and 1.5 the
    // result runs from (-7.5, -2, -10.5) to (5.5, 4, 3.5).
    const Vector3 offsets[] = {{0, 0, 0}, {5, -1, 2}, {-7, 3, 0.5f}, {1, 1, -9}};
    for (const Vector3& at : offsets) mesh.Append(*box, at);
    // Kept as a copy, because the recount on the next line overwrites the mesh's own bounds.
    const Bounds appended = mesh.bounds();
    mesh.RecalculateBounds();
    EXPECT_EQ(appended.min(), mesh.bounds().min());
    EXPECT_EQ(appended.max(), mesh.bounds().max());
    // Appending adds each part's vertices in full and merges none.
    EXPECT_EQ(mesh.vertices.size(), 4 * box->vertices.size());
    EXPECT_TRUE(mesh.IsValid());
}

} // namespace
} // namespace hideout
