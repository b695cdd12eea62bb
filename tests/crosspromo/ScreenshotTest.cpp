/*
 * Draws the in-house full-screen windows through the real renderer into an offscreen context and
 * checks single pixels of the decoded screenshot. SetUp builds the context, then the renderer,
 * then the registry, and skips the test where no GL is available. Each test serves its catalogues
 * from the local server, waits for the downloads to settle, shows the slot through the registry
 * and takes the picture with Shot, which At then reads.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "CrossPromoFixture.h"
#include "ads/config/Utils.h"
#include "platform/core/Screen.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"

namespace hideout {
namespace {

using Utils = Vela::Core::Utils;

// The in-house windows drawn by the real renderer offscreen.
struct ScreenshotTest : test::CrossPromoFixture {
    static constexpr int kWidth = 1280, kHeight = 720;
    OffscreenContext context;
    IHAdsManager* registry = nullptr;

    void SetUp() override {
        CrossPromoFixture::SetUp();
        std::string error;
        if (!context.Create(kWidth, kHeight, &error)) GTEST_SKIP() << "no GL here: " << error;
        Screen::SetSize(kWidth, kHeight);
        if (!t->engine().Service<Renderer>().InitializeGL(kWidth, kHeight, &error)) GTEST_SKIP() << error;
        registry = GameObject::Create("Registry")->AddComponent<IHAdsManager>();
    }
    void TearDown() override {
        // GoogleTest calls this even when SetUp has skipped. The renderer shuts down before the
        // base fixture does, and the GL context, being a member, still exists at that point.
        if (t) t->engine().Service<Renderer>().ShutdownGL();
        CrossPromoFixture::TearDown();
    }
    // Takes a shot into the artifacts folder and decodes it.
    ImageCodec::Image Shot(const std::string& name) {
        const auto shot = std::filesystem::path(HIDEOUT_ARTIFACT_DIR) / name;
        std::filesystem::create_directories(shot.parent_path());
        t->engine().Service<Renderer>().RequestScreenshot(shot);
        // The shot is taken while drawing, so a frame has to run between the request and the look
        // at its result.
        t->Frames(1);
        EXPECT_TRUE(t->engine().Service<Renderer>().lastScreenshotOk());
        std::cout << name << ": " << shot.string() << std::endl;
        ImageCodec::Image img;
        std::string error;
        EXPECT_TRUE(ImageCodec::Decode(FileUtil::ReadFile(shot).value_or(""), img, &error)) << error;
        return img;
    }
    // Rows count from the top and the caller keeps both coordinates inside the picture: x 10 in
    // row 710 at width 1280 is pixel 710 * 1280 + 10 = 908810.
    static Color32 At(const ImageCodec::Image& img, int x, int yFromTop) {
        return img.pixels[static_cast<size_t>(yFromTop) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
    }
};

TEST_F(ScreenshotTest, TheFullScreenAdvertisementDuringItsCountdown) {
    Serve("/apps.json", 200, Catalogue({App("com.maker.rooftop", "{{HOST}}/pic.png", "Rooftop Runner")}));
    server.Answer("/pic.png", 200, Png(Color(0.9f, 0.35f, 0.1f, 1), 160, 90), "image/png");
    server.Start();
    CrossPromoController* ad = Slot(InHouse::InhouseAd, server.Url("/apps.json"));
    registry->InHouseAd = ad;
    t->Frames(1);
    ad->FetchInhouseData();
    Settle();
    ASSERT_EQ(ad->Apps.size(), 1u);
    registry->ShowInHouseAd(ad);
    t->Seconds(3.2);
    const auto img = Shot("inhouse_fullscreen.png");
    // Shot reports a failed decode without ending the test, so this stops it before pixels are
    // read.
    ASSERT_EQ(img.width, kWidth);
    const Color32 middle = At(img, kWidth / 2, kHeight / 2);
    // The served picture is 0.9 red and 0.1 blue, about 230 and 26 of 255, well clear of both
    // limits.
    EXPECT_GT(middle.r, 180) << "the promoted picture fills the middle";
    EXPECT_LT(middle.b, 80);
    const Color32 corner = At(img, 10, kHeight - 10);
    EXPECT_LT(corner.r + corner.g + corner.b, 120) << "a dark shade around it";
}

TEST_F(ScreenshotTest, AVideoFramePlayingInTheFullScreenAdvertisement) {
    GameObject* managers = GameObject::Create("Videos");
    auto* videos = managers->AddComponent<IHVideoAdsManager>();
    Serve("/videos.json", 200, Catalogue({App("com.maker.deepsea", "{{HOST}}/sea.mp4", "Deep Sea Dive")}));
    // With no picture apps served, the video is all the slot has to show.
    Serve("/apps.json", 200, Catalogue({}));
    server.Answer("/sea.mp4", 200, Clip("purple", 2.0), "video/mp4");
    server.Start();
    videos->DescriptorUrl = server.Url("/videos.json");
    CrossPromoController* ad = Slot(InHouse::InhouseAd, server.Url("/apps.json"));
    registry->InHouseAd = ad;
    t->Frames(1);
    VelaConfigLoader::SetIsJsonLoaded(true);
    Settle();
    ASSERT_EQ(videos->videos().size(), 1u);
    registry->ShowInHouseAd(ad);
    t->Frames(1);
    ASSERT_TRUE(ad->m_VideoPlayer);
    // The sleep gives the decoder real time between engine frames. Waiting for more than three
    // shown frames ensures that the shot holds decoded video.
    ASSERT_TRUE(RunUntil([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ad->m_VideoPlayer->isPlaying() && ad->m_VideoPlayer->framesShown() > 3;
    }));
    const auto img = Shot("inhouse_video.png");
    const Color32 middle = At(img, kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, 90) << "purple video frame";
    EXPECT_GT(middle.b, 90);
    EXPECT_LT(middle.g, 60);
}

} // namespace
} // namespace hideout
