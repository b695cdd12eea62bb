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
#include "match/GameMode.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/Camera.h"
#include "platform/core/Screen.h"
#include "platform/services/NativeDialogs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiFactory.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelScenes.h"
#include "scenes/menus/MainMenuScene.h"
#include "scenes/menus/SplashScene.h"
#include "scenes/match/MatchScene.h"
#include "support/GameSandbox.h"
#include "support/ScreenLayout.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Every screen of the game, in each of its states, started at every window size and then turned
// through all the others: no widget leaves the screen and none overlaps another. A new screen or
// state is one row of kStates.
struct Layouts;
struct ScreenState {
    const char* name;
    void (*setUp)(Layouts&);
};

struct Layouts : ::testing::TestWithParam<ScreenState> {
    std::unique_ptr<test::TempDir> dir;
    std::unique_ptr<test::TestEngine> t;
    MatchObjects m;

    // A new start of the game at `size`.
    void Start(const test::ScreenSize& size) {
        t.reset();
        PlayerPrefs::ResetForTests();
        dir = std::make_unique<test::TempDir>();
        PlayerPrefs::Load(*dir / "prefs.json");
        DataFolder::SetOverride(dir->path()); // no picker state of another run
        Screen::SetSize(size.width, size.height);
        t = std::make_unique<test::TestEngine>();
        RegisterGameLayers();
        m = {};
    }
    void TearDown() override {
        t.reset();
        PlayerPrefs::ResetForTests();
        DataFolder::SetOverride(std::nullopt);
        NativeDialogs::SetDrawn(false);
        Screen::SetSize(1280, 720);
    }

    // Lists what is wrong at the start size, at every other size in turn and at the start size again.
    void Check(const test::ScreenSize& start) {
        std::vector<test::ScreenSize> sizes{start};
        for (const auto& size : test::LayoutSizes())
            if (size.width != start.width || size.height != start.height) sizes.push_back(size);
        sizes.push_back(start);
        for (const auto& size : sizes) {
            Screen::SetSize(size.width, size.height);
            t->Frames(1);
            for (const std::string& fault : test::LayoutFaults())
                ADD_FAILURE() << GetParam().name << ", started at " << start.width << "x" << start.height << ", at "
                              << size.width << "x" << size.height << ": " << fault;
        }
    }

    static GameObject* Find(const char* name) {
        for (const auto& o : Engine::Current().objects())
            if (o->name() == name) return o.get();
        return nullptr;
    }
    static void Show(const char* name, bool on = true) {
        GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        go->SetActive(on);
    }
    static void Press(const char* name) {
        GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        ASSERT_NE(go->GetComponent<Button>(), nullptr) << name;
        go->GetComponent<Button>()->onClick.Raise();
    }

    // The scenes as the game reaches them.
    void Menu() {
        {
            Engine::BuildScope scope;
            BuildMainMenuScene();
        }
        t->Frames(1);
    }
    // A scene loaded after the splash: its placements ask for banners and natives.
    void Loaded(const char* name) {
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("MainMenu", [] { BuildMainMenuScene(); });
        t->engine().RegisterScene("House", [this] {
            EnsureLongLivedObjects();
            m = BuildMatch(BuildLevelScene("House"));
        });
        t->engine().LoadScene(name);
        t->Frames(2);
    }
    void Match() {
        {
            Engine::BuildScope scope;
            m = BuildMatch(BuildLevelScene("House"));
        }
        t->Frames(2);
    }
    void Paint() {
        Match();
        GameCanvas::Instance()->OnClick_PaintBtn();
        t->Seconds(1.5); // the picker and the paint camera settle
    }
    // The network answers (as a downloaded network order starts it).
    void NetworkReady() {
        AdmobAdsManager::Instance()->Initialize();
        t->Seconds(1.5);
    }
    void LoadingScreen() {
        {
            Engine::BuildScope scope;
            EnsureLongLivedObjects();
        }
        t->Frames(1);
        NetworkReady();
        VelaLoading& loading = *VelaLoading::Instance();
        loading.ShowLoadingUI(); // its left slot asks for the network's native banner
        t->Seconds(1.0);
        ASSERT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
        loading.EnableContinue();
        IHAdsManager* registry = IHAdsManager::Instance();
        ASSERT_TRUE(registry && registry->LoadingNative && registry->LoadingNative->PromoWindow);
        registry->LoadingNative->PromoWindow->SetActive(true);
        t->Seconds(1.2); // the captions have been revealed
    }
    // The ways out of play: the pause menu, or the end panel two seconds after a death or the win.
    enum class Stop { Pause, Death, Win };
    void StopPlay(Stop how) {
        if (how == Stop::Pause) {
            GameCanvas::Instance()->OnClick_PauseBtn();
            t->Frames(2);
            return;
        }
        if (how == Stop::Win)
            m.mode->PlayerWin();
        else
            m.player->Die();
        t->Seconds(GameCanvas::kPanelDelay + 0.5);
        ASSERT_TRUE(Find(how == Stop::Win ? "WinPanel" : "DeathPanel")->activeSelf());
    }
    // A screen that asks for the network's native banner, with it on screen.
    void BesideTheNative(Stop how) {
        // The banner tutorial, done: it would otherwise come over the match a few seconds in.
        PlayerPrefs::SetInt(VelaAds::Keys::BannerTutorial, 1);
        Loaded("House");
        NetworkReady();
        // The loading screen the match came through, with its native.
        VelaLoading::Instance()->ShowLoadingUI();
        t->Seconds(1.0);
        VelaLoading::Instance()->HideLoadingUI();
        t->Frames(2);
        StopPlay(how);
        t->Seconds(1.0);
        ASSERT_NE(Find("AdSimView"), nullptr);
        ASSERT_TRUE(Find("AdSimView")->activeInHierarchy()) << "the native on screen";
        ASSERT_TRUE(AdmobAdsManager::Instance()->IsNativeBannerLoaded());
    }
};

const ScreenState kStates[] = {
    {"Splash",
     [](Layouts& f) {
         {
             Engine::BuildScope scope;
             BuildSplashScene();
         }
         f.t->Seconds(0.5);
     }},
    {"MainMenu", [](Layouts& f) { f.Menu(); }},
    {"MainMenuWithANotice",
     [](Layouts& f) {
         SetMainMenuNotice("The level could not be loaded: House (levels/house.json: \"props\"[3] has no \"size\").");
         f.Menu();
     }},
    {"Settings",
     [](Layouts& f) {
         f.Menu();
         f.Press("SettingsButton");
     }},
    // The menu stands below the network's banner at the top, with the banner's hide button.
    {"MainMenuBelowTheNetworkBanner",
     [](Layouts& f) {
         PlayerPrefs::SetInt(VelaAds::Keys::BannerTutorial, 1);
         f.Loaded("MainMenu");
         f.NetworkReady();
         AdsCalling::Instance()->ShowBanner("test");
         f.t->Seconds(1.0);
         ASSERT_TRUE(AdmobAdsManager::Instance()->FirstBannerLoaded());
     }},
    // A first start: the banner tutorial over the menu, its hint clear of the title.
    {"MainMenuWithTheBannerTutorial",
     [](Layouts& f) {
         f.Loaded("MainMenu");
         f.t->Seconds(3.5); // the tutorial's delay after the scene change
         f.Show("HideBannerTutorialPanel");
     }},
    // The rating dialog over the splash and its native banner.
    {"RatingDialog",
     [](Layouts& f) {
         NativeDialogs::SetDrawn(true);
         PlayerPrefs::SetInt("CanShowRate", 1); // a second start
         {
             Engine::BuildScope scope;
             BuildSplashScene();
         }
         f.t->Frames(1);
         f.NetworkReady();
         VelaLoading::Instance()->OnConfigLoaded(); // the splash native
         f.t->Seconds(2.0);
         ASSERT_EQ(NativeDialogs::Current().open().size(), 1u);
     }},
    // The loading screen with its continue prompt, the network's native banner (the simulated one,
    // drawn at its real size and place) and the in-house loading native in its column, then the
    // ad-loading prompt over it.
    {"LoadingScreen", [](Layouts& f) { f.LoadingScreen(); }},
    {"AdLoadingPrompt",
     [](Layouts& f) {
         f.LoadingScreen();
         AdLoadingPrompt::Instance()->ShowPanel(true, 3);
     }},
    // The prompt of the interval's interstitial, over a match.
    {"AdLoadingPromptOverAMatch",
     [](Layouts& f) {
         PlayerPrefs::SetInt(VelaAds::Keys::BannerTutorial, 1);
         f.Loaded("House");
         AdLoadingPrompt::Instance()->ShowPanel(true, 3);
         f.t->Frames(2);
     }},
    {"CharacterMode", [](Layouts& f) { f.Match(); }},
    {"PosePanel",
     [](Layouts& f) {
         f.Match();
         GameCanvas::Instance()->OnClick_PosesBtn();
     }},
    {"Placement",
     [](Layouts& f) {
         f.Match();
         GameCanvas::Instance()->OnClick_PlacementBtn();
     }},
    {"PaintWithThePicker", [](Layouts& f) { f.Paint(); }},
    {"PaintWithTheSwatches",
     [](Layouts& f) {
         f.Paint();
         f.Press("SwatchesButton");
         f.t->Frames(2);
         ASSERT_TRUE(Layouts::Find("SwatchPanel")->activeInHierarchy());
     }},
    {"PauseMenu",
     [](Layouts& f) {
         f.Match();
         f.StopPlay(Layouts::Stop::Pause);
     }},
    {"PauseMenuInPaintMode",
     [](Layouts& f) {
         f.Paint();
         f.StopPlay(Layouts::Stop::Pause);
     }},
    // The opening flyover's skip controls stand clear of the match's top strip.
    {"OpeningFlyover",
     [](Layouts& f) {
         f.Match();
         f.Show("TimelinePanel");
     }},
    {"OpeningFlyoverWithItsHint",
     [](Layouts& f) {
         f.Match();
         f.Show("TimelinePanel");
         f.Show("CutsceneHint");
     }},
    {"DeathPanel",
     [](Layouts& f) {
         f.Match();
         f.StopPlay(Layouts::Stop::Death);
     }},
    {"WinPanel",
     [](Layouts& f) {
         f.Match();
         f.StopPlay(Layouts::Stop::Win);
     }},
    // The screens that ask for a native banner keep their controls clear of it.
    {"DeathPanelBesideTheNetworkNative", [](Layouts& f) { f.BesideTheNative(Layouts::Stop::Death); }},
    {"WinPanelBesideTheNetworkNative", [](Layouts& f) { f.BesideTheNative(Layouts::Stop::Win); }},
    {"PauseMenuBesideTheNetworkNative", [](Layouts& f) { f.BesideTheNative(Layouts::Stop::Pause); }},
};

void PrintTo(const ScreenState& state, std::ostream* os) { *os << state.name; }

TEST_P(Layouts, KeepsEveryWidgetOnScreenAndApart) {
    for (const auto& size : test::LayoutSizes()) {
        Start(size);
        GetParam().setUp(*this);
        if (HasFatalFailure()) return;
        Check(size);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, Layouts, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<ScreenState>& p) { return std::string(p.param.name); });

struct LayoutCheck : ::testing::Test, test::GameSandbox {};

// In placement mode the camera frames the whole hider below the top strip: the top of its head,
// seen through the camera, is under the countdown and the hide meter at every size.
TEST_F(LayoutCheck, PlacementFramesTheHiderBelowTheTopStrip) {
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

// The check itself: a control inside a panel is fine, two controls side by side are fine, one on
// top of another, one off the edge or one under a cover are told apart.
TEST_F(LayoutCheck, TheCheckSeesOverlapsEdgesAndCovers) {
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

    // Texts inside a panel count on their own (a caption over a button is a fault); a button's own
    // label is part of the button.
    {
        Engine::BuildScope scope;
        Object::Destroy(over->gameObject());
        Object::Destroy(edge->gameObject());
        Text* caption = UiFactory::Label(root->Find("Panel"), "Caption", "Hide", 40, TextAnchor::MiddleCenter);
        caption->rectTransform()->Place(Vector2(0.5f, 0.5f), Vector2(150, 40), Vector2(200, 60));
    }
    t->Frames(1);
    const auto captionFaults = test::LayoutFaults();
    ASSERT_EQ(captionFaults.size(), 1u);
    EXPECT_NE(captionFaults[0].find("Caption"), std::string::npos);
    EXPECT_NE(captionFaults[0].find("Beside"), std::string::npos);
    {
        Engine::BuildScope scope;
        Object::Destroy(root->Find("Panel")->Find("Caption")->gameObject());
    }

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
