/*
 * Renders simulated advertisements offscreen and samples single pixels to see where they appear. A
 * banner is shown, hidden and shown again, then a full-screen advertisement is laid over it. A
 * frame is drawn after each change, before pixels are read. Pixel rows count from the bottom, so
 * the top edge is sampled at kHeight - 2.
 */
#include <gtest/gtest.h>

#include "platform/core/Screen.h"
#include "platform/render/RenderTestScene.h"
#include "platform/services/AdSimulator.h"

namespace hideout::test {
namespace {

// The test advertisements as the real renderer draws them offscreen.
class AdSimDraw : public GlRenderTest {
protected:
    void SetUp() override {
        GlRenderTest::SetUp();
        Screen::SetSize(kWidth, kHeight);
        RenderSettings::sky = false;
        RenderSettings::backgroundColor = Color(0, 0, 0, 1);
    }
    void TearDown() override {
        GlRenderTest::TearDown();
        // The screen size is global, so it must not stay at this fixture's size for later tests.
        Screen::SetSize(1280, 720);
    }
};

TEST_F(AdSimDraw, ABannerIsAMarkedRectangleOfItsSizeAtItsPlaceAndAFullScreenAdvertisementCoversIt) {
    AdSimulator& sim = AdSimulator::Get();
    const int banner = sim.OpenView(AdNetwork::Max, AdFormat::Banner, Vector2(320, 50), AdViewPosition::TopCenter);
    sim.ShowView(banner, true);
    Frame();
    // 320 x 50 dp at this screen's density: about 37 x 6 pixels, centred at the top edge.
    const float density = AdSimulator::Density();
    // The casts round down: at a density of about 0.116, half is 18 and height is 5. Sampling 3
    // pixels outside the banner leaves room for the lost fractions.
    const int half = static_cast<int>(160 * density), height = static_cast<int>(50 * density);
    const Color32 light(242, 242, 230, 255);
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 2), light, 12));
    EXPECT_FALSE(Near(Pixel(kWidth / 2, kHeight - height - 3), light, 40)) << "below the banner";
    EXPECT_FALSE(Near(Pixel(kWidth / 2 - half - 3, kHeight - 2), light, 40)) << "left of the banner";

    sim.ShowView(banner, false);
    Frame();
    EXPECT_FALSE(Near(Pixel(kWidth / 2, kHeight - 2), light, 40)) << "hidden";

    sim.ShowView(banner, true);
    sim.ShowFullScreen(AdNetwork::Admob, AdFormat::Interstitial, "default", {});
    Frame();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 2), Color32(13, 13, 18, 255), 12)) << "the full-screen advertisement on top";
    EXPECT_TRUE(Near(Pixel(4, 4), Color32(13, 13, 18, 255), 12));
}

} // namespace
} // namespace hideout::test
