#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/config/VelaAds.h"
#include "ads/networks/AdmobAdsManager.h"
#include "flow/GameCanvas.h"
#include "flow/VelaLoading.h"
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/Camera.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/services/AdSimulator.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/match/MatchScene.h"
#include "scenes/menus/SplashScene.h"
#include "support/GameSandbox.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// The sizes a network native must leave room beside: 16:9, wide and ultra-wide phones, a portrait
// phone and a 4:3 tablet.
const std::vector<test::ScreenSize> kSizes{{1280, 720}, {2400, 1080}, {1080, 2400}, {1024, 768}, {2560, 1080}};

std::string Name(const test::ScreenSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

struct NativeShare : ::testing::Test, test::GameSandbox {
    NativeShare() { PlayerPrefs::SetInt(VelaAds::Keys::BannerTutorial, 1); } // done: it would come over the match

    // The simulated native on screen; fails when there is none.
    static Rect NativeRect() {
        for (const auto& go : Engine::Current().objects())
            if (go->name() == "AdSimView" && go->activeInHierarchy()) return RectTransform::Of(go.get())->screenRect();
        ADD_FAILURE() << "no native on screen";
        return {};
    }
    static RectTransform* Named(const std::string& name, const std::string& parent = {}) {
        for (const auto& go : Engine::Current().objects())
            if (go->name() == name && go->activeInHierarchy() &&
                (parent.empty() || (go->parentObject() && go->parentObject()->name() == parent)))
                return RectTransform::Of(go.get());
        return nullptr;
    }
    static void ExpectWithinItsShare(const Rect& native, const test::ScreenSize& s) {
        EXPECT_LE(native.width, s.width * AdSimulator::kMaxNativeWidthShare + 1.0f);
        EXPECT_LE(native.height, s.height * AdSimulator::kMaxNativeHeightShare + 1.0f);
        EXPECT_GT(native.width, 0.15f * s.width) << "still a native a player can read";
    }
    static void ExpectApart(const Rect& native, const Rect& panel, const std::string& what) {
        EXPECT_FALSE(native.Overlaps(panel)) << "the native covers " << what;
    }
};

// Its shape in dp stays and only the share of the screen caps it; banners are left alone.
TEST(NativeDrawnSize, KeepsItsShapeWithinItsShareOfTheScreen) {
    struct Case {
        AdFormat format;
        Vector2 dp, screen, drawn;
    };
    const Case cases[] = {
        {AdFormat::Native, {360, 300}, {1920, 1080}, {768, 640}},   // 16:9: the width caps it
        {AdFormat::Native, {300, 250}, {2400, 1080}, {777.6f, 648}}, // a wide phone: the height does
        {AdFormat::Mrec, {300, 250}, {1920, 1440}, {768, 640}},     // 4:3
        {AdFormat::Native, {100, 50}, {1920, 1080}, {300, 150}},    // small enough as it is
        {AdFormat::Banner, {468, 90}, {1920, 1080}, {1404, 270}},   // a banner keeps its size
    };
    for (const Case& c : cases) {
        const Vector2 d = AdSimulator::DrawnSize(c.format, c.dp, c.screen);
        EXPECT_NEAR(d.x, c.drawn.x, 0.5f) << c.dp.x << "x" << c.dp.y << " on " << c.screen.x;
        EXPECT_NEAR(d.y, c.drawn.y, 0.5f) << c.dp.x << "x" << c.dp.y << " on " << c.screen.x;
    }
}

// The end panels and the pause menu beside the network native: the native takes its share, the
// card stays clear of it, and after a win the celebrating hider is not under it.
TEST_F(NativeShare, EndPanelsAndPauseMenuLeaveTheCardAndTheHiderInView) {
    t->engine().RegisterScene("Splash", [] {});
    t->engine().RegisterScene("House", [] {
        EnsureLongLivedObjects();
        BuildMatch(BuildLevelScene("House"));
    });
    t->engine().LoadScene("House"); // not the first scene: the placements ask for their native
    t->Frames(2);
    AdmobAdsManager::Instance()->Initialize();
    t->Seconds(5.0); // past the opening flyover
    // The first native loaded goes to the splash's own loading screen, which hides it.
    GameObject* death = nullptr;
    for (const auto& go : Engine::Current().objects())
        if (go->name() == "DeathPanel") death = go.get();
    ASSERT_NE(death, nullptr);
    death->SetActive(true);
    t->Seconds(1.0);
    death->SetActive(false);
    GameCanvas::Instance()->OnClick_PauseBtn();
    t->Seconds(1.0);
    ASSERT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
    for (const auto& s : kSizes) {
        SCOPED_TRACE("pause menu at " + Name(s));
        Screen::SetSize(s.width, s.height);
        t->Frames(1);
        const Rect native = NativeRect();
        ExpectWithinItsShare(native, s);
        RectTransform* card = Named("PauseCard");
        ASSERT_NE(card, nullptr);
        ExpectApart(native, card->screenRect(), "the pause menu");
    }
    Screen::SetSize(1280, 720);
    GameCanvas::Instance()->OnClick_PauseBtn(); // resume
    t->Frames(2);

    GameMode::Instance()->PlayerWin();
    t->Seconds(3.0); // the win panel comes two seconds later
    Transform* chest = GameMode::Instance()->player->transform()->Find("CameraTarget");
    ASSERT_NE(chest, nullptr);
    for (const auto& s : kSizes) {
        SCOPED_TRACE("win panel at " + Name(s));
        Screen::SetSize(s.width, s.height);
        t->Frames(1);
        const Rect native = NativeRect();
        ExpectWithinItsShare(native, s);
        RectTransform* card = Named("Card", "WinPanel");
        ASSERT_NE(card, nullptr);
        ExpectApart(native, card->screenRect(), "the win panel");
        const Vector3 hider = Camera::main()->WorldToScreenPoint(chest->position());
        ASSERT_GT(hider.z, 0.0f);
        EXPECT_FALSE(native.Contains(Vector2(hider.x, hider.y))) << "the hider at " << hider.x << "," << hider.y;
    }
}

// The loading screen: the native at the bottom left stays out of the loading column.
TEST_F(NativeShare, LoadingScreenKeepsItsColumnClear) {
    {
        Engine::BuildScope scope;
        EnsureLongLivedObjects();
    }
    t->Frames(1);
    AdmobAdsManager::Instance()->Initialize();
    t->Seconds(1.5);
    VelaLoading::Instance()->ShowLoadingUI();
    t->Seconds(1.0);
    ASSERT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
    for (const auto& s : kSizes) {
        SCOPED_TRACE("loading screen at " + Name(s));
        Screen::SetSize(s.width, s.height);
        t->Frames(1);
        const Rect native = NativeRect();
        ExpectWithinItsShare(native, s);
        for (const test::ScreenWidget& w : test::VisibleWidgets()) {
            // The view and its own label; full-screen backdrops.
            if (w.name == "AdSimView" || w.name == "AdSimViewLabel" || w.rect.width >= s.width * 0.9f) continue;
            EXPECT_FALSE(native.Overlaps(w.rect)) << "the native covers " << w.name;
        }
    }
}

} // namespace
} // namespace hideout
