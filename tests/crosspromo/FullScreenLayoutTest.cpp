#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "CrossPromoFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/media/VideoPlayer.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/OffscreenContext.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameLayers.h"
#include "scenes/menus/MainMenuScene.h"
#include "support/ScreenLayout.h"

namespace hideout {
namespace {

// The in-house full-screen windows of the real promotion layer, and the level ad's card in the
// main menu, showing an app of a served catalogue (a picture, or a video): started at a landscape
// and an upright size and turned through every layout size, no control or text leaves the screen
// or overlaps another, and the picture stays whole, in its aspect, clear of them.
struct FullScreenCase {
    const char* name;
    InHouse kind;
    bool video;
};
void PrintTo(const FullScreenCase& c, std::ostream* os) { *os << c.name; }

struct FullScreenLayout : test::CrossPromoFixture, ::testing::WithParamInterface<std::tuple<FullScreenCase, test::ScreenSize>> {
    IHAdsManager* registry = nullptr;

    void TearDown() override {
        CrossPromoFixture::TearDown();
        Screen::SetSize(1280, 720);
    }

    const FullScreenCase& Case() const { return std::get<0>(GetParam()); }

    CrossPromoController* Window() const {
        if (Case().kind == InHouse::LevelAd) {
            GameObject* card = GameObject::Find("LevelPromotion");
            return card ? card->GetComponent<CrossPromoController>() : nullptr;
        }
        return Case().kind == InHouse::AppOpen ? registry->AppOpen.get() : registry->InHouseAd.get();
    }

    // The real layer against the served catalogue, the window shown.
    void Show(const test::ScreenSize& start) {
        Screen::SetSize(start.width, start.height);
        Serve("/apps.json", 200, Catalogue({App("com.maker.rooftop", "{{HOST}}/pic.png", "Rooftop Runner")}));
        server.Answer("/pic.png", 200, Png(Color(0.9f, 0.35f, 0.1f, 1), 200, 100), "image/png");
        Serve("/videos.json", 200,
              Case().video ? Catalogue({App("com.maker.deepsea", "{{HOST}}/sea.mp4", "Deep Sea Dive")}) : Catalogue({}));
        server.Answer("/sea.mp4", 200, Clip("purple", 2.0), "video/mp4");
        server.Start();
        ServiceSettings settings = ServiceSettings::Current();
        settings.crossPromoDescriptorUrl = server.Url("/apps.json");
        settings.crossPromoDescriptorUrls.clear();
        settings.videoDescriptorUrl = server.Url("/videos.json");
        ServiceSettings::SetCurrent(settings);
        {
            Engine::BuildScope scope;
            BuildInHouseLayer();
            if (Case().kind == InHouse::LevelAd) {
                RegisterGameLayers();
                BuildMainMenuScene(); // the card in its list of more apps
            }
        }
        registry = IHAdsManager::Instance();
        ASSERT_NE(registry, nullptr);
        VelaConfigLoader::SetIsJsonLoaded(true);
        t->Frames(1);
        Settle();
        CrossPromoController* w = Window();
        ASSERT_TRUE(w && !w->Apps.empty());
        if (Case().video) { ASSERT_FALSE(IHVideoAdsManager::Instance()->videos().empty()); }
        if (Case().kind == InHouse::LevelAd)
            t->Seconds(1.0); // the card shows itself and the list takes it in
        else
            registry->ShowInHouseAd(w);
        t->Seconds(0.5);
        ASSERT_TRUE(w->IsShowing);
        if (Case().video) {
            // Prepared: its first frame stands in the texture. Not "playing": the two-second clip can
            // be over by now when a loaded machine took many frames to serve the catalogue. A bound,
            // not a timing: the decoder thread starts slowly on a loaded machine.
            ASSERT_TRUE(RunUntil(
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    return w->m_VideoPlayer && w->m_VideoPlayer->isPrepared();
                },
                60.0));
        }
    }

    // What is wrong with the picture at this size: it must lie on the screen, keep its aspect and
    // stay clear of every control and text.
    std::vector<std::string> PictureFaults() const {
        std::vector<std::string> faults;
        CrossPromoController* w = Window();
        if (!w->PromoImage) return {"no picture"};
        const Rect p = w->PromoImage->rectTransform()->screenRect();
        const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
        if (p.xMin() < -1 || p.yMin() < -1 || p.xMax() > sw + 1 || p.yMax() > sh + 1)
            faults.push_back("the picture leaves the screen");
        const float aspect = p.height > 0 ? p.width / p.height : 0;
        const float want = Case().kind == InHouse::AppOpen ? 1.8f : Case().kind == InHouse::LevelAd ? 1.78f : 2.0f;
        if (std::abs(aspect - want) > 0.02f) faults.push_back("the picture is drawn at " + std::to_string(aspect) + ":1");
        // Upright a window's picture spans the screen's width; in landscape the buttons share the
        // height. The menu's card is one of the menu's widgets.
        const float share = Case().kind == InHouse::LevelAd ? 0.0f : Screen::portrait() ? 0.8f : 0.45f;
        if (p.width < sw * share) faults.push_back("the picture takes " + std::to_string(p.width / sw) + " of the width");
        for (const auto& widget : test::VisibleWidgets()) {
            Transform* picture = w->PromoImage->transform();
            if (widget.transform->IsChildOf(picture) || picture->IsChildOf(widget.transform)) continue;
            const Rect& r = widget.rect;
            const float dx = std::min(r.xMax(), p.xMax()) - std::max(r.xMin(), p.xMin());
            const float dy = std::min(r.yMax(), p.yMax()) - std::max(r.yMin(), p.yMin());
            if (dx > 1 && dy > 1) faults.push_back("the picture is covered by " + widget.name);
        }
        return faults;
    }

    // A thumb finds each control of a full-screen window: at least 6 % of the screen's short side
    // both ways (4 mm on a phone; the landscape window's smallest control on a 4:3 tablet).
    std::vector<std::string> ControlFaults() const {
        std::vector<std::string> faults;
        if (Case().kind == InHouse::LevelAd) return faults;
        const float least = 0.06f * static_cast<float>(std::min(Screen::width(), Screen::height()));
        for (const auto& widget : test::VisibleWidgets())
            if (widget.transform->gameObject()->GetComponent<Selectable>() &&
                (widget.rect.width < least || widget.rect.height < least))
                faults.push_back(widget.name + " is " + std::to_string(static_cast<int>(widget.rect.width)) + "x" +
                                 std::to_string(static_cast<int>(widget.rect.height)) + " px");
        return faults;
    }
};

TEST_P(FullScreenLayout, FitsEverySizeItIsTurnedTo) {
    const test::ScreenSize start = std::get<1>(GetParam());
    Show(start);
    if (HasFatalFailure()) return;
    std::vector<test::ScreenSize> sizes{start};
    for (const auto& size : test::LayoutSizes()) sizes.push_back(size);
    for (const auto& size : sizes) {
        Screen::SetSize(size.width, size.height);
        t->Frames(1);
        std::vector<std::string> faults = test::LayoutFaults();
        for (const auto& more : {PictureFaults(), ControlFaults()}) faults.insert(faults.end(), more.begin(), more.end());
        for (const std::string& fault : faults)
            ADD_FAILURE() << Case().name << ", started at " << start.width << "x" << start.height << ", at " << size.width << "x"
                          << size.height << ": " << fault;
    }
}

// Drawn by the real renderer upright: the picture in the middle, the install button below it.
struct UprightWindow : FullScreenLayout {};

TEST_P(UprightWindow, DrawsThePictureAboveTheInstallButton) {
    constexpr int kWidth = 1080, kHeight = 2400;
    OffscreenContext context;
    std::string error;
    if (!context.Create(kWidth, kHeight, &error)) GTEST_SKIP() << "no GL here: " << error;
    Renderer& renderer = t->engine().Service<Renderer>();
    if (!renderer.InitializeGL(kWidth, kHeight, &error)) GTEST_SKIP() << error;
    Show({kWidth, kHeight});
    if (!HasFatalFailure()) {
        const auto shot = std::filesystem::path(HIDEOUT_ARTIFACT_DIR) / (std::string("upright_") + Case().name + ".png");
        std::filesystem::create_directories(shot.parent_path());
        renderer.RequestScreenshot(shot);
        t->Frames(1);
        EXPECT_TRUE(renderer.lastScreenshotOk());
        std::cout << shot.string() << std::endl;
        ImageCodec::Image img;
        EXPECT_TRUE(ImageCodec::Decode(FileUtil::ReadFile(shot).value_or(""), img, &error)) << error;
        auto at = [&](Vector2 p) {
            return img.pixels[static_cast<size_t>(kHeight - 1 - static_cast<int>(p.y)) * kWidth + static_cast<size_t>(p.x)];
        };
        const Color32 middle = at(Window()->PromoImage->rectTransform()->screenCenter());
        EXPECT_GT(middle.r, 180) << "the promoted picture";
        EXPECT_LT(middle.b, 80);
        const Vector2 install = Window()->PlayBtn->rectTransform()->screenCenter();
        EXPECT_LT(install.y, Window()->PromoImage->rectTransform()->screenRect().yMin()) << "below the picture";
        const Color32 button = at(install + Vector2(Window()->PlayBtn->rectTransform()->screenRect().width * 0.3f, 0));
        EXPECT_GT(button.g, button.r) << "the green install button";
    }
    renderer.ShutdownGL();
}

const FullScreenCase kPictureWindows[] = {
    {"AppOpen", InHouse::AppOpen, false},
    {"Interstitial", InHouse::InhouseAd, false},
};

INSTANTIATE_TEST_SUITE_P(Pictures, UprightWindow,
                         ::testing::Combine(::testing::ValuesIn(kPictureWindows),
                                            ::testing::Values(test::ScreenSize{1080, 2400})),
                         [](const auto& row) { return std::string(std::get<0>(row.param).name); });

const FullScreenCase kWindows[] = {
    {"AppOpenPicture", InHouse::AppOpen, false},        {"AppOpenVideo", InHouse::AppOpen, true},
    {"InterstitialPicture", InHouse::InhouseAd, false}, {"InterstitialVideo", InHouse::InhouseAd, true},
    {"LevelAdCardPicture", InHouse::LevelAd, false},    {"LevelAdCardVideo", InHouse::LevelAd, true},
};

INSTANTIATE_TEST_SUITE_P(Windows, FullScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(kWindows),
                                            ::testing::Values(test::ScreenSize{1280, 720}, test::ScreenSize{1080, 2400})),
                         [](const auto& row) {
                             const test::ScreenSize s = std::get<1>(row.param);
                             return std::string(std::get<0>(row.param).name) + "_From" + std::to_string(s.width) + "x" +
                                    std::to_string(s.height);
                         });

} // namespace
} // namespace hideout
