#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ads/AdsCalling.h"
#include "ads/config/VelaAds.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/pacing/AdLoadingPrompt.h"
#include "crosspromo/CrossPromoController.h"
#include "crosspromo/IHAdsManager.h"
#include "flow/GameCanvas.h"
#include "flow/VelaLoading.h"
#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerPrefs.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/MainMenuScene.h"
#include "scenes/menus/SplashScene.h"
#include "scenes/match/MatchScene.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Every screen of the game, in each of its states, at every window size: no widget leaves the
// screen and none overlaps another.
struct Layouts : ::testing::Test {
    test::TempDir dir;
    std::unique_ptr<test::TestEngine> t;

    void SetUp() override {
        PlayerPrefs::Load(dir / "prefs.json");
        DataFolder::SetOverride(dir.path()); // no picker state of another run
        t = std::make_unique<test::TestEngine>();
        RegisterGameLayers();
    }
    void TearDown() override {
        t.reset();
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        Screen::SetSize(1280, 720);
    }
    // Lays the screen out at every size and lists what is wrong, under `state`.
    void Check(const std::string& state) {
        for (const auto& size : test::LayoutSizes()) {
            Screen::SetSize(size.width, size.height);
            t->Frames(1);
            for (const std::string& fault : test::LayoutFaults())
                ADD_FAILURE() << state << " at " << size.width << "x" << size.height << ": " << fault;
        }
    }
    static void Show(const char* name, bool on = true) {
        GameObject* go = nullptr;
        for (const auto& o : Engine::Current().objects())
            if (o->name() == name) go = o.get();
        ASSERT_NE(go, nullptr) << name;
        go->SetActive(on);
    }
};

TEST_F(Layouts, MainMenuAndSettings) {
    {
        Engine::BuildScope scope;
        BuildMainMenuScene();
    }
    t->Frames(1);
    Check("main menu");
    Show("SettingsPanel");
    Check("settings");
}

// The menu stands below the network's banner at the top, with the banner's hide button.
TEST_F(Layouts, MainMenuBelowTheNetworkBanner) {
    PlayerPrefs::SetInt(VelaAds::Keys::BannerTutorial, 1);
    t->engine().RegisterScene("Splash", [] {});
    t->engine().RegisterScene("MainMenu", [] { BuildMainMenuScene(); });
    t->engine().LoadScene("MainMenu"); // not the first scene
    t->Frames(2);
    AdmobAdsManager::Instance()->Initialize();
    t->Seconds(1.5);
    AdsCalling::Instance()->ShowBanner("test");
    t->Seconds(1.0);
    ASSERT_TRUE(AdmobAdsManager::Instance()->FirstBannerLoaded());
    Check("main menu with a banner");
}

// A first start: the banner tutorial over the menu, its hint clear of the title.
TEST_F(Layouts, MainMenuWithTheBannerTutorial) {
    t->engine().RegisterScene("Splash", [] {});
    t->engine().RegisterScene("MainMenu", [] { BuildMainMenuScene(); });
    t->engine().LoadScene("MainMenu");
    t->Seconds(3.5); // the tutorial's delay after the scene change
    Show("HideBannerTutorialPanel");
    Check("main menu with the banner tutorial");
}

TEST_F(Layouts, MatchInterfaceInEveryMode) {
    MatchObjects m;
    {
        Engine::BuildScope scope;
        m = BuildMatch(BuildLevelScene("House"));
    }
    t->Frames(2);
    auto* gc = GameCanvas::Instance();
    ASSERT_NE(gc, nullptr);
    Check("character mode");
    gc->OnClick_PosesBtn();
    Check("pose panel");
    gc->OnClick_PosesBtn();
    gc->OnClick_PlacementBtn();
    Check("placement");
    gc->OnClick_LeaveBtn();
    gc->OnClick_PaintBtn();
    t->Seconds(1.5); // the picker and the paint camera settle
    Check("paint with the picker");
    gc->OnClick_PauseBtn();
    Check("pause menu");
}

// The opening flyover's skip controls stand clear of the match's top strip.
TEST_F(Layouts, MatchOpeningFlyover) {
    {
        Engine::BuildScope scope;
        BuildMatch(BuildLevelScene("House"));
    }
    t->Frames(2);
    Show("TimelinePanel");
    Check("opening flyover");
    Show("CutsceneHint");
    Check("opening flyover with its hint");
}

// In placement mode the camera frames the whole hider below the top strip: the top of its head,
// seen through the camera, is under the countdown and the hide meter at every size.
TEST_F(Layouts, PlacementFramesTheHiderBelowTheTopStrip) {
    MatchObjects m;
    {
        Engine::BuildScope scope;
        m = BuildMatch(BuildLevelScene("House"));
    }
    t->Frames(2);
    GameCanvas::Instance()->OnClick_PlacementBtn();
    t->Seconds(2.5); // the blend to the placement camera
    Transform* head = nullptr;
    for (Transform* bone : m.player->gameObject()->GetComponentsInChildren<Transform>())
        if (bone->gameObject()->name() == "Head") head = bone;
    ASSERT_NE(head, nullptr);
    for (const auto& size : test::LayoutSizes()) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Screen::SetSize(size.width, size.height);
        t->Frames(1);
        const Vector3 top = Camera::main()->WorldToScreenPoint(head->position() + Vector3::up() * 0.32f);
        ASSERT_GT(top.z, 0.0f);
        for (const test::ScreenWidget& w : test::VisibleWidgets()) {
            if (w.name != "HideMeter" && w.name != "TimerPanel") continue;
            EXPECT_LT(top.y, w.rect.yMin() - 0.02f * size.height) << "the head under " << w.name;
        }
    }
}

TEST_F(Layouts, MatchEndPanels) {
    {
        Engine::BuildScope scope;
        BuildMatch(BuildLevelScene("House"));
    }
    t->Frames(2);
    Show("DeathPanel");
    Check("death panel");
    Show("DeathPanel", false);
    Show("WinPanel");
    Check("win panel");
}

// The loading screen with its continue prompt, the network's native banner (the simulated one,
// drawn at its real size and place) and the in-house loading native in its column, then the
// ad-loading prompt over it.
TEST_F(Layouts, LoadingScreenWithItsInHouseNativeAndTheAdPrompt) {
    {
        Engine::BuildScope scope;
        EnsureLongLivedObjects();
    }
    t->Frames(1);
    AdmobAdsManager::Instance()->Initialize(); // as a downloaded network order does
    t->Seconds(1.5);
    VelaLoading& loading = *VelaLoading::Instance();
    loading.ShowLoadingUI(); // its left slot asks for the network's native banner
    t->Seconds(1.0);
    ASSERT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
    loading.EnableContinue();
    IHAdsManager* registry = IHAdsManager::Instance();
    ASSERT_TRUE(registry && registry->LoadingNative && registry->LoadingNative->PromoWindow);
    registry->LoadingNative->PromoWindow->SetActive(true);
    t->Seconds(1.2); // the captions have been revealed
    Check("loading screen");
    AdLoadingPrompt::Instance()->ShowPanel(true, 3);
    Check("ad-loading prompt");
}

// The screens that ask for a native banner keep their controls clear of it.
TEST_F(Layouts, EndPanelsAndPauseMenuBesideTheNetworkNative) {
    // The banner tutorial, done: it would otherwise come over the match a few seconds in.
    PlayerPrefs::SetInt(VelaAds::Keys::BannerTutorial, 1);
    t->engine().RegisterScene("Splash", [] {});
    t->engine().RegisterScene("House", [] {
        EnsureLongLivedObjects();
        BuildMatch(BuildLevelScene("House"));
    });
    t->engine().LoadScene("House"); // not the first scene: the placements ask for their native
    t->Frames(2);
    AdmobAdsManager::Instance()->Initialize();
    t->Seconds(1.5);
    for (const char* panel : {"DeathPanel", "WinPanel"}) {
        Show(panel);
        t->Seconds(1.0);
        ASSERT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded()) << panel;
        Check(panel);
        Show(panel, false);
    }
    GameCanvas::Instance()->OnClick_PauseBtn();
    t->Frames(2);
    Check("pause menu");
}

// The check itself: a control inside a panel is fine, two controls side by side are fine, one on
// top of another, one off the edge or one under a cover are told apart.
TEST_F(Layouts, TheCheckSeesOverlapsEdgesAndCovers) {
    Screen::SetSize(1920, 1080);
    Transform* root = nullptr;
    {
        Engine::BuildScope scope;
        root = UiFactory::Canvas("Check")->transform();
        Image* panel = UiFactory::Panel(root, "Panel");
        panel->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2::zero(), Vector2(800, 400));
        RectTransform::Of(UiFactory::Button(panel->transform(), "Inside", "A")->gameObject())
            ->Place(Vector2(0.5f, 0.5f), Vector2(-150, 0), Vector2(200, 100));
        RectTransform::Of(UiFactory::Button(panel->transform(), "Beside", "B")->gameObject())
            ->Place(Vector2(0.5f, 0.5f), Vector2(150, 0), Vector2(200, 100));
    }
    t->Frames(1);
    EXPECT_TRUE(test::LayoutFaults().empty());

    Button* over = UiFactory::Button(root, "Over", "C");
    RectTransform::Of(over->gameObject())->Place(Vector2(0.5f, 0.5f), Vector2(-100, 0), Vector2(200, 100));
    Button* edge = UiFactory::Button(root, "Edge", "D");
    RectTransform::Of(edge->gameObject())->Place(Vector2(0, 0), Vector2(-50, 40), Vector2(200, 100));
    t->Frames(1);
    const auto faults = test::LayoutFaults();
    auto has = [&](const std::string& a, const std::string& b) {
        for (const auto& f : faults)
            if (f.rfind(a, 0) == 0 && f.find(b) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("Inside", "overlaps Over"));
    EXPECT_TRUE(has("Panel", "overlaps Over"));
    EXPECT_TRUE(has("Edge", "leaves the screen"));
    EXPECT_FALSE(has("Inside", "overlaps Beside"));

    // A full-screen scrim drawn over them leaves only what comes after it.
    {
        Engine::BuildScope scope;
        RectTransform* cover = UiFactory::Node(root, "Cover");
        cover->Stretch();
        cover->gameObject()->AddComponent<Image>()->color = Color(0, 0, 0, 0.7f);
    }
    t->Frames(1);
    EXPECT_TRUE(test::LayoutFaults().empty());
}

} // namespace
} // namespace hideout
