/*
 * Checks the advertising settings object and what hangs on it: first-frame defaults, text parsers,
 * the order and start of the networks, the single instance, promotion cache paths, built-in
 * identifiers and the reset of process-wide state. Most settings are static and can be written
 * with no object present, but the object made by BuildLayer applies its defaults in its first
 * frame. Tests that need the object therefore build it, step a frame and only then set or judge
 * values. Networks are ordered and started separately: the order exists from the first frame,
 * while starts wait for an applied order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "AdsFixture.h"
#include "ads/config/Utils.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/networks/SdkKeyManager.h"
#include "device/PopupView.h"
#include "match/CameraTrackpad.h"
#include "match/GameEvents.h"
#include "match/JoystickTouchTracker.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Haptics.h"
#include "platform/services/IronSource.h"
#include "platform/services/LinkOpener.h"
#include "platform/services/MaxSdk.h"

namespace hideout {
namespace {

using Status = VelaAds::Status;
using Percentage = VelaAds::Percentage;
using Provider = VelaAds::Provider;
using BannerType = VelaAds::BannerType;

struct VelaAdsTest : test::AdsFixture {};

TEST_F(VelaAdsTest, TheFirstFrameAppliesTheDefaultsMutesTheLogAndBuildsTheMapWithoutStartingANetwork) {
    // Both values differ from the defaults on purpose, so finding Yes and P100 after one frame
    // proves that the defaults were applied over them.
    VelaAds::DisableIAP = Status::No;
    VelaAds::AdsPercentage = Percentage::P55;
    // Emptied so that the first entry found below comes from this run.
    Haptics::ClearHistory();
    BuildLayer(false);
    // Opened before the frame, because that same frame both writes the order line and switches the
    // log off.
    Log::Capture log;
    t->Frames(1);
    EXPECT_EQ(VelaAds::Banner, BannerType::SingleBanner) << "seeded by the scene value";
    EXPECT_EQ(VelaAds::DisableIAP, Status::Yes);
    EXPECT_EQ(VelaAds::AdsPercentage, Percentage::P100);
    EXPECT_EQ(VelaAds::BannerAdProvider, Provider::Admob);
    EXPECT_EQ(ads->bannerProvider, Provider::Admob) << "mirrors follow";
    EXPECT_FALSE(Log::IsEnabled());
    EXPECT_TRUE(Screen::neverSleep());
    ASSERT_FALSE(Haptics::History().empty());
    EXPECT_EQ(Haptics::History().front().kind, Haptics::Kind::Init);
    EXPECT_EQ(Order(), (std::vector<std::string>{"AdmobAdsManager", "LevelPlayAdsManager", "AppLovinAdsManager"}));
    EXPECT_TRUE(log.Contains("<color=yellow>Ad Order → AdmobAdsManager | LevelPlayAdsManager | AppLovinAdsManager</color>"));
    // Twice the 1.5 s that the staggered starts are given in the tests below, so a late start
    // would show up here.
    t->Seconds(3);
    EXPECT_TRUE(Starts(0).empty()) << "only an applied order starts the networks";
    EXPECT_FALSE(ads->IsInitialized);
}

TEST_F(VelaAdsTest, AVerboseRunKeepsTheLog) {
    // Has to be set before the first frame, which mutes the log otherwise.
    Log::KeepOutput(true);
    BuildLayer(false);
    t->Frames(1);
    EXPECT_TRUE(Log::IsEnabled());
}

// The "ad_provider" member of a downloaded entry, read and applied as the loader does: the digits
// are kept in order, every other character is dropped, and each digit that names no network is
// logged.
TEST_F(VelaAdsTest, OrderFromTheConfigurationTable) {
    struct Case {
        const char* member; // the entry's "ad_provider" as JSON, or null for an entry without it
        std::vector<std::string> order;
        std::vector<std::string> errors; // logged, in order
    };
    const std::string A = "AdmobAdsManager", L = "LevelPlayAdsManager", M = "AppLovinAdsManager";
    const std::string kEmpty = "Ad preference string is empty", kIndex = "Invalid AdNetwork index (1-based expected): ";
    // Digits count from 1 in the base order A, L, M. Networks that are not named follow in base
    // order, so "3" gives M, A, L, and "213" names all three. A repeated digit places its network
    // once: "1,1" gives A, L, M.
    const Case cases[] = {
        {R"("213")", {L, A, M}, {}},
        {R"("2;1;3")", {L, A, M}, {}},
        {R"("2130")", {L, A, M}, {kIndex + "0"}},
        {R"("3")", {M, A, L}, {}},
        {R"("1,1")", {A, L, M}, {}},
        {R"(" 2 1 3 ")", {L, A, M}, {}},
        {"312", {M, A, L}, {}},
        {R"("abc")", {A, L, M}, {}},
        {R"("0")", {A, L, M}, {kIndex + "0"}},
        {R"("9")", {A, L, M}, {kIndex + "9"}},
        {R"("3921")", {M, L, A}, {kIndex + "9"}},
        {R"("40")", {A, L, M}, {kIndex + "4", kIndex + "0"}},
        {R"("")", {M, A, L}, {kEmpty}}, // the current order stays
        {nullptr, {M, A, L}, {kEmpty}},
    };
    // With no address the loader downloads nothing, and the entries applied by hand are the only
    // ones that act on the order.
    AdIds::JsonLink.clear();
    BuildLayer(true);
    t->Frames(1);
    auto apply = [&](const std::string& entry) {
        const auto parsed = VelaConfigLoader::ParseDocument("{\"Android\": [" + entry + "]}");
        EXPECT_TRUE(parsed.refused.empty()) << entry;
        loader->ApplyRuntimeConfig(parsed.entry);
    };
    for (const Case& c : cases) {
        const std::string entry = c.member ? std::string(R"({"ad_provider": )") + c.member + "}" : "{}";
        // Without this step a row that expects A, L, M could pass on an order that was never
        // touched, and a row that keeps the current order could not be told from one that restores
        // the base order.
        apply(R"({"ad_provider": "3"})"); // away from the base order
        // Opened after the reset above, so only the messages of the row's own entry are compared.
        Log::Capture log;
        apply(entry);
        EXPECT_EQ(Order(), c.order) << entry;
        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        EXPECT_EQ(errors, c.errors) << entry;
    }
}

TEST_F(VelaAdsTest, AnAppliedOrderStartsTheNetworksOnceStaggered) {
    BuildLayer(false);
    t->Frames(2);
    // Taken just before the order is applied; both checks below look at the starts from this
    // moment on.
    const double at = Time::timeAsDouble();
    ads->SetAdProvider("213");
    // The starts are spread over time, so the clock has to run before all three can be seen.
    t->Seconds(1.5);
    test::ExpectStarted(Starts(at), {"LevelPlayAdsManager", "AdmobAdsManager", "AppLovinAdsManager"}, "213");
    ads->SetAdProvider("3");
    t->Seconds(1.5);
    EXPECT_EQ(Order(), (std::vector<std::string>{"AppLovinAdsManager", "AdmobAdsManager", "LevelPlayAdsManager"}));
    // The count covers both orders: three starts from "213" and none from "3", although the order
    // itself did change.
    EXPECT_EQ(Starts(at).size(), 3u) << "a later order starts nothing again";
}

TEST_F(VelaAdsTest, StatusParserTable) {
    // Only the word yes counts as Yes, in whatever letter case. Nothing is trimmed, so "yes " with
    // a trailing space reads as No, and so do "true" and "1".
    const std::pair<const char*, Status> cases[] = {
        {"yes", Status::Yes}, {"YES", Status::Yes}, {"yEs", Status::Yes}, {"no", Status::No}, {"", Status::No},
        {"yes ", Status::No}, {"true", Status::No}, {"1", Status::No},    {"y", Status::No},  {"Yes!", Status::No},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(VelaAds::ParseStatus(text), expected) << "'" << text << "'";
        VelaAds::SetInhouseAdsStatus(text);
        EXPECT_EQ(VelaAds::DisableInhouse, expected) << "'" << text << "'";
    }
    std::vector<Status> raised;
    VelaAds::OnDisableAdsChanged.Subscribe(nullptr, this, [&](Status s) { raised.push_back(s); });
    VelaAds::SetAdsStatus("Yes");
    // Unknown text is not ignored but read as No, so it undoes the Yes set on the line before and
    // raises the event again.
    VelaAds::SetAdsStatus("maybe");
    EXPECT_EQ(raised, (std::vector<Status>{Status::Yes, Status::No}));
    EXPECT_EQ(VelaAds::DisableAds, Status::No);
}

TEST_F(VelaAdsTest, PercentageParserTable) {
    struct Case {
        const char* text;
        Percentage expected;
        bool event;
    };
    // The rows run in order on one shared setting: the empty text expects P55 only because the row
    // before it set that. Unknown values such as "75" fall to P100, and only "55" raises the
    // event.
    const Case cases[] = {
        {"50", Percentage::P50, false},   {"100", Percentage::P100, false}, {"75", Percentage::P100, false},
        {"abc", Percentage::P100, false}, {"55", Percentage::P55, true},    {"", Percentage::P55, false}, // empty: unchanged
    };
    int events = 0;
    VelaAds::OnAdsPercentageChanged.Subscribe(nullptr, this, [&](Percentage p) {
        EXPECT_EQ(p, Percentage::P55);
        ++events;
    });
    for (const Case& c : cases) {
        // The counter runs over the whole table, so each row is judged by the difference it makes.
        const int before = events;
        VelaAds::SetAdsPercentage(c.text);
        EXPECT_EQ(VelaAds::AdsPercentage, c.expected) << "'" << c.text << "'";
        EXPECT_EQ(events - before, c.event ? 1 : 0) << "'" << c.text << "'";
    }
}

TEST_F(VelaAdsTest, FiftyFiveTurnsInHouseOffPicksOneBannerAndRestartsTheGrace) {
    PlayerPrefs::SetInt("Show_Ads", 1);
    // The flag, the banner type and the share start away from the values that "55" must leave
    // behind.
    VelaAds::Banner = BannerType::DualBanner;
    VelaAds::SetAdsPercentage("55");
    EXPECT_EQ(VelaAds::DisableInhouse, Status::Yes);
    EXPECT_EQ(VelaAds::Banner, BannerType::SingleBanner);
    EXPECT_EQ(PlayerPrefs::GetInt("Show_Ads", -1), 0);
    // Reading the file back replaces the values in memory, so the 0 found next was really written
    // to disk.
    PlayerPrefs::Load(dir / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt("Show_Ads", -1), 0) << "stored";
}

TEST_F(VelaAdsTest, ProviderParserTable) {
    struct Case {
        const char* text;
        Provider expected;
        bool error;
    };
    // Both setters take the same words in whatever letter case, and "applovin" is a second name
    // for Max. Text is not trimmed, so " admob" is an error. Empty text changes nothing and logs
    // nothing.
    const Case cases[] = {
        {"admob", Provider::Admob, false},  {"max", Provider::Max, false},      {"ADMOB", Provider::Admob, false},
        {"AppLovin", Provider::Max, false}, {"levelplay", Provider::Max, true}, {"ironsource", Provider::Max, true},
        {"", Provider::Max, false},         {" admob", Provider::Max, true},
    };
    VelaAds::BannerAdProvider = VelaAds::NativeAdProvider = Provider::Max;
    for (const Case& c : cases) {
        for (bool native : {false, true}) {
            Log::Capture log;
            if (native)
                VelaAds::SetNativeProvider(c.text);
            else
                VelaAds::SetBannerProvider(c.text);
            EXPECT_EQ(native ? VelaAds::NativeAdProvider : VelaAds::BannerAdProvider, c.expected) << c.text;
            // The native setter reports bad text with the banner's wording too, so one search
            // serves both.
            EXPECT_EQ(log.Contains("[Vela Ads] Invalid Banner Provider"), c.error) << c.text;
            // Each round starts from Max, so an Admob result can only come from that round's text.
            VelaAds::BannerAdProvider = VelaAds::NativeAdProvider = Provider::Max;
        }
    }
}

TEST_F(VelaAdsTest, ASecondCopyDestroysItsObjectAndTheFirstSurvivesSceneLoads) {
    // The scenes build nothing, so an instance found after a load is the surviving one and not a
    // new one made by the scene.
    t->engine().RegisterScene("One", [] {});
    t->engine().RegisterScene("Two", [] {});
    t->engine().LoadScene("One");
    t->Frames(1);
    BuildLayer(false);
    t->Frames(1);
    VelaAds* first = ads;
    // Differs from the P100 that a first frame sets, which makes it visible if the copy applied
    // defaults.
    VelaAds::AdsPercentage = Percentage::P50;
    GameObject* copy = GameObject::Create("VelaAdsCopy");
    copy->AddComponent<VelaAds>();
    // Gives the copy time to notice the existing instance and for its destroyed object to leave
    // the scene.
    t->Frames(2);
    EXPECT_EQ(GameObject::Find("VelaAdsCopy"), nullptr);
    EXPECT_EQ(VelaAds::AdsPercentage, Percentage::P50) << "the copy applied no defaults";
    t->engine().LoadScene("Two");
    t->Frames(2);
    EXPECT_EQ(VelaAds::Instance(), first);
    // Destruction takes effect by the next frame, so one is stepped before the instance pointer is
    // checked.
    Object::Destroy(first->gameObject());
    t->Frames(1);
    EXPECT_EQ(VelaAds::Instance(), nullptr);
    EXPECT_FALSE(VelaAds::FirstAdNetwork) << "the stand-ins died with it";
}

TEST_F(VelaAdsTest, MemoryAndTablet) {
    // The limit is inclusive: 5200 is enough and 5199 is not. With an argument that figure is
    // judged, without one the device's own.
    EXPECT_TRUE(VelaAds::HasEnoughMemory(5200));
    EXPECT_FALSE(VelaAds::HasEnoughMemory(5199));
    DeviceInfo::SetSystemMemoryMegabytes(8192);
    EXPECT_TRUE(VelaAds::HasEnoughMemory());
    // An empty optional takes the override away again; the tablet override below works the same
    // way.
    DeviceInfo::SetSystemMemoryMegabytes(std::nullopt);
    DeviceInfo::SetTablet(true);
    EXPECT_TRUE(VelaAds::IsTablet());
    DeviceInfo::SetTablet(std::nullopt);
    // Unset, the screen decides: a phone's, then a tablet's.
    const int w = Screen::width(), h = Screen::height();
    // Size and density are changed below, so the old values are kept to be put back at the end.
    const float dpi = Screen::dpi();
    // About 2632 pixels across the diagonal at 400 dpi, or 6.6 inches. The second screen has about
    // 3019 pixels at 320 dpi, or 9.4 inches.
    Screen::SetSize(2400, 1080);
    Screen::SetDpi(400);
    EXPECT_FALSE(VelaAds::IsTablet());
    Screen::SetSize(2560, 1600);
    Screen::SetDpi(320);
    EXPECT_TRUE(VelaAds::IsTablet());
    Screen::SetSize(w, h);
    Screen::SetDpi(dpi);
}

TEST_F(VelaAdsTest, PromotionCachePaths) {
    using Vela::Core::Utils;
    // Cache names start with the banner type's name, which keeps the files of different types
    // apart in one folder.
    const auto settings = Utils::GetSettingsFilePath(BannerType::DualBanner);
    EXPECT_EQ(settings, dir / "DualBanner_MoreApps.json");
    EXPECT_EQ(Utils::GetImagePath(BannerType::None, "42"), dir / "NoneImage42.png");
    EXPECT_TRUE(Utils::GetImagePath(BannerType::None, "../x").empty()) << "ids from downloads are checked";
    EXPECT_TRUE(Utils::GetImagePath(BannerType::None, "a/b").empty());
    EXPECT_TRUE(Utils::GetImagePath(BannerType::None, "").empty());
    EXPECT_FALSE(Utils::ConfigFileExists(BannerType::DualBanner));
    // The temporary stream closes at the end of the statement, so the file is complete when the
    // next line looks for it.
    std::ofstream(settings) << "{}";
    EXPECT_TRUE(Utils::ConfigFileExists(BannerType::DualBanner));
    // The trailing slash makes this the folder itself, which exists but is not a file.
    EXPECT_FALSE(Utils::FileExists(std::filesystem::path(dir.path().string() + "/")));
    EXPECT_FALSE(Utils::GetPromoSprite(BannerType::None, "42")) << "no picture, no sprite";
    // The file is there but does not decode, which must end in no sprite, just as a missing file
    // does.
    std::ofstream(dir / "NoneImage7.png") << "not a png";
    EXPECT_FALSE(Utils::GetPromoSprite(BannerType::None, "7"));
    // Pictures up to the largest side they are shown at; a larger one is refused from its header.
    for (const int side : {Utils::kMaxPictureSide, Utils::kMaxPictureSide + 1}) {
        // Two pixels high, so the width alone decides and the picture stays small in memory.
        Texture2D wide(side, 2);
        std::ofstream(dir / "NoneImage8.png", std::ios::binary) << wide.EncodeToPNG();
        // Both rounds write to the same id, so the refusal in the second also shows that the
        // sprite of the first is not handed out again.
        EXPECT_EQ(Utils::GetPromoSprite(BannerType::None, "8").has_value(), side <= Utils::kMaxPictureSide) << side;
        EXPECT_EQ(Utils::IsPicture(wide.EncodeToPNG()), side <= Utils::kMaxPictureSide) << side;
    }
}

TEST_F(VelaAdsTest, BuiltInIdentifiersComeFromTheBuildSettings) {
    const ServiceSettings& s = ServiceSettings::Current();
    EXPECT_EQ(AdIds::AdmobBannerId, s.admob.banner);
    EXPECT_EQ(AdIds::AppLovinNativeBannerId, s.applovin.native);
    EXPECT_EQ(AdIds::LevelPlayAppkey, s.levelplay.appKey);
    EXPECT_EQ(AdIds::StoreID, s.developerId);
    EXPECT_EQ(AdIds::JsonLink, s.jsonLink);
    EXPECT_TRUE(AdIds::KeyPass.empty());
    const auto sdk = SdkKeyManager::GetSdkObject();
    ASSERT_TRUE(sdk);
    EXPECT_EQ(sdk->ApplovinSdkKey, s.applovin.sdkKey);
    // An entry can be looked up by its account name or, as on the next line, by the key itself.
    ASSERT_TRUE(SdkKeyManager::GetSDKProperty(s.applovin.accountName));
    EXPECT_EQ(SdkKeyManager::GetSDKProperty(s.applovin.sdkKey)->AccountName, s.applovin.accountName);
    EXPECT_FALSE(SdkKeyManager::GetSDKProperty("someone else"));
    // With blank settings in place the lookup returns nothing and logs the reason, and does not
    // hand out an object with empty fields.
    ServiceSettings::SetCurrent({});
    Log::Capture log;
    EXPECT_FALSE(SdkKeyManager::GetSdkObject());
    EXPECT_TRUE(log.Contains("SdkKeyScriptable not found in Resources! Make sure it exists before build."));
    EXPECT_FALSE(SdkKeyManager::GetSDKProperty("")) << "an empty text matches no entry";
}

// What one run leaves in the game's process-wide state does not reach the next engine.
TEST_F(VelaAdsTest, StateOfARunDoesNotReachTheNextEngine) {
    // A row has one function that dirties a piece of state and one that tells whether that state
    // is back at its starting value.
    struct Case {
        const char* what;
        std::function<void()> setInARun;
        std::function<bool()> fresh;
    };
    const Case cases[] = {
        {"advertisements switched off", [] { VelaAds::DisableAds = Status::Yes; },
         [] { return VelaAds::DisableAds == Status::No; }},
        {"a settings listener", [] { VelaAds::OnAdsPercentageChanged.Subscribe(nullptr, nullptr, [](Percentage) {}); },
         [] { return VelaAds::OnAdsPercentageChanged.empty(); }},
        {"the share count", [] { AdsCalling::callCount = 3; }, [] { return AdsCalling::callCount == 0; }},
        {"the configuration latch", [] { VelaConfigLoader::SetIsJsonLoaded(true); },
         [] { return !VelaConfigLoader::IsJsonLoaded(); }},
        {"an identifier a configuration replaced",
         [] {
             // Loads first, so that the check's own EnsureLoaded does not read the settings again
             // in this run and hide the replaced value.
             AdIds::EnsureLoaded();
             AdIds::AdmobBannerId = "replaced";
         },
         [] {
             // In the next engine this call has to load afresh; if the loaded state were carried
             // over, "replaced" would still be there.
             AdIds::EnsureLoaded();
             return AdIds::AdmobBannerId == ServiceSettings::Current().admob.banner;
         }},
        {"the AdMob start", [] { AdmobAdsManager::_isInitialized = true; },
         [] { return !AdmobAdsManager::_isInitialized.has_value(); }},
        {"a MAX handler", [] { MaxSdkCallbacks::OnSdkInitializedEvent += [](const MaxSdkBase::SdkConfiguration&) {}; },
         [] { return MaxSdkCallbacks::HandlerCount() == 0; }},
        {"the LevelPlay agent", [] { IronSource::Agent().validateIntegration(); },
         [] { return IronSource::Agent().validations() == 0; }},
        {"the last link opened", [] { LinkOpener::Open("https://store.hideout.invalid/"); },
         [] { return LinkOpener::LastOpened().empty(); }},
        {"a match listener", [] { GameEvents::onGameEnd.Subscribe(nullptr, nullptr, [](bool) {}); },
         [] { return GameEvents::onGameEnd.empty(); }},
        {"the joystick's finger", [] { JoystickTouchTracker::ActiveFingerId = 2; },
         [] { return JoystickTouchTracker::ActiveFingerId == JoystickTouchTracker::kNone; }},
        {"the stick turning the camera", [] { CameraTrackpad::Steer(Vector2(1, 0), 0.1f); },
         [] { return !CameraTrackpad::IsActive(); }},
        {"the connectivity answer", [] { PopupView::internet = false; }, [] { return PopupView::internet; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setInARun();
        // Makes sure that the row really left something behind; otherwise the check after the
        // restart would prove nothing.
        ASSERT_FALSE(c.fresh());
        // Destroys the old engine first. Assigning directly would construct the new engine while
        // the old one still lived, and the old teardown would then run over the new engine's
        // state.
        t.reset();
        t = std::make_unique<test::TestEngine>();
        EXPECT_TRUE(c.fresh());
    }
}

} // namespace
} // namespace hideout
