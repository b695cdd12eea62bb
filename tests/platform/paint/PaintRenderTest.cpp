#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/Paintable.h"
#include "tests/platform/camera/OffscreenScene.h"
#include "tests/platform/paint/PaintTestScene.h"

namespace hideout {
namespace {

using PaintRenderTest = test::OffscreenScene;

// A stroke through the middle of the screen turns the texels under it red, on the CPU copy and in
// the drawn frame; a spot beside it on the same part stays white.
TEST_F(PaintRenderTest, StrokeShowsWhereItLanded) {
    auto* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->AddComponent<Camera>();
    auto mat = std::make_shared<Material>();
    mat->unlit = true;
    auto* part = test::PaintablePart("Part", {0.0f, 0.0f, 2.0f}, test::Quad(), mat, 64);
    auto* brush = GameObject::Create("Brush")->AddComponent<PaintBrush>();
    brush->color = Color::red();
    brush->radius = 0.15f;

    engine_->Frames(1);
    const Color32 red(255, 0, 0, 255), white(255, 255, 255, 255);
    EXPECT_TRUE(Near(Pixel(48, 32), white));

    ASSERT_TRUE(brush->Paint(Camera::main()->ScreenPointToRay({48.0f, 32.0f, 0.0f})));
    EXPECT_EQ(part->paintTexture()->pixels32()[32 * 64 + 32], red);
    EXPECT_EQ(part->paintTexture()->pixels32()[32 * 64 + 52], white); // 0.31 m to the right

    engine_->Frames(1);
    EXPECT_TRUE(Near(Pixel(48, 32), red));
    EXPECT_TRUE(Near(Pixel(57, 32), white)); // 0.31 m to the right on screen
    EXPECT_TRUE(Near(Pixel(48, 22), white));

    // Cleared to a new base: the GL texture shows it though the CPU copy is gone.
    part->baseColor = Color::blue();
    part->Clear();
    EXPECT_FALSE(part->paintTexture()->hasCpuCopy());
    engine_->Frames(1);
    EXPECT_TRUE(Near(Pixel(48, 32), Color32(0, 0, 255, 255)));
    EXPECT_TRUE(Near(Pixel(57, 32), Color32(0, 0, 255, 255)));
}

} // namespace
} // namespace hideout
