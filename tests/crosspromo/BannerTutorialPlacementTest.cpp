#include <gtest/gtest.h>

#include <string>

#include "CrossPromoFixture.h"
#include "ads/banners/HideBannerHandler.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/menus/MainMenuScene.h"
#include "scenes/menus/SplashScene.h"

namespace hideout {
namespace {

// A first start on the main menu with a served picture and video catalogue: the in-house top banner
// plays the video beside the app's title, and when the banner tutorial comes over it (moving the
// banner to the top centre) the video stays in its place, clear of the title.
struct BannerTutorialPlacement : test::CrossPromoFixture {};

TEST_F(BannerTutorialPlacement, TheVideoStaysBesideTheTitleWhenTheTutorialAppears) {
    Serve("/apps.json", 200, Catalogue({App("com.maker.deepsea", "{{HOST}}/blue.png", "Deep Sea Dive")}));
    server.Answer("/blue.png", 200, Png(Color(0.2f, 0.4f, 0.9f, 1), 64, 64), "image/png");
    Serve("/videos.json", 200, Catalogue({App("com.maker.deepsea", "{{HOST}}/sea.mp4", "Deep Sea Dive")}));
    server.Answer("/sea.mp4", 200, Clip("teal", 2.0), "video/mp4");
    server.Start();
    ServiceSettings settings = ServiceSettings::Current();
    settings.jsonLink.clear(); // the built-in configuration
    settings.crossPromoDescriptorUrl = server.Url("/apps.json");
    settings.crossPromoDescriptorUrls.clear();
    settings.videoDescriptorUrl = server.Url("/videos.json");
    ServiceSettings::SetCurrent(settings);
    Screen::SetSize(1280, 720);

    t->engine().RegisterScene("Splash", [] { EnsureLongLivedObjects(); });
    t->engine().RegisterScene("MainMenu", [] { BuildMainMenuScene(); });
    t->engine().LoadScene("Splash");
    t->Frames(2);
    Settle(); // the catalogues, the picture and the video
    t->engine().LoadScene("MainMenu");
    t->Frames(2);

    IHAdsManager* registry = IHAdsManager::Instance();
    ASSERT_NE(registry, nullptr);
    CrossPromoController* top = registry->InHouseBannerOne.get();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(IHVideoAdsManager::Instance()->videos().size(), 1u);
    // The banner shows the video before the tutorial: note where it and the title stand.
    registry->ShowInHouseAd(top);
    ASSERT_TRUE(RunUntil([&] { return top->m_VideoPlayer && top->m_VideoPlayer->gameObject()->activeInHierarchy(); }));
    t->Frames(2);
    RectTransform* video = RectTransform::Of(top->m_VideoPlayer->gameObject());
    RectTransform* title = top->AppOpenAppName->rectTransform();
    RectTransform* window = RectTransform::Of(top->PromoWindow.get());
    const Vector2 videoInWindow = video->screenCenter() - window->screenCenter();
    EXPECT_FALSE(video->screenRect().Overlaps(title->screenRect())) << "before the tutorial";

    // The tutorial, after its delay on the first scene after the splash.
    t->Seconds(4.0);
    HideBannerHandler* handler = HideBannerHandler::Instance();
    ASSERT_NE(handler, nullptr);
    ASSERT_TRUE(handler->HideBannerTutorialPanel && handler->HideBannerTutorialPanel->activeInHierarchy())
        << "the banner tutorial is on screen";
    ASSERT_TRUE(top->PromoWindow->activeInHierarchy());
    t->Frames(2);
    EXPECT_FALSE(video->screenRect().Overlaps(title->screenRect())) << "the video jumped onto the title";
    const Vector2 moved = video->screenCenter() - window->screenCenter() - videoInWindow;
    EXPECT_LT(moved.magnitude(), 1.0f) << "the video keeps its place in the banner";
    // The banner itself at the top centre of the screen.
    const Rect banner = window->screenRect();
    EXPECT_NEAR(banner.center().x, Screen::width() * 0.5f, 1.0f);
    EXPECT_NEAR(banner.yMax(), static_cast<float>(Screen::height()), 1.0f);
}

} // namespace
} // namespace hideout
