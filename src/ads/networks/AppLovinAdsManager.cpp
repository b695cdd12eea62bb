/*
 * Runs AppLovin MAX through its global callback events, with this object holding flags about what
 * has started and loaded. Initialize registers the start notice and starts the SDK;
 * OnSdkInitialized then adds the ad handlers once and loads the first interstitial. Until
 * isInitialized is set, banner and native requests go to the fail-over path, and LoadAds restarts
 * the SDK a limited number of times. A loaded banner or MREC removes the AdMob and in-house ads it
 * replaces, while a failed one is passed to AdmobAdsManager or the in-house promotion, as the
 * provider setting tells.
 */
#include "ads/networks/AppLovinAdsManager.h"

#include <stdexcept>

#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/networks/AdmobAdsManager.h"
#include "ads/networks/AdsCallingSeam.h"
#include "ads/networks/AnalyticsSeam.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"

namespace hideout {
namespace {

using Provider = Vela::Core::AdProvider;
using BannerType = Vela::Core::BannerType;

AdsCallingSeam& Facade() { return AdsCallingSeam::Current(); }
bool TutorialDone() { return PlayerPrefs::GetInt(VelaAds::Keys::BannerTutorial, 0) != 0; }
bool InHouseAllowed() { return VelaAds::DisableInhouse == Vela::Core::Status::No; }
float BannerWidth() { return VelaAds::IsTablet() ? 468.0f : 320.0f; }

// MAX format names become the kinds used in the revenue trace: "MREC" gives "mrec", and a format
// not listed here counts as "banner".
std::string KindOf(const std::string& format) {
    if (format == "INTER") return "interstitial";
    if (format == "MREC") return "mrec";
    return "banner";
}

} // namespace

void AppLovinAdsManager::OnDestroy() { VelaSingleton<AppLovinAdsManager>::OnDestroy(); }

void AppLovinAdsManager::Logger(const std::string& str) {
    if (ShowDebug) Log::Info(str);
}

bool AppLovinAdsManager::isApplovinDisabled() { return VelaAds::DisableApplovin == Vela::Core::Status::Yes; }
bool AppLovinAdsManager::Allowed() const { return !isApplovinDisabled(); }

// ----- SDK start -----

void AppLovinAdsManager::Initialize() {
    AdIds::EnsureLoaded();
    // On a first start, too little memory or a disabled AppLovin leaves isInitialized false, so
    // later banner requests fail over.
    if (!VelaAds::HasEnoughMemory() || !Allowed()) return;
    // The initialization notice is registered once, however often the start is restarted.
    if (!initNoticeRegistered_) {
        initNoticeRegistered_ = true;
        Ref<AppLovinAdsManager> self(this);
        // Added before InitializeSdk is called, so the notice cannot arrive without a listener.
        MaxSdkCallbacks::OnSdkInitializedEvent += [self](const MaxSdkBase::SdkConfiguration& config) {
            if (AppLovinAdsManager* me = self.get()) me->OnSdkInitialized(config);
        };
    }
    MaxSdk::InitializeSdk();
    Logger("Initializing");
}

void AppLovinAdsManager::OnSdkInitialized(const MaxSdkBase::SdkConfiguration&) {
    isInitialized = true;
    Log::Info("MAX SDK Initialized safely");
    try {
        // Handlers once: a second start would otherwise report every event (and revenue) twice.
        if (!handlersRegistered_) {
            InitializeBanner();
            InitializeMREC();
        }
        // Runs on each start: on a repeated one it adds no handlers and only asks for an ad.
        InitializeInterstitialAds();
        // Set last, because InitializeInterstitialAds reads it to decide whether its own handlers
        // are still to be added. Set before that call, interstitials would be loaded without being
        // reported or reloaded.
        handlersRegistered_ = true;
    } catch (const std::exception& e) {
        isInitialized = false;
        Log::Error(std::string("Interstitial setup failed: ") + e.what());
    }
}

void AppLovinAdsManager::InitializeInterstitialAds() {
    if (!handlersRegistered_) {
        Ref<AppLovinAdsManager> self(this);
        using I = MaxSdkCallbacks::Interstitial;
        I::OnAdLoadedEvent += [self](const std::string&, const MaxSdkBase::AdInfo&) {
            if (auto* me = self.get()) me->Logger("Loaded Inter");
        };
        I::OnAdLoadFailedEvent += [self](const std::string& unit, const MaxSdkBase::ErrorInfo& error) {
            if (auto* me = self.get()) me->Logger("Inter failed to load " + unit + ": " + error.Message);
        };
        // Both a failed display and a closed ad lead to LoadAds, which ends the playing state and
        // prepares the next interstitial.
        I::OnAdDisplayFailedEvent += [self](const std::string&, const MaxSdkBase::ErrorInfo&, const MaxSdkBase::AdInfo&) {
            if (auto* me = self.get()) me->LoadAds();
        };
        I::OnAdHiddenEvent += [self](const std::string&, const MaxSdkBase::AdInfo&) {
            if (auto* me = self.get()) me->LoadAds();
        };
        I::OnAdRevenuePaidEvent += [self](const std::string& unit, const MaxSdkBase::AdInfo& info) {
            if (auto* me = self.get()) me->OnAdRevenuePaidEvent(unit, info);
        };
    }
    LoadInterstitial();
}

// The banner events are shared by both banner units, so the handlers pass the unit id on and the
// methods behind them sort out left and right.
void AppLovinAdsManager::InitializeBanner() {
    Ref<AppLovinAdsManager> self(this);
    using B = MaxSdkCallbacks::Banner;
    B::OnAdLoadedEvent += [self](const std::string& unit, const MaxSdkBase::AdInfo&) {
        if (auto* me = self.get()) me->OnBannerLoaded(unit);
    };
    B::OnAdLoadFailedEvent += [self](const std::string& unit, const MaxSdkBase::ErrorInfo& error) {
        if (auto* me = self.get()) {
            me->Logger("Banner failed to load " + unit + ": " + error.Message);
            me->HandleBannerFail(unit);
        }
    };
    B::OnAdClickedEvent += [](const std::string&, const MaxSdkBase::AdInfo&) { Facade().RestrictAppOpenOnClickedEvents(); };
    B::OnAdRevenuePaidEvent += [self](const std::string& unit, const MaxSdkBase::AdInfo& info) {
        if (auto* me = self.get()) me->OnAdRevenuePaidEvent(unit, info);
    };
}

void AppLovinAdsManager::InitializeMREC() {
    Ref<AppLovinAdsManager> self(this);
    using M = MaxSdkCallbacks::MRec;
    M::OnAdLoadedEvent += [self](const std::string&, const MaxSdkBase::AdInfo&) {
        if (auto* me = self.get()) me->OnMrecLoaded();
    };
    M::OnAdLoadFailedEvent += [self](const std::string& unit, const MaxSdkBase::ErrorInfo& error) {
        if (auto* me = self.get()) {
            me->Logger("MREC failed to load " + unit + ": " + error.Message);
            me->FailOverNativeBanner();
        }
    };
    M::OnAdClickedEvent += [](const std::string&, const MaxSdkBase::AdInfo&) { Facade().RestrictAppOpenOnClickedEvents(); };
    M::OnAdRevenuePaidEvent += [self](const std::string& unit, const MaxSdkBase::AdInfo& info) {
        if (auto* me = self.get()) me->OnAdRevenuePaidEvent(unit, info);
    };
}

// ----- Interstitials -----

bool AppLovinAdsManager::IsInterstitialLoaded() {
    return Allowed() && MaxSdk::IsInterstitialReady(AdIds::AppLovinInterstitialId);
}

void AppLovinAdsManager::ShowInterstitial() {
    if (Allowed() && MaxSdk::IsInterstitialReady(AdIds::AppLovinInterstitialId))
        MaxSdk::ShowInterstitial(AdIds::AppLovinInterstitialId);
}

// Asks MAX only when memory allows and no ad is ready, so a ready interstitial is kept.
void AppLovinAdsManager::LoadInterstitial() {
    if (VelaAds::HasEnoughMemory() && !MaxSdk::IsInterstitialReady(AdIds::AppLovinInterstitialId))
        MaxSdk::LoadInterstitial(AdIds::AppLovinInterstitialId);
}

void AppLovinAdsManager::LoadAds() {
    StopTask(LoadingTask);
    LoadingTask = StartTask([this] { return LoadingAds(); });
}

// With the SDK running, it waits 1 s and reloads; otherwise it restarts the SDK after 0.2 s, at
// most kMaxRestarts times. The restart branch does not load anything itself: OnSdkInitialized asks
// for the interstitial once the start succeeds. Short memory ends the task before either branch.
Task<void> AppLovinAdsManager::LoadingAds() {
    ClearMemory();
    if (!VelaAds::HasEnoughMemory()) co_return;
    if (isInitialized) {
        Facade().SetAdPlaying(false);
        co_await WaitSeconds(1.0);
        if (VelaAds::HasEnoughMemory() && !MaxSdk::IsInterstitialReady(AdIds::AppLovinInterstitialId)) LoadInterstitial();
        Facade().SetCanShowAppOpen(true);
        co_return;
    }
    if (InitializationCount >= kMaxRestarts) co_return;
    co_await WaitSeconds(0.2);
    ++InitializationCount;
    Initialize();
    Log::Info("MaxSdk Not Initialized ! Restarting Intialization");
}

// ----- Banners -----

void AppLovinAdsManager::ShowBanner() {
    // A disabled AppLovin hands over the whole banner at once; an SDK that has not started is
    // caught later, by the Create methods.
    if (!Allowed()) {
        FailOverBannerBanner();
        return;
    }
    Facade().HideBanner();
    switch (VelaAds::Banner) {
        case BannerType::DualBanner:
            CreateBannerOne();
            CreateBannerTwo();
            break;
        case BannerType::SingleBanner:
            CreateTopCenterBanner();
            break;
        case BannerType::None:
            break;
    }
}

void AppLovinAdsManager::CreateBannerOne() {
    // An SDK that never started would swallow the request without a word: fail over instead.
    if (!Allowed() || !isInitialized) {
        FailOverForSingleBanner(AdIds::AppLovinBannerId);
        return;
    }
    MaxSdk::CreateBanner(AdIds::AppLovinBannerId, MaxSdkBase::BannerPosition::TopLeft);
    MaxSdk::SetBannerWidth(AdIds::AppLovinBannerId, BannerWidth());
    MaxSdk::ShowBanner(AdIds::AppLovinBannerId);
}

void AppLovinAdsManager::CreateBannerTwo() {
    if (!Allowed() || !isInitialized) {
        FailOverForSingleBanner(AdIds::AppLovinBanner2Id);
        return;
    }
    MaxSdk::CreateBanner(AdIds::AppLovinBanner2Id, MaxSdkBase::BannerPosition::TopRight);
    MaxSdk::SetBannerWidth(AdIds::AppLovinBanner2Id, BannerWidth());
    MaxSdk::ShowBanner(AdIds::AppLovinBanner2Id);
}

void AppLovinAdsManager::CreateDualBanner() {
    CreateBannerOne();
    CreateBannerTwo();
}

void AppLovinAdsManager::CreateTopCenterBanner() {
    if (!Allowed() || !isInitialized) {
        FailOverBannerBanner();
        return;
    }
    MaxSdk::CreateBanner(AdIds::AppLovinBannerId, MaxSdkBase::BannerPosition::TopCenter);
    MaxSdk::SetBannerWidth(AdIds::AppLovinBannerId, BannerWidth());
    MaxSdk::ShowBanner(AdIds::AppLovinBannerId);
}

void AppLovinAdsManager::DestroyBothBanner() {
    banners_.first = banners_.second = false;
    MaxSdk::DestroyBanner(AdIds::AppLovinBannerId);
    MaxSdk::DestroyBanner(AdIds::AppLovinBanner2Id);
    if (TutorialDone()) {
        Facade().HideWithFailed(AdIds::AppLovinBannerId, false);
        Facade().HideWithFailed(AdIds::AppLovinBanner2Id, false);
    }
}

// Clears the flag of a known banner unit and asks MAX to destroy whatever non-empty id it is
// given. Unlike DestroyBothBanner, it sends nothing to the banner-hide flow.
void AppLovinAdsManager::HideBanner(std::string_view Id) {
    if (Id.empty()) return;
    if (Id == AdIds::AppLovinBannerId) banners_.first = false;
    if (Id == AdIds::AppLovinBanner2Id) banners_.second = false;
    MaxSdk::DestroyBanner(std::string(Id));
}

// Clears the way for the new banner: the in-house half and the AdMob banner of the same side go
// first. After the tutorial, AdMob's removal also reports its unit to HideWithFailed, so the
// button for this unit is set up only after that. In single mode the banner uses the first unit id
// and so takes the first branch.
void AppLovinAdsManager::OnBannerLoaded(const std::string& adUnitId) {
    Logger("Loaded Banner");
    AdmobAdsManager* admob = AdmobAdsManager::Instance();
    if (adUnitId == AdIds::AppLovinBannerId) {
        Facade().HideInHouseBannerOne();
        if (admob) admob->HideBanner(AdIds::AdmobBannerId);
    } else if (adUnitId == AdIds::AppLovinBanner2Id) {
        Facade().HideInHouseBannerTwo();
        if (admob) admob->HideBanner(AdIds::AdmobBanner2Id);
    }
    if (TutorialDone()) {
        const Rect layout = MaxSdk::GetBannerLayout(adUnitId);
        Facade().ShowBannerHideBtn(MaxSdk::GetScreenDensity(), layout.width, layout.height, false, adUnitId,
                                   VelaAds::Banner == BannerType::DualBanner);
    }
    IsBothBannerLoaded(adUnitId);
}

void AppLovinAdsManager::IsBothBannerLoaded(const std::string& adUnitId) {
    banners_.Set(adUnitId, AdIds::AppLovinBannerId, AdIds::AppLovinBanner2Id, true);
}

bool AppLovinAdsManager::IsBothBannerNotLoaded(const std::string& adUnitId) {
    banners_.Set(adUnitId, AdIds::AppLovinBannerId, AdIds::AppLovinBanner2Id, false);
    return banners_.None();
}

// Take dual mode with both banners loaded. If the right unit then fails, its flag becomes false
// while the left stays true, so only the right side is handed on. If the left fails as well, none
// is left, both are destroyed and the whole banner fails over.
void AppLovinAdsManager::HandleBannerFail(const std::string& adUnitId) {
    if (VelaAds::Banner == BannerType::SingleBanner) {
        FailOverBannerBanner();
    } else if (VelaAds::Banner == BannerType::DualBanner) {
        if (IsBothBannerNotLoaded(adUnitId)) {
            DestroyBothBanner();
            FailOverBannerBanner();
        } else {
            FailOverForSingleBanner(adUnitId);
        }
    }
    if (TutorialDone()) Facade().HideWithFailed(adUnitId, true);
}

// Goes to AdMob only when Max is the set provider. Otherwise AppLovin may itself be standing in
// for AdMob, and calling it again could send the banner round in circles, so the in-house banner
// is next if allowed.
void AppLovinAdsManager::FailOverBannerBanner() {
    if (VelaAds::BannerAdProvider == Provider::Max) {
        if (AdmobAdsManager* admob = AdmobAdsManager::Instance()) admob->ShowBanner();
    } else if (InHouseAllowed()) {
        Facade().ShowInHouseBanner();
    }
}

// Handles one side of the dual pair; an id other than the first unit's counts as the right side.
void AppLovinAdsManager::FailOverForSingleBanner(const std::string& adUnitId) {
    const bool first = adUnitId == AdIds::AppLovinBannerId;
    if (VelaAds::BannerAdProvider == Provider::Max) {
        if (AdmobAdsManager* admob = AdmobAdsManager::Instance()) {
            if (first)
                admob->CreateBannerOne();
            else
                admob->CreateBannerTwo();
        }
    } else if (first) {
        Facade().ShowInHouseBannerOne(true);
    } else {
        Facade().ShowInHouseBannerTwo();
    }
}

// ----- MREC as the native banner -----

void AppLovinAdsManager::ShowNativeBanner() {
    // Returns without a fail-over, so at this setting the call brings up no native ad from another
    // source either.
    if (VelaAds::AdsPercentage == Vela::Core::AdsPercentage::P55) return;
    if (!Allowed() || !isInitialized) {
        FailOverNativeBanner();
        return;
    }
    Facade().HideNativeBanner();
    // A loaded MREC is reused: HideNativeBanner only hides it, and the flag stays set until it is
    // destroyed or a load fails.
    if (!nativeBannerLoaded_)
        MaxSdk::CreateMRec(AdIds::AppLovinNativeBannerId,
                           VelaAds::IsTablet() ? MaxSdkBase::AdViewPosition::CenterLeft : MaxSdkBase::AdViewPosition::BottomLeft);
    MaxSdk::ShowMRec(AdIds::AppLovinNativeBannerId);
}

void AppLovinAdsManager::OnMrecLoaded() {
    Logger("Loaded MREC");
    nativeBannerLoaded_ = true;
    if (AdmobAdsManager* admob = AdmobAdsManager::Instance()) admob->DestroyNativeBanner();
    Facade().HideInHouseNative();
    // The placement may have closed while the ad was loading; the MREC is then hidden but stays
    // marked as loaded, so the next ShowNativeBanner shows it without creating it again.
    if (!Facade().CanShowNativeAd()) MaxSdk::HideMRec(AdIds::AppLovinNativeBannerId);
}

void AppLovinAdsManager::HideNativeBanner() { MaxSdk::HideMRec(AdIds::AppLovinNativeBannerId); }

void AppLovinAdsManager::DestroyNativeBanner() {
    nativeBannerLoaded_ = false;
    MaxSdk::DestroyMRec(AdIds::AppLovinNativeBannerId);
}

// Clearing the flag makes the next ShowNativeBanner create the MREC again. AdMob is tried only
// when Max is the set provider; if AdMob fails too, its own check sends the request in-house.
void AppLovinAdsManager::FailOverNativeBanner() {
    nativeBannerLoaded_ = false;
    if (!Facade().CanShowNativeAd()) return;
    if (VelaAds::NativeAdProvider == Provider::Max) {
        if (AdmobAdsManager* admob = AdmobAdsManager::Instance()) admob->ShowNativeBanner();
    } else {
        Facade().ShowInHouseNativeAd();
    }
}

// ----- Paid impressions -----

void AppLovinAdsManager::OnAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkBase::AdInfo& adInfo) {
    // Tenjin hears AppLovin impressions once subscribed; subscribing again would count them twice.
    if (!revenueSubscribed_) {
        AnalyticsSeam::Current().SubscribeAppLovinImpressions();
        revenueSubscribed_ = true;
    }
    // Revenue is passed on as it comes, without AdMob's division by a million, and USD is fixed
    // because MAX reports revenue in US dollars. The trace gets the kind from KindOf, LogRevenue
    // the raw format.
    AnalyticsSeam::RecordRevenue("max", KindOf(adInfo.AdFormat), adInfo.Revenue, "USD", adInfo.RevenuePrecision);
    AnalyticsSeam::Current().LogRevenue({{"ad_platform", std::string("AppLovin")},
                                         {"ad_source", adInfo.NetworkName},
                                         {"ad_unit_name", adUnitId},
                                         {"ad_format", adInfo.AdFormat},
                                         {"value", adInfo.Revenue},
                                         {"currency", std::string("USD")}});
}

} // namespace hideout
