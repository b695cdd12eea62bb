/*
 * Checks what promotion slots do once their pictures are on disk: rotation, countdowns, hiding,
 * clicks and the reasons for showing nothing. A test builds slots with prepared apps, attaches
 * them to the registry where the behaviour depends on it, and runs a frame before the first show.
 * It then steps simulated time and compares the widgets with the events in the trace. Tests that
 * loop over cases tear the fixture down and set it up again for each one, so pointers from an
 * earlier round must not be used.
 */
#include <gtest/gtest.h>

#include "CrossPromoFixture.h"
#include "ads/config/Utils.h"
#include "crosspromo/LevelsAdsHandler.h"
#include "platform/services/LinkOpener.h"
#include "platform/render/Pictures.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hideout {
namespace {

using Utils = Vela::Core::Utils;
using Strings = std::vector<std::string>;

// Slots with apps whose pictures are on disk already, under a registry.
struct DisplayTest : test::CrossPromoFixture {
    // Created anew by each SetUp, after the base class has made the engine. Its slot fields are
    // filled in by the tests.
    IHAdsManager* registry = nullptr;

    void SetUp() override {
        CrossPromoFixture::SetUp();
        registry = GameObject::Create("Registry")->AddComponent<IHAdsManager>();
    }
    // The picture path depends on the kind as well as the id, so two slots of different kinds can
    // list the same apps and still have separate files. Red grows by 0.2 per app while green stays
    // at 0.4. Attaching the slot to the registry is left to the caller.
    CrossPromoController* WithApps(InHouse kind, int n, const std::string& name = {}) {
        CrossPromoController* slot = Slot(kind, {}, name);
        for (int k = 0; k < n; ++k) {
            const std::string id = "com.maker.app" + std::to_string(k);
            AppItem app;
            app.StoreID = AdIds::StoreID;
            app.Id = id;
            app.AppTitle = "App " + std::to_string(k);
            app.IconUrl = "https://cdn.example.com/" + id + ".png";
            slot->Apps.push_back(app);
            EXPECT_TRUE(FileUtil::WriteFileAtomic(Utils::GetImagePath(kind, id), Png(Color(0.2f * k, 0.4f, 0.8f, 1))));
        }
        return slot;
    }
    std::vector<nlohmann::ordered_json> Links() const { return trace->Named("link_opened"); }
    // A screen over the promotion canvas that takes every pointer (as the loading screen does).
    GameObject* Cover() {
        // Sorting order 1000 puts it above the fixture's canvas at 950. The panel is returned
        // rather than its canvas, so callers uncover the slot by switching the panel off.
        Image* panel = UiFactory::Panel(UiFactory::Canvas("Cover", 1000)->transform(), "CoverPanel", Color::black(), 0.0f);
        panel->rectTransform()->Stretch();
        return panel->gameObject();
    }
};

TEST_F(DisplayTest, ABannerRotatesThroughItsAppsAtEachRefresh) {
    CrossPromoController* top = WithApps(InHouse::TopBanner, 3);
    registry->InHouseBannerOne = top;
    t->Frames(1);
    top->ShowAd();
    t->Frames(1);
    EXPECT_TRUE(top->IsShowing);
    EXPECT_TRUE(top->PromoWindow->activeSelf());
    // A weak pointer, so that the test itself does not keep the texture alive and the check below
    // can see it released.
    std::weak_ptr<Texture2D> firstPicture = top->PromoImage->sprite->texture;
    // Each step goes just past one interval, so it brings exactly one refresh. With three apps the
    // first show and three refreshes give 0, 1, 2 and then 0 again.
    for (int i = 0; i < 3; ++i) t->Seconds(top->RefreshTime + 0.05);
    EXPECT_EQ(Shown("TopBanner"), (Strings{"com.maker.app0", "com.maker.app1", "com.maker.app2", "com.maker.app0"}));
    EXPECT_TRUE(firstPicture.expired()) << "a replaced picture is released";
    EXPECT_EQ(top->AppOpenAppName->text(), "App 0") << "a banner showing a picture names its app";
    EXPECT_FALSE(top->AppOpenAppIcon->enabled()) << "without the app's icon nothing is drawn in its place";

    auto hidden = [&] {
        int n = 0;
        for (const auto& f : trace->Named("crosspromo")) n += f["slot"] == "TopBanner" && f["what"] == "hidden";
        return n;
    };
    EXPECT_EQ(hidden(), 0) << "a refresh replaces the app; the banner stays on screen";
    top->HideInhouseAd();
    EXPECT_FALSE(top->refreshPending());
    EXPECT_FALSE(top->PromoWindow->activeSelf());
    EXPECT_EQ(hidden(), 1) << "the trace says the banner went away";
    top->HideInhouseAd();
    EXPECT_EQ(hidden(), 1) << "hiding what is not on screen is not traced";
    // Long enough for a refresh left over from before the hide to fire, which would make a fifth
    // show.
    t->Seconds(top->RefreshTime * 2);
    EXPECT_EQ(Shown("TopBanner").size(), 4u) << "a hidden banner stays hidden";
}

// A show's pictures are decoded off the frame; here on the main loop a step a frame, as a build
// without threads does, and the window changes only once the picture is there. It used to be
// decoded whole inside the show, on the frame.
TEST_F(DisplayTest, AShowDecodesItsPictureOffTheFrame) {
    // The decoding mode is static and would leak into later tests. The destructor puts it back
    // even when a failed ASSERT leaves the test early.
    struct MainLoopDecoding {
        MainLoopDecoding() {
            Pictures::SetDecoding(Pictures::Decoding::MainLoop);
            Pictures::SetWaitForDecoding(false);
        }
        ~MainLoopDecoding() {
            Pictures::SetDecoding(Pictures::Decoding::WorkerThread);
            Pictures::SetWaitForDecoding(true);
        }
    } decoding;
    CrossPromoController* top = WithApps(InHouse::TopBanner, 1);
    registry->InHouseBannerOne = top;
    t->Frames(1);
    top->ShowAd();
    t->Frames(1);
    EXPECT_FALSE(top->IsShowing) << "reading, the header and the decode are a step each";
    EXPECT_FALSE(top->PromoWindow->activeSelf());
    // Starts at 1 for the frame already run above. The limit of 20 turns a show that never
    // finishes into a failure instead of an endless loop, and the lower bound of 4 below proves
    // the work was spread over frames.
    int frames = 1;
    for (; frames < 20 && !top->IsShowing; ++frames) t->Frames(1);
    EXPECT_TRUE(top->IsShowing);
    EXPECT_GE(frames, 4);
    EXPECT_EQ(Shown("TopBanner"), (Strings{"com.maker.app0"}));
    ASSERT_TRUE(top->PromoImage->sprite);
    EXPECT_EQ(top->PromoImage->sprite->texture->width(), 8);
}

TEST_F(DisplayTest, TheSecondBannerAvoidsTheFirstBannersApp) {
    struct Case {
        std::string name;
        int apps;
        int topShows;   // shows of the top banner before the second one shows (0: top hidden)
        Strings second; // apps the second banner shows, first show then one refresh
    };
    // With the top banner on app 0 the second one takes app 1, and with the top on app 1 it takes
    // app 0; in both cases it stays there on its next show. With a single app there is nothing
    // else to choose, so both banners show it. With the top banner hidden the second rotates
    // normally, from app 0 to app 1.
    const std::vector<Case> cases = {
        {"top on app 0", 3, 1, {"com.maker.app1", "com.maker.app1"}},
        {"top on app 1", 3, 2, {"com.maker.app0", "com.maker.app0"}},
        {"one app", 1, 1, {"com.maker.app0", "com.maker.app0"}},
        {"first window hidden", 3, 0, {"com.maker.app0", "com.maker.app1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so each round first takes that state down. The
        // new trace is what lets Shown return this case's events only.
        TearDown();
        SetUp();
        CrossPromoController* top = WithApps(InHouse::TopBanner, c.apps, "Top");
        CrossPromoController* second = WithApps(InHouse::SecondBanner, c.apps, "Second");
        top->RefreshTime = 1000; // the top banner stays on its app
        registry->InHouseBannerOne = top;
        registry->InHouseBannerTwo = second;
        t->Frames(1);
        // Each call moves the top banner on by one app: one call leaves it on app 0, two on app 1,
        // and none leaves its window hidden.
        for (int i = 0; i < c.topShows; ++i) {
            top->ShowAd();
            t->Frames(1);
        }
        second->ShowAd();
        t->Seconds(0.2);
        // This second call stands for the refresh named in the case table.
        second->ShowAd();
        t->Seconds(0.2);
        EXPECT_EQ(Shown("SecondBanner"), c.second);
    }
}

TEST_F(DisplayTest, TheAppOpenScreenShortensTheGameNameAndDrawsTitlesAsPlainText) {
    // 19 characters plus the "!" make 20. The expected text keeps the first 16, including the
    // space after "Seekers", and adds three dots.
    AdIds::AppName = "Hideout Seekers Run"; // 19 characters
    AdIds::AppName += "!";
    CrossPromoController* open = WithApps(InHouse::AppOpen, 1);
    open->Apps[0].AppTitle = "<color=red><b>Free</b></color>";
    registry->AppOpen = open;
    t->Frames(1);
    open->ShowAd();
    t->Frames(1);
    ASSERT_TRUE(open->IsShowing);
    EXPECT_EQ(open->AppName->text(), "Hideout Seekers ...");
    EXPECT_EQ(CrossPromoController::ShortProductName("Hideout"), "Hideout");
    // "Ä" takes two bytes in UTF-8, so a cut that counted bytes would keep only half as many
    // letters.
    EXPECT_EQ(CrossPromoController::ShortProductName("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ"), "ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ...");
    // The tags stay in the text and rich text is off, so a title from a catalogue is drawn letter
    // by letter and cannot style itself.
    EXPECT_EQ(open->AppOpenAppName->text(), "<color=red><b>Free</b></color>");
    EXPECT_FALSE(open->AppOpenAppName->richText);
}

TEST_F(DisplayTest, TheIconBesideATitleIsTheIconOfThatApp) {
    // The Icon slot has a picture of the second app only (the first one's download failed).
    CrossPromoController* icon = Slot(InHouse::Icon, {}, "Icon");
    const auto file = Utils::GetImagePath(InHouse::Icon, "com.maker.app1");
    ASSERT_TRUE(FileUtil::WriteFileAtomic(file, Png(Color::green())));
    // The only file sits at position 0, where the app-open slot has app 0, although the picture
    // belongs to app 1. A lookup by position would therefore give app 0 the wrong icon; the match
    // has to go by id.
    icon->downloadedFiles.push_back(file);
    registry->Icon = icon;
    CrossPromoController* open = WithApps(InHouse::AppOpen, 2);
    registry->AppOpen = open;
    t->Frames(1);
    open->ShowAd();
    t->Frames(1);
    ASSERT_EQ(Shown("AppOpen"), (Strings{"com.maker.app0"}));
    EXPECT_FALSE(open->AppOpenAppIcon->sprite) << "not the picture at the same position, which is another app's";
    EXPECT_FALSE(open->AppOpenAppIcon->enabled());
    // The second show moves on to app 1, the one app that has an icon.
    open->ShowAd();
    t->Frames(1);
    ASSERT_EQ(Shown("AppOpen").back(), "com.maker.app1");
    ASSERT_TRUE(open->AppOpenAppIcon->sprite);
    EXPECT_TRUE(open->AppOpenAppIcon->enabled());
    // The slot's own pictures have green at 0.4, so a value above 0.9 can only come from the icon
    // file written above.
    EXPECT_GT(open->AppOpenAppIcon->sprite->texture->GetPixel(1, 1).g, 0.9f);
}

TEST_F(DisplayTest, TheFullScreenSlotOpensTheStoreOnceAfterItsCountdown) {
    // Shown under a screen that covers it (a loading screen), it counts from when it is uncovered.
    for (double covered : {0.0, 4.0}) {
        SCOPED_TRACE(covered);
        TearDown();
        SetUp();
        GameObject* cover = Cover();
        cover->SetActive(covered > 0);
        CrossPromoController* ad = WithApps(InHouse::InhouseAd, 2);
        registry->InHouseAd = ad;
        t->Frames(1);
        registry->ShowInHouseAd(ad);
        t->Frames(1);
        ASSERT_TRUE(ad->IsShowing);
        // The child positions follow the order in which the slot builder adds them: 1 is the cross
        // and 2 the countdown text. A change to that order has to be made here too.
        Text* count = ad->OkBtn->transform()->GetChild(2)->gameObject()->GetComponent<Text>();
        GameObject* cross = ad->OkBtn->transform()->GetChild(1)->gameObject();
        // In the covered round four seconds pass and the text must still read 5; uncovered, it
        // would already have dropped, since the table below expects 4 at 2.5 s.
        t->Seconds(covered);
        EXPECT_EQ(count->text(), "5");
        EXPECT_FALSE(ad->OkBtn->interactable());
        cover->SetActive(false);
        struct Step {
            double at;
            std::string count;
            bool clickable, crossShown;
            size_t links;
        };
        // Times are seconds since the slot was uncovered. The count leaves 5 between 1.5 and 2.5 s
        // and has reached 0 by 6.5 s, the cross is there at 7.2 s, and by 7.6 s the button works
        // and the store has been opened without a click. The row at 20 s proves that it does not
        // open again.
        const std::vector<Step> steps = {{1.5, "5", false, false, 0}, {2.5, "4", false, false, 0}, {6.5, "0", false, false, 0},
                                         {7.2, "0", false, true, 0},  {7.6, "0", true, true, 1},   {20.0, "0", true, true, 1}};
        double now = 0;
        for (const Step& s : steps) {
            // The table holds absolute times, so only the difference to the previous row is
            // stepped: from 1.5 to 2.5 is one second.
            t->Seconds(s.at - now);
            now = s.at;
            SCOPED_TRACE(s.at);
            // Once the cross is shown the count is no longer compared, so the "0" in the last
            // three rows is not checked.
            if (!s.crossShown) { EXPECT_EQ(count->text(), s.count); }
            EXPECT_EQ(ad->OkBtn->interactable(), s.clickable);
            EXPECT_EQ(cross->activeSelf(), s.crossShown);
            EXPECT_EQ(Links().size(), s.links);
        }
        ASSERT_EQ(Links().size(), 1u);
        EXPECT_EQ(Links()[0]["url"], CrossPromoController::StorePageUrl("com.maker.app0"));
        EXPECT_EQ(Shown("InhouseAd").size(), 1u) << "the full-screen slot never refreshes";
    }
}

TEST_F(DisplayTest, NoFullScreenAdvertisementOutlivesTheSceneChangeThatHidesIt) {
    for (InHouse kind : {InHouse::InhouseAd, InHouse::AppOpen}) {
        SCOPED_TRACE(EnumName(kind));
        TearDown();
        SetUp();
        t->engine().RegisterScene("Level", [] { GameObject::Create("LevelRoot"); });
        // The slot's canvas, the registry and the cover must survive the load. Otherwise the
        // advertisement would be destroyed with the old scene and the test would not show that it
        // is hidden.
        DontDestroyOnLoad(canvas->gameObject());
        DontDestroyOnLoad(registry->gameObject());
        GameObject* cover = Cover();
        // Cover returns the panel, so the object to keep is the root above it, which is the
        // canvas.
        DontDestroyOnLoad(cover->transform()->root()->gameObject());
        CrossPromoController* ad = WithApps(kind, 1);
        t->Frames(1);
        ad->ShowAd(); // the scene change's screen comes up over it
        t->Frames(1);
        ASSERT_TRUE(ad->IsShowing);
        ASSERT_TRUE(SceneManager::LoadScene("Level"));
        t->Frames(2);
        cover->SetActive(false);
        EXPECT_FALSE(ad->IsShowing);
        EXPECT_FALSE(ad->PromoWindow->activeSelf());
        EXPECT_EQ(trace->Count("crosspromo", "why", "scene_change"), 1);
        // Longer than the 7.6 s by which an uncovered full-screen slot has opened the store, so a
        // countdown that survived the scene change would leave a link here.
        t->Seconds(10);
        EXPECT_TRUE(Links().empty()) << "nothing opens by itself in the new scene";

        // One shown in the new scene stays.
        ad->ShowAd();
        // The hide belongs to the scene change that has passed, so it must not catch a later show
        // of the same slot.
        t->Seconds(1);
        EXPECT_TRUE(ad->IsShowing);
    }
}

TEST_F(DisplayTest, HidingDuringTheCountdownOpensNothingAndBringsTheNativeBack) {
    CrossPromoController* ad = WithApps(InHouse::InhouseAd, 1);
    CrossPromoController* native = WithApps(InHouse::Native, 1, "Native");
    registry->InHouseAd = ad;
    registry->Native = native;
    t->Frames(1);
    // Says that natives are wanted. The test never calls ShowAd on the native slot, so its showing
    // at the end has to come from hiding the full-screen one.
    PromoFacade::Current().SetCanShowNativeAd(true);
    ad->ShowAd();
    // Three seconds is in the middle of the countdown, which has not reached 0 by then.
    t->Seconds(3);
    EXPECT_TRUE(ad->countdownRunning());
    ad->HideInhouseAd();
    EXPECT_FALSE(ad->countdownRunning());
    // That makes 11 s since the show, past the moment at which the store would have opened.
    t->Seconds(8);
    EXPECT_TRUE(Links().empty());
    EXPECT_FALSE(ad->OkBtn->interactable());
    EXPECT_FALSE(ad->PromoWindow->activeSelf());
    EXPECT_TRUE(native->IsShowing) << "the in-house native comes back when natives are wanted";
}

TEST_F(DisplayTest, ALevelSlotShowsItsFixedAppAndAnIndexOutsideTheListEndsTheShow) {
    // Two apps have the indices 0 and 1, so 1 is the last valid one, 2 is just past the end and -1
    // lies below the start.
    for (int index : {1, 2, -1}) {
        SCOPED_TRACE(index);
        TearDown();
        SetUp();
        CrossPromoController* level = WithApps(InHouse::LevelAd, 2);
        auto* handler = level->gameObject()->AddComponent<LevelsAdsHandler>();
        handler->InhouseIndex = index;
        t->Frames(1);
        level->ShowAd();
        t->Frames(1);
        const bool inRange = index == 1;
        EXPECT_EQ(level->IsShowing, inRange);
        EXPECT_EQ(Shown("LevelAd"), inRange ? Strings{"com.maker.app1"} : Strings{});
        EXPECT_EQ(level->transform()->localScale().x, inRange ? 1.0f : level->transform()->localScale().x);
        if (inRange) {
            // Two full intervals pass but only two shows are expected in total: the first one and
            // a single refresh. A slot that kept refreshing would give three.
            t->Seconds(level->RefreshTime * 2 + 0.1);
            EXPECT_EQ(Shown("LevelAd"), (Strings{"com.maker.app1", "com.maker.app1"})) << "one refresh, same app";
        }
    }
}

TEST_F(DisplayTest, TheInstallButtonOpensTheStoreHidesTheNativeAndReportsTheClick) {
    CrossPromoController* native = WithApps(InHouse::Native, 1);
    registry->Native = native;
    t->Frames(1);
    PromoFacade::Current().SetCanShowNativeAd(true);
    native->ShowAd();
    t->Frames(1);
    ASSERT_TRUE(native->IsShowing);
    // Raises the button's event directly, so no pointer position or covering canvas plays a part.
    native->PlayBtn->onClick.Raise();
    t->Frames(1);
    ASSERT_EQ(Links().size(), 1u);
    EXPECT_EQ(Links()[0]["url"], CrossPromoController::StorePageUrl("com.maker.app0"));
    // The click also withdraws the wish for natives, so the slot does not simply come back after
    // it is hidden.
    EXPECT_FALSE(PromoFacade::Current().CanShowNativeAd());
    EXPECT_FALSE(native->IsShowing);
    EXPECT_EQ(trace->Count("analytics", "screen", "Image Native Inhouse Clicked"), 1);
    EXPECT_EQ(trace->Count("crosspromo", "what", "clicked"), 1);
}

TEST_F(DisplayTest, WithoutAFacadeTheInstallButtonOpensTheStorePageThroughTheLinkOpener) {
    struct Case {
        std::string store;
        bool opened; // the link opener's rules: https and the store schemes only
    };
    // The first address is read here, while the settings from SetUp are in force; TearDown in the
    // loop replaces them with empty ones.
    const std::vector<Case> cases = {{ServiceSettings::Current().storeWebUrl, true}, {"http://127.0.0.1:9", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.store);
        TearDown();
        SetUp(); // a new engine: the opener forgets the last link
        // SetUp has just loaded the shipped settings again, so the case's address has to be put in
        // after it and before the click.
        ServiceSettings settings = ServiceSettings::Current();
        settings.storeWebUrl = c.store;
        ServiceSettings::SetCurrent(settings);
        CrossPromoController* banner = WithApps(InHouse::TopBanner, 1);
        registry->InHouseBannerOne = banner;
        t->Frames(1);
        banner->ShowAd();
        t->Frames(1);
        ASSERT_TRUE(banner->IsShowing);
        banner->PlayBtn->onClick.Raise();
        t->Frames(1);
        // Built while the case's address is in force, so it is the same page the button asked for.
        // For the plain http address the opener must refuse, leaving no last link and no trace
        // event.
        const std::string url = CrossPromoController::StorePageUrl("com.maker.app0");
        EXPECT_EQ(LinkOpener::LastOpened(), c.opened ? url : std::string());
        EXPECT_EQ(Links().size(), c.opened ? 1u : 0u) << "the trace says a link was opened only when one was";
    }
}

TEST_F(DisplayTest, NothingShowsWithoutAppsPicturesOrPermission) {
    CrossPromoController* empty = Slot(InHouse::TopBanner, {}, "Empty");
    CrossPromoController* noPicture = WithApps(InHouse::SecondBanner, 1, "NoPicture");
    // The app stays in the slot's list and only its file goes, which separates a missing picture
    // from an empty catalogue.
    std::filesystem::remove(Utils::GetImagePath(InHouse::SecondBanner, "com.maker.app0"));
    CrossPromoController* blocked = WithApps(InHouse::Native, 1, "Blocked");
    t->Frames(1);
    empty->ShowAd();
    noPicture->ShowAd();
    // Switched on only after the first two slots were asked to show, so that each of the three has
    // its own reason to be refused. The blocked slot does have an app and a picture.
    VelaAds::DisableAds = VelaAds::Status::Yes;
    blocked->ShowAd();
    t->Frames(2);
    EXPECT_FALSE(empty->IsShowing);
    EXPECT_FALSE(empty->refreshPending()) << "an empty catalogue schedules nothing";
    EXPECT_FALSE(noPicture->IsShowing);
    EXPECT_TRUE(noPicture->refreshPending()) << "a missing picture tries the next app later";
    EXPECT_FALSE(blocked->IsShowing);
}

} // namespace
} // namespace hideout
