/*
 * Drives a BrushIndicator inside a small test engine and reads its swatch after each frame. The
 * indicator copies the brush's colour on its own as frames run; the test never calls it directly,
 * so each change needs a frame before the check.
 */
#include <gtest/gtest.h>

#include "flow/BrushIndicator.h"
#include "platform/core/GameObject.h"
#include "platform/paint/PaintBrush.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// The indicator's swatch follows the brush's colour (opaque), also when the brush changes later,
// and does nothing without a brush.
TEST(BrushIndicator, SwatchTakesTheBrushColour) {
    test::TestEngine run;
    GameObject* brushObject = GameObject::Create("Brush");
    auto* brush = brushObject->AddComponent<PaintBrush>();
    GameObject* ui = GameObject::Create("BrushIndicator");
    ui->AddComponent<RectTransform>();
    auto* swatch = ui->AddComponent<Image>();
    swatch->color = Color(1.0f, 0.67f, 0.12f, 1.0f);
    auto* indicator = ui->AddComponent<BrushIndicator>();
    indicator->swatch = swatch;
    // The brush exists but is not yet assigned, so the swatch must keep its starting colour.
    run.Frames(1);
    EXPECT_EQ(swatch->color, Color(1.0f, 0.67f, 0.12f, 1.0f)) << "no brush: unchanged";

    indicator->brush = brush;
    // The alpha of 0.4 differs from 1 on purpose: red, green and blue are copied, while the
    // swatch's alpha comes out as 1.
    brush->color = Color(0.2f, 0.5f, 0.3f, 0.4f);
    run.Frames(1);
    EXPECT_EQ(swatch->color, Color(0.2f, 0.5f, 0.3f, 1.0f));
    brush->color = Color(0.9f, 0.1f, 0.1f, 1.0f);
    run.Frames(1);
    EXPECT_EQ(swatch->color, Color(0.9f, 0.1f, 0.1f, 1.0f));
}

} // namespace
} // namespace hideout
