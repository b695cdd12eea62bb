/*
 * Drives the banner-hide layer on a simulated clock and checks when banners go away and when they
 * return. Start builds the advertising object and lets start-up pass; a test then shows the
 * tutorial, taps a hide button or opens an object with HideBanner, lets seconds go by and reads
 * the trace, the adapters and the objects on screen. A hidden banner returns about 30 s after the
 * tutorial and 60 s after a hide button. Tests with several rows run TearDown and SetUp between
 * rows, since the facade and the statics carry state from one row to the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <string>
#include <vector>

#include "AdaptersFixture.h"
#include "ads/banners/BannerTutorial.h"
#include "ads/banners/HideBanner.h"
#include "ads/banners/HideBannerBtnController.h"
#include "ads/banners/HideBannerHandler.h"
#include "crosspromo/IHAdsManager.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menus/BannerHideSetup.h"
#include "scenes/menus/InHouseSetup.h"

namespace hideout {
namespace {

using BannerType = VelaAds::BannerType;
using Provider = VelaAds::Provider;
using Percentage = VelaAds::Percentage;
using Keys = VelaAds::Keys;

// The splash scene's advertising object with the real facade and the three adapters over the
// simulated packages, the banner-hide layer as the game builds it, the order "1, 2, 3" applied,
// the grace over and a menu scene active.
struct HideBannerTest : test::AdsFixture {
    // These pointers do not own their components: the engine's objects do, so they are valid only
    // from Start until TearDown resets t, and Start must run again before they are used in the
    // next row.
    AdmobAdsManager* admob = nullptr;
    AppLovinAdsManager* max = nullptr;
    HideBannerHandler* handler = nullptr;
    std::unique_ptr<test::TraceCapture> trace;

    // Memory size and tablet state are pinned, so that the outcome does not depend on what an
    // earlier test left behind. "Menu" must be registered here because Start loads it.
    void SetUp() override {
        AdsFixture::SetUp();
        AdSimSettings::SetCurrent({});
        DeviceInfo::SetSystemMemoryMegabytes(8000);
        DeviceInfo::SetTablet(false);
        trace = std::make_unique<test::TraceCapture>();
        t->engine().RegisterScene("Splash", [] {});
        t->engine().RegisterScene("Menu", [] {});
    }
    // The engine goes first, while the trace and the simulated settings still stand, so that
    // whatever its objects do on destruction meets a complete setting. The base fixture is torn
    // down last, mirroring SetUp.
    void TearDown() override {
        t.reset();
        trace.reset();
        AdSimSettings::SetCurrent({});
        DeviceInfo::SetSystemMemoryMegabytes(std::nullopt);
        DeviceInfo::SetTablet(std::nullopt);
        AdsFixture::TearDown();
    }

    // Starts the layer and lets the start-up banner request (7 s) and its answer pass.
    void Start(bool tutorialDone, BannerType layout = BannerType::SingleBanner, Provider network = Provider::Admob,
               Percentage share = Percentage::P100, bool withInHouse = false) {
        PlayerPrefs::SetInt(Keys::ShowAds, 1);
        PlayerPrefs::SetInt(Keys::BannerTutorial, tutorialDone ? 1 : 0);
        {
            Engine::BuildScope scope;
            GameObject* go = GameObject::Create("VelaAds");
            ads = go->AddComponent<VelaAds>();
            ads->banner = layout;
            admob = go->AddComponent<AdmobAdsManager>();
            max = go->AddComponent<AppLovinAdsManager>();
            go->AddComponent<LevelPlayAdsManager>();
            facade = go->AddComponent<AdsCalling>();
            timer = go->AddComponent<TimerAdManager>();
            if (withInHouse) BuildInHouseLayer();
            BuildBannerHideLayer();
        }
        handler = HideBannerHandler::Instance();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_NE(handler, nullptr);
        t->Frames(1);
        // Set after the first frame, so that these values replace whatever start-up put into the
        // statics. SetAdProvider and the menu scene have to be in place before the start-up
        // request falls due at 7 s.
        VelaAds::Banner = layout;
        VelaAds::BannerAdProvider = network;
        VelaAds::AdsPercentage = share;
        ads->SetAdProvider("123");
        t->engine().LoadScene("Menu");
        // The request goes out at 7 s, which leaves about 1.5 s for the simulated answer; tests
        // therefore begin with the banners loaded when the request was allowed.
        t->Seconds(8.5);
    }

    // Slot 0 belongs to the first or left banner, slot 1 to the second or right one. Only the
    // container's own active flag is read, not that of its parents.
    bool SlotShown(int slot) const { return handler->Container(slot)->gameObject()->activeSelf(); }
    // Lists the calls that brought hidden banners back, in trace order. It reads everything traced
    // since the events were last cleared, so earlier returns must be cleared away before counting
    // new ones.
    std::vector<std::string> Returns() const {
        std::vector<std::string> out;
        for (const auto& e : trace->Named("banner_hide"))
            if (e["what"] == "banner_returned") out.push_back(e["call"].get<std::string>());
        return out;
    }
    int BannerLoads() const {
        int n = 0;
        for (const auto& e : trace->Named("ad_load")) n += e["kind"] == "banner";
        return n;
    }
    // The simulated banner views on screen, as screen rectangles.
    std::vector<Rect> BannerViews() const {
        // An inactive view, or one under an inactive parent, is not on screen and is left out. The
        // order is that of the engine's object list, not of the slots.
        std::vector<Rect> out;
        for (const auto& go : t->engine().objects())
            if (go->name() == "AdSimView" && go->activeInHierarchy()) out.push_back(RectTransform::Of(go.get())->screenRect());
        return out;
    }
    // Calls the button's handler directly, so neither a pointer event nor the button's visibility
    // plays a part.
    void Tap(int slot) {
        auto* controller = handler->Container(slot)->gameObject()->GetComponent<HideBannerBtnController>();
        ASSERT_NE(controller, nullptr);
        controller->HideBannerBtn();
    }
};

// Under both shares a network banner is refused until the tutorial is stored as done; the shares
// differ in whether the tutorial may open, which is what the variable shown follows: true for
// P100, false for P55.
TEST_F(HideBannerTest, NoButtonsNorBannersBeforeTheTutorialAndNoTutorialUnderTheShare55) {
    for (Percentage share : {Percentage::P100, Percentage::P55}) {
        SCOPED_TRACE(share == Percentage::P55 ? "P55" : "P100");
        Start(false, BannerType::SingleBanner, Provider::Admob, share);
        EXPECT_EQ(BannerLoads(), 0) << "the start-up request is refused";
        facade->ShowBanner();
        // An adapter asked directly still loads, but places no hide button.
        admob->CreateBannerOne();
        t->Seconds(1.0);
        EXPECT_TRUE(admob->FirstBannerLoaded());
        EXPECT_FALSE(SlotShown(0));
        EXPECT_FALSE(SlotShown(1));
        EXPECT_TRUE(trace->Named("banner_hide").empty());
        admob->DestroyBothBanner();

        facade->ShowBannerTutorial();
        const bool shown = share == Percentage::P100;
        EXPECT_EQ(handler->HideBannerTutorialPanel->activeSelf(), shown);
        EXPECT_EQ(handler->FakeBannerImage->activeSelf(), shown) << "no in-house banner: the picture stands in";
        // Seventy seconds outlasts both return delays, 30 and 60 s, so a banner scheduled by
        // mistake would raise the count above the one direct load.
        t->Seconds(70.0);
        EXPECT_EQ(BannerLoads(), 1) << "only the direct request";
        EXPECT_EQ(PlayerPrefs::GetInt(Keys::BannerTutorial, 0), 0);
        TearDown();
        SetUp();
    }
}

// No banner can follow the tutorial with advertisements switched off or removed: it never starts.
TEST_F(HideBannerTest, NoTutorialWithAdvertisementsOff) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"switched off by the configuration", [] { VelaAds::SetAdsStatus("yes"); }},
        {"removed", [] { AdsCalling::Instance()->RemoveAds(); }},
    };
    for (const auto& [name, off] : cases) {
        SCOPED_TRACE(name);
        Start(false);
        // Runs after Start, because Start sets ShowAds to 1 and the second row needs the facade's
        // instance.
        off();
        facade->ShowBannerTutorial();
        EXPECT_FALSE(handler->HideBannerTutorialPanel->activeSelf());
        EXPECT_FALSE(handler->FakeBannerImage->activeSelf());
        EXPECT_EQ(trace->Count("banner_hide", "what", "tutorial_shown"), 0);
        TearDown();
        SetUp();
    }
}

TEST_F(HideBannerTest, CompletingTheTutorialStoresItHidesThePanelAndBannersCome30SecondsLater) {
    Start(false);
    facade->ShowBannerTutorial();
    ASSERT_TRUE(handler->HideBannerTutorialPanel->activeSelf());
    // The panel's own hide button.
    GameObject* button = nullptr;
    for (const auto& go : t->engine().objects())
        if (go->name() == "TutorialHideButton") button = go.get();
    ASSERT_NE(button, nullptr);
    button->GetComponent<Button>()->onClick.Raise();

    EXPECT_EQ(PlayerPrefs::GetInt(Keys::BannerTutorial, 0), 1);
    EXPECT_FALSE(handler->HideBannerTutorialPanel->activeSelf());
    EXPECT_FALSE(handler->FakeBannerImage->activeSelf());
    EXPECT_TRUE(facade->isBannerHiddenFromAd);
    facade->ShowBanner(); // refused while hidden
    // Bounds the return between 30.4 and 30.6 s after the click, and nothing may load before it,
    // the refused request above included.
    t->Seconds(30.4);
    EXPECT_EQ(BannerLoads(), 0);
    EXPECT_TRUE(Returns().empty());
    t->Seconds(0.2);
    EXPECT_EQ(Returns(), std::vector<std::string>{"ShowBanner"});
    EXPECT_FALSE(facade->isBannerHiddenFromAd);
    // The return is only a request; the loaded banner and its hide button need the simulated
    // answer, which one second covers.
    t->Seconds(1.0);
    EXPECT_EQ(BannerLoads(), 1);
    EXPECT_TRUE(admob->FirstBannerLoaded());
    EXPECT_TRUE(SlotShown(0)) << "its hide button";
}

// The tutorial's banner and hint stay off a screen that keeps banners away (a match, an open menu):
// asked for there, or on screen when one opens, the tutorial waits and comes back once it closes.
TEST_F(HideBannerTest, TheTutorialWaitsWhileAScreenKeepsBannersAway) {
    for (const bool inHouse : {false, true}) {
        for (const bool alreadyOn : {false, true}) {
            SCOPED_TRACE(std::string(inHouse ? "in-house banner" : "picture") + (alreadyOn ? ", on before" : ", asked for after"));
            Start(false, BannerType::SingleBanner, Provider::Admob, Percentage::P100, inHouse);
            CrossPromoController* banner = nullptr;
            if (inHouse) {
                banner = IHAdsManager::Instance()->InHouseBannerOne.get();
                banner->Apps.push_back(AppItem{"maker", "Other Game", "https://example.invalid/a.png", "com.maker.other"});
            }
            auto tutorialOn = [&] {
                const bool picture = handler->FakeBannerImage->activeSelf();
                const bool onInHouse = handler->HideBannerTutorialPanel->transform()->parent() == handler->InhouseBannerTransform.get();
                return handler->HideBannerTutorialPanel->activeSelf() && (inHouse ? onInHouse && !picture : picture);
            };
            if (alreadyOn) {
                facade->ShowBannerTutorial();
                ASSERT_TRUE(tutorialOn());
            }
            GameObject* screen = nullptr;
            {
                Engine::BuildScope scope;
                screen = GameObject::Create("Match");
                screen->AddComponent<HideBanner>();
            }
            if (!alreadyOn) facade->ShowBannerTutorial();
            t->Seconds(10.0);
            EXPECT_FALSE(handler->HideBannerTutorialPanel->activeSelf());
            EXPECT_FALSE(handler->FakeBannerImage->activeSelf());
            EXPECT_FALSE(banner && banner->IsShowing);
            // Waiting must not count as done: with the flag stored, network banners would no
            // longer be held back.
            EXPECT_EQ(PlayerPrefs::GetInt(Keys::BannerTutorial, 0), 0);

            screen->SetActive(false);
            t->Seconds(1.0);
            EXPECT_TRUE(tutorialOn()) << "back once the screen is gone";
            EXPECT_TRUE(BannerViews().empty()) << "still no network banner before the tutorial is done";
            TearDown();
            SetUp();
        }
    }
}

// With an in-house banner that lists an app, the tutorial sits on it; once done, closing an in-house
// banner takes it away and brings the banner back a minute later.
TEST_F(HideBannerTest, TheTutorialSitsOnTheInHouseBannerAndItsCloseButtonHidesItForAMinute) {
    Start(false, BannerType::SingleBanner, Provider::Admob, Percentage::P100, true);
    IHAdsManager* registry = IHAdsManager::Instance();
    ASSERT_TRUE(registry && registry->InHouseBannerOne);
    CrossPromoController* banner = registry->InHouseBannerOne.get();
    EXPECT_FALSE(handler->IsInhouseBannerLoaded()) << "no app listed yet";
    banner->Apps.push_back(AppItem{"maker", "Other Game", "https://example.invalid/a.png", "com.maker.other"});
    EXPECT_TRUE(handler->IsInhouseBannerLoaded());
    // An app in the list is not enough: the switch overrides it. It is a static, so it is put back
    // before the tutorial starts.
    VelaAds::DisableInhouse = VelaAds::Status::Yes;
    EXPECT_FALSE(handler->IsInhouseBannerLoaded()) << "in-house promotion switched off";
    VelaAds::DisableInhouse = VelaAds::Status::No;

    facade->ShowBannerTutorial();
    ASSERT_TRUE(handler->InhouseBannerTransform);
    EXPECT_EQ(handler->HideBannerTutorialPanel->transform()->parent(), handler->InhouseBannerTransform.get());
    // As first child with anchors from corner to corner, the panel follows the size of the
    // in-house banner.
    EXPECT_EQ(handler->HideBannerTutorialPanel->transform()->GetSiblingIndex(), 0);
    const RectTransform* panel = RectTransform::Of(handler->HideBannerTutorialPanel.get());
    EXPECT_EQ(panel->anchorMin, Vector2(0, 0));
    EXPECT_EQ(panel->anchorMax, Vector2(1, 1));
    EXPECT_FALSE(handler->FakeBannerImage->activeSelf());
    EXPECT_TRUE(handler->HideBannerTutorialPanel->activeSelf());
    ASSERT_EQ(trace->Named("banner_hide").size(), 1u);
    EXPECT_EQ(trace->Named("banner_hide")[0]["banner"], "in_house");
    // Ends the tutorial and lets its own return at about 30.5 s pass; clearing the events then
    // leaves Returns with nothing but the return that the close button causes.
    handler->HideBannerBtn();
    t->Seconds(31.0);
    trace->events.clear();

    banner->IsShowing = true;
    banner->HideBanner(); // its own close button
    EXPECT_TRUE(facade->isBannerHiddenFromAd);
    EXPECT_FALSE(banner->IsShowing);
    EXPECT_FALSE(SlotShown(0));
    t->Seconds(60.4);
    EXPECT_TRUE(Returns().empty());
    t->Seconds(0.2);
    EXPECT_EQ(Returns(), std::vector<std::string>{"ShowBanner"});
}

// Each row taps hide buttons of two banners at the given seconds and expects which side comes
// back through which call and when.
TEST_F(HideBannerTest, EachHiddenSideOfTwoBannersComesBackAloneAMinuteLater) {
    struct Tapped {
        int slot;
        double at;
    };
    struct Back {
        const char* call;
        double at;
    };
    // A return is due 60.5 s after its tap, so the tap at 20 s gives 80.5. Each side keeps its own
    // time: the second tap must neither delay nor hasten the first return.
    struct Row {
        const char* name;
        std::vector<Tapped> taps;
        std::vector<Back> returns;
    } rows[] = {
        {"right", {{1, 0}}, {{"ShowBannerRight", 60.5}}},
        {"left, then right 20 s later", {{0, 0}, {1, 20}}, {{"ShowBannerLeft", 60.5}, {"ShowBannerRight", 80.5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start(true, BannerType::DualBanner);
        ASSERT_TRUE(admob->FirstBannerLoaded() && admob->SecondBannerLoaded());
        ASSERT_TRUE(SlotShown(0) && SlotShown(1));
        trace->events.clear();
        double now = 0;
        // Moves the clock to an absolute second of the row. Times must not decrease, since the
        // engine is advanced by the difference.
        auto runTo = [&](double at) {
            t->Seconds(at - now);
            now = at;
        };
        size_t nextTap = 0, nextReturn = 0;
        // Walks the row's moments in order, checking just before and after each return.
        while (nextTap < row.taps.size() || nextReturn < row.returns.size()) {
            // A tap goes first when it is earlier than the next return or no return is left. The
            // second row thus runs tap 0, tap 20, return 60.5, return 80.5.
            const bool tapNext = nextTap < row.taps.size() &&
                                 (nextReturn >= row.returns.size() || row.taps[nextTap].at < row.returns[nextReturn].at);
            if (tapNext) {
                const Tapped& tap = row.taps[nextTap++];
                runTo(tap.at);
                Tap(tap.slot);
                // Button and banner go within the tap itself, with no frame in between.
                EXPECT_FALSE(SlotShown(tap.slot));
                EXPECT_FALSE(tap.slot == 0 ? admob->FirstBannerLoaded() : admob->SecondBannerLoaded());
                continue;
            }
            const Back& back = row.returns[nextReturn];
            runTo(back.at - 0.1);
            EXPECT_EQ(Returns().size(), nextReturn) << back.call << " too early";
            // The extra second also covers the load, so the side is complete again when the loop
            // ends.
            runTo(back.at + 1.0);
            ++nextReturn;
            ASSERT_EQ(Returns().size(), nextReturn) << back.call;
            EXPECT_EQ(Returns().back(), back.call);
        }
        // Both sides are back, each with its button; the untouched side never went away.
        EXPECT_TRUE(admob->FirstBannerLoaded() && admob->SecondBannerLoaded());
        EXPECT_TRUE(SlotShown(0) && SlotShown(1));
        int interstitials = 0;
        for (const auto& d : trace->Named("ad_decision"))
            interstitials += d["kind"] == "persistent_interstitial" || d["caller"] == "HideBannerHandler::HideBannerAd";
        EXPECT_GE(interstitials, 1) << "an interstitial is asked for in exchange";
        TearDown();
        SetUp();
    }
}

TEST_F(HideBannerTest, AScreenWithHideBannerKeepsBannersAwayWhileOpenAndAsksForThemWhenItCloses) {
    Start(true);
    ASSERT_TRUE(admob->FirstBannerLoaded());
    GameObject* screen = nullptr;
    {
        Engine::BuildScope scope;
        screen = GameObject::Create("Settings");
        screen->AddComponent<HideBanner>();
    }
    // No frame has passed: opening the screen takes the banner and its button away at once.
    EXPECT_FALSE(admob->FirstBannerLoaded());
    EXPECT_FALSE(SlotShown(0));
    // A banner that finishes loading during the first five seconds is taken away again.
    t->Seconds(1.0);
    // Asking the adapter skips the facade's check, so the load goes through and the open screen
    // has to remove the result.
    admob->CreateBannerOne();
    t->Seconds(1.0);
    EXPECT_FALSE(admob->FirstBannerLoaded());
    t->Seconds(5.0);
    EXPECT_FALSE(admob->FirstBannerLoaded());
    EXPECT_TRUE(BannerViews().empty());

    // Past those five seconds a request (a hidden banner's return, another screen closing) is
    // refused while the screen is open.
    AdsCalling::Instance()->ShowBanner("test");
    AdsCalling::Instance()->ShowBannerLeft();
    t->Seconds(1.0);
    EXPECT_FALSE(admob->FirstBannerLoaded());
    EXPECT_EQ(trace->Named("ad_decision").back()["gate"], "screen_open");

    screen->SetActive(false);
    t->Seconds(1.0);
    EXPECT_TRUE(admob->FirstBannerLoaded());
    EXPECT_TRUE(SlotShown(0));
    EXPECT_EQ(BannerViews().size(), 1u);
}

// A screen over another (the pause menu over the match): closing the upper one keeps banners away,
// closing the last one asks for them.
TEST_F(HideBannerTest, BannersComeBackOnlyWhenTheLastSuchScreenCloses) {
    Start(true);
    ASSERT_TRUE(admob->FirstBannerLoaded());
    GameObject *match = nullptr, *pause = nullptr;
    {
        Engine::BuildScope scope;
        match = GameObject::Create("Match");
        match->AddComponent<HideBanner>();
        pause = GameObject::Create("Pause");
        pause->AddComponent<HideBanner>();
    }
    // Six seconds lie past the window in which a screen removes freshly loaded banners, so the
    // check after the upper one closes rests on no banner having been requested or allowed.
    t->Seconds(6.0);
    pause->SetActive(false);
    t->Seconds(1.0);
    EXPECT_FALSE(admob->FirstBannerLoaded()) << "the match is still open";
    EXPECT_TRUE(BannerViews().empty());
    Object::Destroy(match); // leaving the match
    t->Seconds(1.0);
    EXPECT_TRUE(admob->FirstBannerLoaded());
    EXPECT_EQ(BannerViews().size(), 1u);
}

// The hide rectangles lie exactly over the banners they belong to, whatever the network and layout:
// AdMob reports pixels with a density of 1, AppLovin its layout size with the screen's density.
TEST_F(HideBannerTest, EachHideRectangleCoversItsBannerInPixels) {
    struct Row {
        const char* name;
        Provider network;
        BannerType layout;
    } rows[] = {
        {"AdMob single", Provider::Admob, BannerType::SingleBanner},
        {"AppLovin single", Provider::Max, BannerType::SingleBanner},
        {"AdMob dual", Provider::Admob, BannerType::DualBanner},
        {"AppLovin dual", Provider::Max, BannerType::DualBanner},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start(true, row.layout, row.network);
        const std::vector<Rect> views = BannerViews();
        const size_t expected = row.layout == BannerType::DualBanner ? 2 : 1;
        ASSERT_EQ(views.size(), expected);
        for (size_t slot = 0; slot < expected; ++slot) {
            ASSERT_TRUE(SlotShown(static_cast<int>(slot)));
            const Rect box = handler->Container(static_cast<int>(slot))->screenRect();
            // The list of views is not in slot order, so the box is compared with the views one by
            // one; half a pixel allows for rounding in position and size.
            const bool covers = std::any_of(views.begin(), views.end(), [&](const Rect& v) {
                return std::abs(v.x - box.x) < 0.5f && std::abs(v.y - box.y) < 0.5f && std::abs(v.width - box.width) < 0.5f &&
                       std::abs(v.height - box.height) < 0.5f;
            });
            EXPECT_TRUE(covers) << "slot " << slot << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height
                                << "; first banner " << views[0].x << "," << views[0].y << " " << views[0].width << "x"
                                << views[0].height;
        }
        TearDown();
        SetUp();
    }
}

} // namespace
} // namespace hideout
