/*
 * Checks the screen sampler, its magnifier and the original and current colour swatches. Sampling
 * takes screenshots at intervals, hovering centres the magnifier on one pixel of the latest
 * screenshot, and a pick writes that pixel's colour to the picker and ends the sampling. Several
 * tests put in a small screenshot of their own, so each expected colour can be worked out from its
 * pixel's position. The others run frames and count the real captures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "colorpicker/swatches/MemorySwatch.h"
#include "colorpicker/sampler/PixelatedDisplay.h"
#include "colorpicker/sampler/ScreenColorPicker.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/math/Color32.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/colorpicker/PickerFixture.h"

namespace hideout {
namespace {

// The picture is smaller than the screen on purpose, and small enough for the position to fit in a
// byte: 63 * 4 = 252 and 47 * 5 = 235.
constexpr int kShotW = 64, kShotH = 48;

// A screenshot in which every pixel tells where it is.
std::shared_ptr<Texture2D> Gradient() {
    auto t = std::make_shared<Texture2D>(kShotW, kShotH, TextureFormat::RGBA32);
    // Pixel (10, 20) is (40, 100, 200). The constant blue keeps even pixel (0, 0) apart from the
    // black drawn outside the picture.
    for (int y = 0; y < kShotH; ++y)
        for (int x = 0; x < kShotW; ++x) t->SetPixel(x, y, Color32(uint8_t(x * 4), uint8_t(y * 5), 200, 255));
    t->Apply();
    return t;
}

// The result lies between 0 and size - 1. Halves go to the even neighbour, 10.5 to 10 and 11.5 to
// 12. Huge values must be limited before they become an int, which cannot hold 1e30.
TEST(SamplerPixelTest, PointerIsClampedOnEverySide) {
    EXPECT_EQ(ScreenColorPicker::PixelOf(-5.0f, 64), 0);
    EXPECT_EQ(ScreenColorPicker::PixelOf(NAN, 64), 0);
    EXPECT_EQ(ScreenColorPicker::PixelOf(10.5f, 64), 10);
    EXPECT_EQ(ScreenColorPicker::PixelOf(11.5f, 64), 12);
    EXPECT_EQ(ScreenColorPicker::PixelOf(63.4f, 64), 63);
    EXPECT_EQ(ScreenColorPicker::PixelOf(1e30f, 64), 63);
    EXPECT_EQ(ScreenColorPicker::PixelOf(INFINITY, 64), 63);
}

class SamplerTest : public test::PickerTest {
protected:
    ColorPickerWidgets w;
    ScreenColorPicker* s = nullptr;
    void SetUp() override {
        // The base sets the data folder to a temporary directory and must do so before the picker
        // is built.
        PickerTest::SetUp();
        w = Build([](ColorPicker& p) {
            p.closedOnStart = false;
            p.useColorPreview = false;
            p.defaultColor = Color(0.3f, 0.6f, 0.9f, 0.5f);
            p.serializeColor = p.serializePosition = p.serializeSettings = p.serializeState = false;
        });
        s = w.screenSampler;
        ASSERT_NE(s, nullptr);
        // The magnifier is checked once here, so a later failure is not caused by a wrong grid.
        ASSERT_TRUE(w.magnifier->valid());
    }
};

TEST_F(SamplerTest, MagnifierAtTheTopRightPixelAndThePickedColour) {
    s->StartSampling();
    EXPECT_TRUE(w.magnifier->enabled());
    // The cells sit inside a frame object, the grid's parent, and it is this parent that is shown
    // and hidden.
    EXPECT_TRUE(w.magnifier->gameObject()->parentObject()->activeSelf());
    s->SetScreenTexture(Gradient()); // as the capture task does at the end of a frame
    s->ZoomInOnMousePosition(Vector2(kShotW - 1, kShotH - 1));
    EXPECT_EQ(s->currentPixelX(), kShotW - 1);
    EXPECT_EQ(s->currentPixelY(), kShotH - 1);
    const Color32 corner(uint8_t((kShotW - 1) * 4), uint8_t((kShotH - 1) * 5), 200, 255);
    // The magnifier has 21 by 21 cells with the chosen pixel in the middle, at (10, 10).
    EXPECT_EQ(Color32(w.magnifier->CellColor(10, 10)), corner);
    // Cell (0, 0) lies ten pixels left and ten below: pixel (53, 37), colour (212, 185, 200).
    EXPECT_EQ(Color32(w.magnifier->CellColor(0, 0)), Color32(uint8_t((kShotW - 11) * 4), uint8_t((kShotH - 11) * 5), 200, 255));
    for (int i = 0; i < PixelatedDisplay::kSide; ++i) {
        // Columns 11 to 20 would be pixels 64 to 73, past the edge. The remainder moves the
        // checked column along as the row goes up.
        EXPECT_EQ(Color32(w.magnifier->CellColor(11 + i % 10, i)), Color32(0, 0, 0, 255)); // right half
        EXPECT_EQ(Color32(w.magnifier->CellColor(i, 11 + i % 10)), Color32(0, 0, 0, 255)); // top half
    }
    // One pick does everything: it sets the colour, stops the sampling, and hides both the catcher
    // and the magnifier.
    s->PickColor();
    EXPECT_FALSE(s->sampling());
    EXPECT_FALSE(w.samplerCatcher->enabled());
    EXPECT_FALSE(w.magnifier->gameObject()->parentObject()->activeSelf());
    EXPECT_EQ(Color32(w.picker->CurrentColor()), corner);
}

TEST_F(SamplerTest, UsesTheScreenshotsOwnSizeAndClampsBelowZero) {
    // If the screen were no larger than the picture, the clamp to the picture's own size would go
    // untested.
    ASSERT_GT(Screen::width(), kShotW);
    s->StartSampling();
    s->SetScreenTexture(Gradient());
    s->ZoomInOnMousePosition(Vector2(float(Screen::width()) - 1, float(Screen::height()) - 1));
    EXPECT_EQ(s->currentPixelX(), kShotW - 1);
    EXPECT_EQ(s->currentPixelY(), kShotH - 1);
    s->ZoomInOnMousePosition(Vector2(-40, -3));
    EXPECT_EQ(s->currentPixelX(), 0);
    EXPECT_EQ(s->currentPixelY(), 0);
    // Cells left of and below the screen are black too.
    EXPECT_EQ(Color32(w.magnifier->CellColor(0, 0)), Color32(0, 0, 0, 255));
    // The middle cell still shows pixel (0, 0), blue 200, so only the cells outside the picture
    // are black.
    EXPECT_EQ(Color32(w.magnifier->CellColor(10, 10)), Color32(0, 0, 200, 255));
}

TEST_F(SamplerTest, ClickBeforeTheFirstScreenshotKeepsSamplingAndOneCaptureRuns) {
    const HSVColor before = w.picker->CurrentColorHSV();
    s->StartSampling();
    s->PickColor(); // nothing to take yet
    EXPECT_TRUE(s->sampling());
    EXPECT_EQ(w.picker->CurrentColorHSV(), before);
    s->StartSampling(); // already running: no second capture task
    engine_->Frames(1);
    // Two capture tasks would have taken two screenshots in this frame.
    EXPECT_EQ(s->screenshotsTaken(), 1);
    // The extra 0.1 seconds carries the time past one interval, yet not as far as a second one.
    engine_->Seconds(ScreenColorPicker::kCaptureSeconds + 0.1);
    EXPECT_EQ(s->screenshotsTaken(), 2);
    ASSERT_NE(s->screenTexture(), nullptr);
    EXPECT_EQ(s->screenTexture()->width(), Screen::width());
    // A click on the catcher takes the pixel under it, even without a hover before (a finger).
    PointerEventData click;
    click.position = Vector2(5, 5);
    w.samplerCatcher->OnPointerClick(click);
    EXPECT_FALSE(s->sampling());
    EXPECT_EQ(s->currentPixelX(), 5);
    // Another whole interval passes, so a capture task still running would raise the count.
    engine_->Seconds(ScreenColorPicker::kCaptureSeconds + 0.1);
    EXPECT_EQ(s->screenshotsTaken(), 2); // stopped with the sampling
}

TEST_F(SamplerTest, HidingThePickerWhileSamplingEndsItWithoutAPick) {
    const HSVColor before = w.picker->CurrentColorHSV();
    s->StartSampling();
    engine_->Frames(1);
    ASSERT_NE(s->screenTexture(), nullptr);
    // Switching the object off ends the sampling; switching it on again must not resume it.
    w.root->gameObject()->SetActive(false);
    w.root->gameObject()->SetActive(true);
    EXPECT_FALSE(s->sampling());
    EXPECT_FALSE(w.samplerCatcher->enabled());
    EXPECT_FALSE(w.magnifier->gameObject()->parentObject()->activeSelf());
    // The old screenshot is dropped, so a later click cannot pick from a picture that is out of
    // date.
    EXPECT_EQ(s->screenTexture(), nullptr);
    PointerEventData click;
    w.samplerCatcher->OnPointerClick(click); // a stray click picks nothing
    EXPECT_EQ(w.picker->CurrentColorHSV(), before);
    // It can start again.
    s->StartSampling();
    engine_->Frames(1);
    EXPECT_TRUE(s->sampling());
    EXPECT_NE(s->screenTexture(), nullptr);
}

TEST_F(SamplerTest, MagnifierWithoutExactly441CellsIsRefused) {
    // Capturing starts before the grid is built, so the message about its cells is caught. The
    // name hides the fixture's own log in this test.
    Log::Capture log;
    GameObject* frame = nullptr;
    PixelatedDisplay* display = nullptr;
    {
        Engine::BuildScope scope;
        frame = GameObject::Create("Frame", w.body->transform());
        frame->AddComponent<RectTransform>();
        GameObject* grid = GameObject::Create("Grid", frame->transform());
        grid->AddComponent<RectTransform>();
        // One cell fewer than 21 * 21 = 441.
        for (int i = 0; i < 440; ++i) {
            GameObject* cell = GameObject::Create("Cell", grid->transform());
            cell->AddComponent<RectTransform>();
            cell->AddComponent<Image>();
        }
        display = grid->AddComponent<PixelatedDisplay>();
    }
    engine_->Frames(1);
    EXPECT_FALSE(display->valid());
    EXPECT_TRUE(test::Mentions(log, "441"));
    // Enabling a refused magnifier leaves its frame hidden.
    display->Enable();
    EXPECT_FALSE(frame->activeSelf());
    // The texture has the right size for a full grid, so the cell count is the one thing wrong.
    Texture2D tex(21, 21);
    display->DisplayTexture(tex); // shows nothing, breaks nothing
}

TEST_F(SamplerTest, OriginalColourSwatchRestoresTheFirstColourWithAlpha) {
    ASSERT_NE(w.originalColor, nullptr);
    const HSVColor first = w.picker->CurrentColorHSV();
    EXPECT_NEAR(first.a, 0.5f, 1e-6f);
    w.picker->SetCurrentColorHSV(HSVColor(0.1f, 0.2f, 0.3f, 1.0f));
    w.picker->AssignColorHSV(0.7f, -1, -1, 0.9f);
    // The swatch follows the picker at once, with no frame in between.
    EXPECT_EQ(Color32(w.updatedColor->shownColor()), Color32(w.picker->CurrentColor()));
    PointerEventData click;
    w.updatedColor->OnPointerClick(click); // the current-colour swatch does nothing
    EXPECT_NEAR(w.picker->CurrentColorHSV().h, 0.7f, 1e-6f);
    // The colour has changed twice since the start, and the click must go back to the first one,
    // not to the one before the last.
    w.originalColor->OnPointerClick(click);
    const HSVColor back = w.picker->CurrentColorHSV();
    EXPECT_NEAR(back.h, first.h, 1e-5f);
    EXPECT_NEAR(back.s, first.s, 1e-5f);
    EXPECT_NEAR(back.v, first.v, 1e-5f);
    EXPECT_NEAR(back.a, 0.5f, 1e-6f);
}

} // namespace
} // namespace hideout
