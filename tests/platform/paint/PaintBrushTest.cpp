/*
 * Checks painting with a brush sized in world metres: which part a ray hits, which texels a stroke
 * colours, and when the map and pixel copy behind a texture come into being. The tests place 1 m
 * quads, send a ray or a point through the fixture's red brush, and read single texels or the
 * whole pixel array back from the part's texture. Expected texels are worked out by hand from the
 * quad's size, its uv range and the texture size. Engine, brush and parts are made anew for each
 * test, so no paint carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/paint/PaintBrush.h"
#include "platform/paint/Paintable.h"
#include "platform/render/Texture2D.h"
#include "support/TestEngine.h"
#include "tests/platform/paint/PaintTestScene.h"

namespace hideout {
namespace {

using test::PaintablePart;
using test::Quad;

// Texel (i, j) of a 64-texel quad spanning uv 0..1 shows the point x = (i + 0.5) / 64 - 0.5
// (y likewise) of the quad.
class PaintBrushTest : public ::testing::Test {
protected:
    // The engine member is constructed with the fixture, before SetUp runs, so it already exists
    // when the brush object is created here.
    void SetUp() override {
        brush = GameObject::Create("Brush")->AddComponent<PaintBrush>();
        brush->color = Color::red();
        brush->radius = 0.1f;
    }
    // The comparison is exact: a texel blended at the rim of a stroke would count as neither red
    // nor white.
    static bool IsRed(Paintable* p, int x, int y) { return p->paintTexture()->GetPixel(x, y) == Color::red(); }
    static bool IsWhite(Paintable* p, int x, int y) { return p->paintTexture()->GetPixel(x, y) == Color::white(); }

    test::TestEngine t;
    PaintBrush* brush = nullptr;
};

TEST_F(PaintBrushTest, RaycastFindsTheClosestEnabledPart) {
    auto* nearPart = PaintablePart("Near", {0.0f, 0.0f, 5.0f}, Quad());
    auto* farPart = PaintablePart("Far", {0.0f, 0.0f, 7.0f}, Quad());
    PaintHit hit;
    ASSERT_TRUE(PaintBrush::RaycastPaintables(Ray({0.1f, 0.2f, 0.0f}, Vector3::forward()), hit));
    EXPECT_EQ(hit.paintable, nearPart);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
    EXPECT_EQ(hit.point, Vector3(0.1f, 0.2f, 5.0f));
    EXPECT_EQ(hit.normal, Vector3::back());
    // The hit is 0.6 m and 0.7 m from the corner at (-0.5, -0.5), which on a 1 m quad with uv 0..1
    // gives u and v directly.
    EXPECT_NEAR(hit.uv.x, 0.6f, 1e-5f);
    EXPECT_NEAR(hit.uv.y, 0.7f, 1e-5f);

    // Disabling the component and deactivating the object each take a part out of the raycast. The
    // near part goes first, which exposes the far one.
    nearPart->SetEnabled(false);
    ASSERT_TRUE(PaintBrush::RaycastPaintables(Ray({0.1f, 0.2f, 0.0f}, Vector3::forward()), hit));
    EXPECT_EQ(hit.paintable, farPart);
    farPart->gameObject()->SetActive(false);
    EXPECT_FALSE(PaintBrush::RaycastPaintables(Ray({0.1f, 0.2f, 0.0f}, Vector3::forward()), hit));
}

TEST_F(PaintBrushTest, RaycastMisses) {
    PaintablePart("Part", {0.0f, 0.0f, 5.0f}, Quad());
    // Each ray breaks one condition: 0.6 is beyond the half width of 0.5, 4.9 ends 0.1 m short of
    // the plane at z = 5, and 5.1 starts 0.1 m behind it. The last ray has no z component, so it
    // never crosses the plane.
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
    } cases[] = {
        {"pointing away", Ray({0.0f, 0.0f, 0.0f}, Vector3::back()), 100.0f},
        {"beside the square", Ray({0.6f, 0.0f, 0.0f}, Vector3::forward()), 100.0f},
        {"too short", Ray({0.0f, 0.0f, 0.0f}, Vector3::forward()), 4.9f},
        {"starting past it", Ray({0.0f, 0.0f, 5.1f}, Vector3::forward()), 100.0f},
        {"along its plane", Ray({-2.0f, 0.0f, 5.0f}, Vector3::right()), 100.0f},
    };
    for (const Case& c : cases) {
        PaintHit hit;
        EXPECT_FALSE(PaintBrush::RaycastPaintables(c.ray, hit, c.maxDistance)) << c.name;
    }
}

// Texel 37 of the middle row lies 0.086 m from the centre, texel 38 0.102 m: a 0.1 m brush takes
// the first and not the second.
TEST_F(PaintBrushTest, StrokePaintsTexelsWithinTheRadiusOnly) {
    auto* part = PaintablePart("Part", {0.0f, 0.0f, 5.0f}, Quad());
    ASSERT_TRUE(brush->Paint(Ray({0.0f, 0.0f, 0.0f}, Vector3::forward())));
    EXPECT_TRUE(IsRed(part, 32, 32));
    EXPECT_TRUE(IsRed(part, 37, 32));
    EXPECT_TRUE(IsWhite(part, 38, 32));
    EXPECT_TRUE(IsRed(part, 26, 32)); // 0.086 m the other way
    EXPECT_TRUE(IsWhite(part, 25, 32));
    EXPECT_TRUE(IsWhite(part, 0, 0));

    int red = 0;
    // Counting the whole texture catches stray paint that the single probes miss. About 129 texels
    // are expected; the slack of 8 is for texels on the rim, which are in or out as a whole.
    for (const Color32& c : part->paintTexture()->pixels32()) red += c == Color32(Color::red());
    EXPECT_NEAR(red, 3.14159f * 0.01f * 64 * 64, 8.0f); // the disc's area in texels

    part->Clear();
    EXPECT_TRUE(IsWhite(part, 32, 32));
}

// The radius is in world metres: on a part scaled up twice, it covers half as much of the texture.
TEST_F(PaintBrushTest, RadiusIsInWorldMetresOnScaledAndTurnedParts) {
    auto* part = PaintablePart("Part", {0.0f, 0.0f, 5.0f}, Quad());
    // The transform changes after the part is built, so the stroke has to use the one in force
    // when painting. A texel is now 1/32 m wide in the world instead of 1/64 m.
    part->transform()->SetLocalScale({2.0f, 2.0f, 2.0f});
    part->transform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    ASSERT_TRUE(brush->Paint(Ray({0.0f, 0.0f, 0.0f}, Vector3::forward())));
    // Texel 34 is 0.039 m out in object space, 0.08 m in the world; texel 35 0.055 m, 0.11 m.
    EXPECT_TRUE(IsRed(part, 34, 32));
    EXPECT_TRUE(IsWhite(part, 35, 32));
    // The same distances along v on the negative side: the centre of texel 29 is at -0.039 m, as
    // that of texel 34 is at +0.039 m.
    EXPECT_TRUE(IsRed(part, 32, 29));
    EXPECT_TRUE(IsWhite(part, 32, 28));
}

TEST_F(PaintBrushTest, StrokeAcrossASeamPaintsBothPartsAndSkipsFarOnes) {
    auto* left = PaintablePart("Left", {-0.5f, 0.0f, 5.0f}, Quad());
    auto* right = PaintablePart("Right", {0.5f, 0.0f, 5.0f}, Quad());
    auto* far = PaintablePart("Far", {0.0f, 3.0f, 5.0f}, Quad());
    // Only 0.05 m behind the stroke and so within its radius: being disabled is what keeps this
    // part clean. The far part is spared by distance, its nearest edge being 2.5 m away.
    auto* off = PaintablePart("Off", {0.0f, 0.0f, 5.05f}, Quad());
    off->SetEnabled(false);
    ASSERT_TRUE(brush->Paint(Ray({0.0f, 0.0f, 0.0f}, Vector3::forward())));
    // The seam is at x = 0, where the ray lands. These two texels have their centres 1/128 m to
    // either side of it.
    EXPECT_TRUE(IsRed(left, 63, 32));
    EXPECT_TRUE(IsRed(right, 0, 32));
    for (Paintable* untouched : {far, off}) {
        int red = 0;
        for (const Color32& c : untouched->paintTexture()->pixels32()) red += c == Color32(Color::red());
        EXPECT_EQ(red, 0) << untouched->name();
    }
}

// Parts a stroke never reaches build no map and hold no pixels; a cleared part lets its copy go.
TEST_F(PaintBrushTest, MapsAndPixelCopiesAreMadeOnlyForPaintedParts) {
    auto* hit = PaintablePart("Hit", {0.0f, 0.0f, 5.0f}, Quad());
    auto* missed = PaintablePart("Missed", {0.0f, 3.0f, 5.0f}, Quad());
    for (Paintable* p : {hit, missed}) {
        EXPECT_FALSE(p->mapped()) << p->name();
        EXPECT_FALSE(p->paintTexture()->hasCpuCopy()) << p->name();
    }
    ASSERT_TRUE(brush->PaintAt({0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(hit->mapped());
    EXPECT_TRUE(hit->paintTexture()->hasCpuCopy());
    EXPECT_TRUE(IsRed(hit, 32, 32));
    EXPECT_TRUE(IsWhite(hit, 0, 0));
    EXPECT_FALSE(missed->mapped());
    EXPECT_FALSE(missed->paintTexture()->hasCpuCopy());
    EXPECT_TRUE(IsWhite(missed, 32, 32)); // read from the fill colour, still without a copy
    EXPECT_FALSE(missed->paintTexture()->hasCpuCopy());

    // The new base colour is set before Clear, which fills the texture with it.
    hit->baseColor = Color::blue();
    hit->Clear();
    EXPECT_FALSE(hit->paintTexture()->hasCpuCopy());
    EXPECT_EQ(hit->paintTexture()->GetPixel(32, 32), Color::blue());
    EXPECT_EQ(hit->paintTexture()->pixels32().size(), 64u * 64u); // a whole read makes the copy again
    EXPECT_EQ(hit->paintTexture()->pixels32()[0], Color32(Color::blue()));
    ASSERT_TRUE(brush->PaintAt({0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(IsRed(hit, 32, 32));
    // Outside the brush the new copy has to start from the cleared colour, not from the white
    // before it.
    EXPECT_EQ(hit->paintTexture()->GetPixel(0, 0), Color::blue());
}

TEST_F(PaintBrushTest, NothingToPaint) {
    auto* part = PaintablePart("Part", {0.0f, 0.0f, 5.0f}, Quad());
    EXPECT_FALSE(brush->Paint(Ray({3.0f, 0.0f, 0.0f}, Vector3::forward())));
    // One metre behind the quad, ten times the brush radius.
    EXPECT_FALSE(brush->PaintAt({0.0f, 0.0f, 6.0f}));
    brush->radius = 0.0f;
    EXPECT_FALSE(brush->PaintAt({0.0f, 0.0f, 5.0f}));
    // Comparisons with NaN are false, so a plain "radius <= 0" test would let it through.
    brush->radius = NAN;
    EXPECT_FALSE(brush->PaintAt({0.0f, 0.0f, 5.0f}));
    part->SetEnabled(false);
    // A valid radius again, so that the disabled part is the one reason left for the stroke to
    // fail.
    brush->radius = 0.1f;
    EXPECT_FALSE(brush->PaintAt({0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(IsWhite(part, 32, 32));
}

// UV island over texels 16..47: the ring just outside takes paint with its neighbour, the next does not.
TEST_F(PaintBrushTest, IslandEdgesAreDilatedByOneTexel) {
    auto* part = PaintablePart("Part", {0.0f, 0.0f, 5.0f}, Quad(0.25f, 0.75f));
    // 0.25 * 64 = 16 and 0.75 * 64 = 48 give 32 texels a side, and the ring adds one at each end.
    // The full square of 34 means that the ring's corners are mapped too.
    EXPECT_EQ(part->mappedTexelCount(), 34u * 34u);
    brush->radius = 0.2f;
    // The stroke is centred on the island's left edge. A texel is 1/32 m here, so texel 14 would
    // be about 0.05 m outside, well within the radius: it stays white because it is unmapped, not
    // because it is too far.
    ASSERT_TRUE(brush->PaintAt({-0.5f, 0.0f, 5.0f}));
    EXPECT_TRUE(IsRed(part, 16, 32));
    EXPECT_TRUE(IsRed(part, 15, 32));
    EXPECT_TRUE(IsWhite(part, 14, 32));
}

TEST_F(PaintBrushTest, PartsGetTheirOwnMaterialAndTexture) {
    auto shared = std::make_shared<Material>();
    shared->color = Color::gray();
    auto* a = PaintablePart("A", {0.0f, 0.0f, 5.0f}, Quad(), shared, 32);
    auto* b = PaintablePart("B", {2.0f, 0.0f, 5.0f}, Quad(), shared, 32);
    auto ma = a->GetComponent<MeshRenderer>()->material(), mb = b->GetComponent<MeshRenderer>()->material();
    // With one material between them, both parts would show the same texture, and paint on one
    // would appear on the other.
    EXPECT_NE(ma, shared);
    EXPECT_NE(ma, mb);
    EXPECT_EQ(ma->color, Color::gray());
    EXPECT_EQ(ma->mainTexture, a->paintTexture());
    EXPECT_EQ(mb->mainTexture, b->paintTexture());
    EXPECT_EQ(shared->mainTexture, nullptr);
    // The helper sets textureSize after adding the component, still inside its build scope, and
    // that value has to decide the width.
    EXPECT_EQ(a->paintTexture()->width(), 32);
    EXPECT_EQ(Paintable::All().size(), 2u);
}

TEST_F(PaintBrushTest, EditedMeshIsMappedAgain) {
    auto mesh = Quad();
    auto* part = PaintablePart("Part", {0.0f, 0.0f, 5.0f}, mesh);
    // The vertices move but their uv stay, so the middle texels now lie at x = 10. A map of the
    // old positions would accept the first stroke below and refuse the second.
    for (Vector3& v : mesh->vertices) v.x += 10.0f;
    mesh->MarkChanged();
    EXPECT_FALSE(brush->PaintAt({0.0f, 0.0f, 5.0f}));
    EXPECT_TRUE(brush->Paint(Ray({10.0f, 0.0f, 0.0f}, Vector3::forward())));
    EXPECT_TRUE(IsRed(part, 32, 32));

    // The swapped mesh lies around x = 0 again, out of reach for a map of the previous one. Its uv
    // squeeze the quad into texels 0..31; the centre of texel 31 is at 0.484 m on both axes, 0.05
    // m from the stroke.
    part->GetComponent<MeshFilter>()->mesh = Quad(0.0f, 0.5f);
    EXPECT_TRUE(brush->PaintAt({0.45f, 0.45f, 5.0f}));
    EXPECT_TRUE(IsRed(part, 31, 31));
}

} // namespace
} // namespace hideout
