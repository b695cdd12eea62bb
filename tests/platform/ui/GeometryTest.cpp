/*
 * Checks the triangles that widgets produce, by reading the mesh itself and drawing nothing. Some
 * tests let the UI system build the mesh of a whole canvas and look at its draw commands and
 * indices. Others have a single image fill an empty mesh from its own rect and transform, then
 * compare the vertex positions with worked numbers. Y grows upwards in all of these coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

class GeometryTest : public UiFixture {
protected:
    static std::shared_ptr<Sprite> MakeSprite(int size, float border = 0) {
        // Each call makes a new texture, so two sprites of the same size still count as different
        // textures in a batch.
        auto s = std::make_shared<Sprite>(Sprite::FromTexture(std::make_shared<Texture2D>(size, size)));
        s->border = Vector4(border, border, border, border);
        return s;
    }
    // The screen bounds of the geometry an image adds.
    static Rect Bounds(Image* image, size_t* vertexCount = nullptr) {
        UiMesh mesh;
        const RectTransform::Frame f = image->rectTransform()->frame();
        // Hands the image its own rect and transform directly, so the result holds no geometry
        // from other widgets.
        UiDrawContext ctx;
        ctx.rect = f.rect;
        ctx.toScreen = f.toScreen;
        image->Populate(mesh, ctx);
        // Written before the early return, so that a caller also gets the count when the image
        // adds nothing.
        if (vertexCount) *vertexCount = mesh.vertices.size();
        if (mesh.vertices.empty()) return {};
        // The limits start inside out, so the first vertex replaces both.
        Vector2 mn(1e9f, 1e9f), mx(-1e9f, -1e9f);
        for (const UiVertex& v : mesh.vertices) {
            mn = Vector2::Min(mn, v.position);
            mx = Vector2::Max(mx, v.position);
        }
        return Rect::MinMaxRect(mn.x, mn.y, mx.x, mx.y);
    }
};

TEST_F(GeometryTest, BatchesBreakOnlyWhereTheSpriteTextureChanges) {
    Canvas* canvas = MakeCanvas();
    auto a = MakeSprite(8), b = MakeSprite(8);
    UiFactory::Panel(canvas->transform(), "Shape");
    Box(canvas->transform(), "A1", 0, 0, 50, 50)->GetComponent<Image>()->sprite = a;
    UiFactory::Label(canvas->transform(), "Text", "text");
    Box(canvas->transform(), "A2", 0, 0, 50, 50)->GetComponent<Image>()->sprite = a;
    Box(canvas->transform(), "B", 0, 0, 50, 50)->GetComponent<Image>()->sprite = b;
    UiFactory::Panel(canvas->transform(), "Shape2");
    UiMesh mesh;
    UiSystem::Of().BuildMesh(mesh);
    // Shapes and text have no sprite texture and join the batch around them. Shape, A1, Text and
    // A2 form the first command, B and Shape2 the second.
    ASSERT_EQ(mesh.drawCalls(), 2u);
    // The shape comes before the first sprite, yet it does not open a command of its own.
    EXPECT_EQ(mesh.commands[0].texture, a->texture.get());
    EXPECT_EQ(mesh.commands[1].texture, b->texture.get());
    // The two commands together cover the whole index list. The checks below add that it consists
    // of full triangles and refers only to existing vertices.
    EXPECT_EQ(mesh.commands[0].indexCount + mesh.commands[1].indexCount, mesh.indices.size());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_TRUE(std::all_of(mesh.indices.begin(), mesh.indices.end(), [&](uint32_t i) { return i < mesh.vertices.size(); }));
}

TEST_F(GeometryTest, HeadlessFramesBuildGeometryOnlyWhenAskedToCount) {
    Canvas* canvas = MakeCanvas();
    Box(canvas->transform(), "A", 0, 0, 50, 50);
    UiFactory::Label(canvas->transform(), "Text", "text");
    Frame();
    EXPECT_TRUE(UiSystem::Of().lastMesh().vertices.empty());
    EXPECT_EQ(UiSystem::Of().drawCallsLastFrame(), 0);
    // Without this switch a headless frame skips the geometry, and the draw call count stays 0.
    engine().Service<Renderer>().SetStatisticsWithoutGl(true);
    Frame();
    EXPECT_FALSE(UiSystem::Of().lastMesh().vertices.empty());
    EXPECT_GE(UiSystem::Of().drawCallsLastFrame(), 1);
}

TEST_F(GeometryTest, FillsCoverTheirShareOfTheRect) {
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect expected; // of a 200 x 100 image at (100, 100)
    };
    // Linear fills cut a strip at the origin: Top with 0.3 keeps 30 of 100 pixels, from y 170 to
    // 200. Radial fills turn around the centre (200, 150): a clockwise quarter from the top is the
    // upper right, and the other way round it is the upper left. In the last case three quarters
    // already touch all four sides, so the bounds equal the full rect.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, Image::Left, true, 0.25f, {100, 100, 50, 100}},
        {Image::FillMethod::Horizontal, Image::Right, true, 0.5f, {200, 100, 100, 100}},
        {Image::FillMethod::Vertical, Image::Top, true, 0.3f, {100, 170, 200, 30}},
        {Image::FillMethod::Radial360, Image::RadialTop, true, 0.25f, {200, 150, 100, 50}},
        {Image::FillMethod::Radial360, Image::RadialTop, false, 0.25f, {100, 150, 100, 50}},
        {Image::FillMethod::Radial360, Image::RadialBottom, true, 0.5f, {100, 100, 100, 100}},
        {Image::FillMethod::Radial360, Image::RadialRight, false, 0.75f, {100, 100, 200, 100}},
    };
    Canvas* canvas = MakeCanvas();
    Image* image = Box(canvas->transform(), "Fill", 100, 100, 200, 100)->GetComponent<Image>();
    image->type = Image::Type::Filled;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "method " << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                        << c.amount);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        const Rect r = Bounds(image);
        EXPECT_NEAR(r.x, c.expected.x, 1e-2f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-2f);
        EXPECT_NEAR(r.width, c.expected.width, 1e-2f);
        EXPECT_NEAR(r.height, c.expected.height, 1e-2f);
    }
    // Starts at a value other than 0, so the check passes only if Bounds really wrote the count.
    size_t count = 99;
    image->fillAmount = 0;
    Bounds(image, &count);
    EXPECT_EQ(count, 0u);
}

TEST_F(GeometryTest, SlicedSpritesKeepTheirBorders) {
    Canvas* canvas = MakeCanvas();
    Image* image = Box(canvas->transform(), "Sliced", 100, 100, 300, 120)->GetComponent<Image>();
    image->sprite = MakeSprite(30, 10);
    image->type = Image::Type::Sliced;
    UiMesh mesh;
    const RectTransform::Frame f = image->rectTransform()->frame();
    UiDrawContext ctx;
    ctx.rect = f.rect;
    ctx.toScreen = f.toScreen;
    image->Populate(mesh, ctx);
    ASSERT_EQ(mesh.vertices.size(), 36u); // nine quads
    std::vector<float> xs;
    for (const UiVertex& v : mesh.vertices) xs.push_back(v.position.x);
    // Sorting comes first because unique merges only neighbouring values. The 36 vertices shrink
    // to four columns, at x 100, 110, 390 and 400.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), xs.end());
    ASSERT_EQ(xs.size(), 4u);
    // The image is ten times as wide as its sprite, yet the border columns keep their 10 pixels
    // and only the middle stretches.
    EXPECT_NEAR(xs[1] - xs[0], 10, 1e-3f);
    EXPECT_NEAR(xs[3] - xs[2], 10, 1e-3f);
    // The corner quad samples the sprite's corner third.
    EXPECT_NEAR(mesh.vertices[2].uv.x, 10.0f / 30.0f, 1e-4f);
}

} // namespace
} // namespace hideout::test
