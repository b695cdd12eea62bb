/*
 * Draws real interface canvases through the GL renderer into an offscreen context, saves a
 * screenshot and judges the picture by its pixels. Each test builds its widgets, runs a few
 * frames, requests a shot and runs one more frame before asking whether it was written. The file
 * is then decoded, and the widgets' screen rects say where to look in it. Without a usable GL
 * context the tests are skipped, not failed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "platform/core/FileUtil.h"
#include "platform/input/PointerTargets.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "tests/platform/ui/UiDemo.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

class UiRenderTest : public UiFixture {
protected:
    static constexpr int kWidth = 1280, kHeight = 720;

    // The context has to exist before the renderer can set up its GL objects. A skip here keeps
    // the test body from running, but TearDown still runs.
    void SetUp() override {
        std::string error;
        if (!context_.Create(kWidth, kHeight, &error)) GTEST_SKIP() << "no GL here: " << error;
        Screen::SetSize(kWidth, kHeight);
        if (!engine().Service<Renderer>().InitializeGL(kWidth, kHeight, &error)) GTEST_SKIP() << error;
    }
    // Runs while context_ is still alive, since members are destroyed only after TearDown; GL
    // objects need their context to be released.
    void TearDown() override { engine().Service<Renderer>().ShutdownGL(); }

    // Pixel at a screen point (bottom-left origin) of a decoded shot (top row first).
    static Color32 At(const ImageCodec::Image& img, Vector2 p) {
        // Flips the row: in a 720-high image, y 0 reads row 719 and y 719 reads row 0. There is no
        // range check, so the point must lie inside the image.
        const int x = static_cast<int>(p.x), y = img.height - 1 - static_cast<int>(p.y);
        return img.pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
    }

    OffscreenContext context_;
};

TEST_F(UiRenderTest, TheDemoCanvasDrawsInOneBatchAndReadsWell) {
    GameObject* canvas = BuildUiDemoCanvas();
    ASSERT_NE(canvas, nullptr);
    Frame(3);
    const std::filesystem::path shot = std::filesystem::path(HIDEOUT_ARTIFACT_DIR) / "ui_demo.png";
    std::filesystem::create_directories(shot.parent_path());
    engine().Service<Renderer>().RequestScreenshot(shot);
    Frame();
    ASSERT_TRUE(engine().Service<Renderer>().lastScreenshotOk());
    std::cout << "interface demo screenshot: " << shot.string() << std::endl;

    EXPECT_LE(UiSystem::Of().drawCallsLastFrame(), 2);
    // Keeps the draw call limit meaningful: a nearly empty canvas would meet it too.
    EXPECT_GT(UiSystem::Of().lastMesh().vertices.size(), 1000u);

    auto bytes = FileUtil::ReadFile(shot);
    ASSERT_TRUE(bytes.has_value());
    ImageCodec::Image img;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(*bytes, img, &error)) << error;
    // The points sampled below are screen pixels, so they index the shot correctly only if it has
    // the screen's size.
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);

    // The primary button shows the accent colour beside its label.
    auto* play = GameObject::Find("Play")->GetComponent<Button>();
    const Rect playRect = play->rectTransform()->screenRect();
    const Color32 accent = At(img, Vector2(playRect.xMin() + 20, playRect.center().y));
    EXPECT_GT(accent.r, 200);
    EXPECT_GT(accent.g, 120);
    EXPECT_LT(accent.g, 190);
    EXPECT_LT(accent.b, 80);
    // The disabled button is dimmed.
    const Rect lockedRect = GameObject::Find("Locked")->GetComponent<RectTransform>()->screenRect();
    const Color32 locked = At(img, Vector2(lockedRect.xMin() + 20, lockedRect.center().y));
    // Compares summed channels: if the accent adds up to 450, the locked button must stay below
    // 300.
    EXPECT_LT(locked.r + locked.g + locked.b, accent.r + accent.g + accent.b - 150);

    // The title is drawn: bright text pixels inside its rect, over the dark panel.
    const Rect title =
        GameObject::Find("Settings Panel")->transform()->Find("Title")->gameObject()->GetComponent<RectTransform>()->screenRect();
    int bright = 0, dark = 0;
    for (int y = static_cast<int>(title.yMin()); y < static_cast<int>(title.yMax()); ++y)
        for (int x = static_cast<int>(title.xMin()); x < static_cast<int>(title.xMin() + 300); ++x) {
            const Color32 c = At(img, Vector2(static_cast<float>(x), static_cast<float>(y)));
            // The two counts leave a gap between them, so the blended edges of the letters fall
            // into neither.
            if (c.r > 230 && c.g > 230 && c.b > 230) ++bright;
            if (c.r < 60 && c.g < 60 && c.b < 80) ++dark;
        }
    EXPECT_GT(bright, 400);
    EXPECT_GT(dark, 2000);
}

// Small text keeps its thin strokes: every "l" and "i" of a row at a caption's size is drawn.
TEST_F(UiRenderTest, SmallTextDrawsEveryThinStroke) {
    hideout::Canvas* canvas = UiFactory::Canvas("Captions");
    // An opaque black ground under the white, shadowless text means that a pixel's brightness
    // comes from the letters alone.
    Image* backdrop = UiFactory::Panel(canvas->transform(), "Backdrop", Color::black(), 0.0f);
    backdrop->rectTransform()->Stretch();
    // Eight letters with a space between neighbours, so each can form its own group of columns;
    // the dot of an "i" shares the columns of its stem and adds none.
    const std::string row = "l i l i l i l i";
    float rowY = 100;
    for (float size : {14.0f, 16.0f, 18.0f, 22.0f}) {
        Text* text = UiFactory::Label(canvas->transform(), "Row" + std::to_string(static_cast<int>(size)), row, size,
                                      TextAnchor::MiddleLeft, false);
        text->color = Color::white();
        text->shadowColor = Color::clear();
        // Rows are centred on rowY and at most 44 high, so steps of 80 keep them apart and no
        // row's scan picks up another's letters.
        text->rectTransform()->Place(Vector2(0, 0), Vector2(40, rowY), Vector2(600, size * 2), Vector2(0, 0.5f));
        rowY += 80;
    }
    Frame(3);
    const std::filesystem::path shot = std::filesystem::path(HIDEOUT_ARTIFACT_DIR) / "ui_small_text.png";
    std::filesystem::create_directories(shot.parent_path());
    engine().Service<Renderer>().RequestScreenshot(shot);
    Frame();
    ASSERT_TRUE(engine().Service<Renderer>().lastScreenshotOk());
    ImageCodec::Image img;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(*FileUtil::ReadFile(shot), img, &error)) << error;
    for (float size : {14.0f, 16.0f, 18.0f, 22.0f}) {
        const Rect rect = GameObject::Find("Row" + std::to_string(static_cast<int>(size)))->GetComponent<RectTransform>()->screenRect();
        // Columns with a lit pixel, counted as runs: one run a letter.
        int runs = 0;
        bool inRun = false;
        for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x) {
            bool lit = false;
            for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()) && !lit; ++y) {
                const Color32 c = At(img, Vector2(static_cast<float>(x), static_cast<float>(y)));
                // The threshold is below half brightness: a stroke spread evenly over two columns,
                // at about 127 each, still counts.
                lit = c.r > 110 && c.g > 110 && c.b > 110;
            }
            // Counts only the step from unlit to lit, so a stroke two columns wide is one run:
            // unlit, lit, lit, unlit, lit gives two.
            if (lit && !inRun) ++runs;
            inRun = lit;
        }
        // Fewer than eight means that a stroke vanished or two letters ran together; more means
        // that something else was lit or a letter broke apart.
        EXPECT_EQ(runs, 8) << "at size " << size;
    }
}

} // namespace
} // namespace hideout::test
