/*
 * Starts AdMob behind a consent check and then fills the interstitial, banner and native slots
 * from SDK callbacks. Initialize gathers consent, the consent callback starts the SDK, and the
 * finished start loads the first interstitial; interstitial loads asked for earlier are dropped.
 * Closing an interstitial, or failing to show it, schedules the next load through LoadAds. Banner
 * callbacks record their result in banners_, which decides where ResetBanner puts a view and
 * whether one side or the whole banner is handed to AppLovinAdsManager or the in-house promotion.
 * Callbacks reach the manager through a Ref and leave it alone once that gives null.
 */
#include "ads/networks/AdmobAdsManager.h"

#include <nlohmann/json.hpp>

#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "ads/networks/AdsCallingSeam.h"
#include "ads/networks/AnalyticsSeam.h"
#include "ads/networks/AppLovinAdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/StaticReset.h"

namespace hideout {

// Defined here with its reset, so that every user of it links it.
std::optional<bool> AdmobAdsManager::_isInitialized;

namespace {

using namespace GoogleMobileAds;
using Provider = Vela::Core::AdProvider;
using BannerType = Vela::Core::BannerType;

AdsCallingSeam& Facade() { return AdsCallingSeam::Current(); }
// Reads as false until a nonzero value is stored under the key; until then the calls about the
// banner-hide button are skipped.
bool TutorialDone() { return PlayerPrefs::GetInt(VelaAds::Keys::BannerTutorial, 0) != 0; }
bool InHouseAllowed() { return VelaAds::DisableInhouse == Vela::Core::Status::No; }

AdSize BannerSize() { return VelaAds::IsTablet() ? AdSize{468, 90} : AdSize::Banner(); }
AdSize NativeSize() { return VelaAds::IsTablet() ? AdSize{360, 300} : AdSize::MediumRectangle(); }

const std::string kNotStarted = "The Mobile Ads SDK has not started";

// Each run starts the SDK anew.
const bool registered = StaticReset::Register([] { AdmobAdsManager::_isInitialized.reset(); });

} // namespace

void AdmobAdsManager::OnDestroy() {
    bannerView1.reset();
    bannerView2.reset();
    NativebannerView.reset();
    VelaSingleton<AdmobAdsManager>::OnDestroy();
}

void AdmobAdsManager::AdmobLog(const std::string& str) {
    if (ShowDebug) Log::Info(str);
}

// ----- SDK start and consent -----

void AdmobAdsManager::Initialize() {
    AdIds::EnsureLoaded();
    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::RaiseAdEventsOnUnityMainThread(true);
    // Consent kept from an earlier run may already be enough, so the start need not wait for the
    // form. The consent round below still runs and may call InitializeGoogleMobileAds again, which
    // returns at once unless the first start has failed.
    if (ConsentInformation::CanRequestAds()) InitializeGoogleMobileAds();
    InitializeGoogleMobileAdsConsent();
}

// Lets one start run at a time. Both false (pending) and true (done) have a value and turn a
// second call away; a failed start resets the state to absent, so a later call may try again.
void AdmobAdsManager::InitializeGoogleMobileAds() {
    if (_isInitialized.has_value()) return;
    // Set before the SDK call: if the callback ran inside that call, setting it afterwards would
    // overwrite the true it had stored.
    _isInitialized = false;
    Log::Info("Google Mobile Ads Initializing.");
    Ref<AdmobAdsManager> self(this);
    MobileAds::Initialize([self](const InitializationStatus* status) {
        if (!status) {
            Log::Error("Google Mobile Ads initialization failed.");
            _isInitialized.reset();
            return;
        }
        for (const auto& [adapter, state] : status->adapterStates) Log::Info("Adapter " + adapter + " is " + state);
        Log::Info("Google Mobile Ads initialization complete.");
        // _isInitialized is static, so the result is recorded even if this manager is gone by now;
        // only the first interstitial load needs the object.
        _isInitialized = true;
        if (AdmobAdsManager* me = self.get()) me->LoadInterstitial();
    });
}

void AdmobAdsManager::InitializeGoogleMobileAdsConsent() {
    Log::Info("Google Mobile Ads gathering consent.");
    Ref<AdmobAdsManager> self(this);
    GatherConsent([self](const std::string* error) {
        if (error)
            Log::Error("Failed to gather consent with error: " + *error);
        else
            Log::Info("Google Mobile Ads consent updated: " +
                      std::string(ConsentStatusName(ConsentInformation::consentStatus())));
        if (AdmobAdsManager* me = self.get(); me && ConsentInformation::CanRequestAds()) me->InitializeGoogleMobileAds();
    });
}

// Goes on to the form only if the update succeeded and ads cannot be requested yet. onComplete
// gets null on success, otherwise a pointer to the text inside the SDK's error object, so a callee
// that wants to keep the message must copy it. An empty onComplete is allowed.
void AdmobAdsManager::GatherConsent(std::function<void(const std::string*)> onComplete) {
    Log::Info("Gathering consent.");
    ConsentRequestParameters request;
    request.TagForUnderAgeOfConsent = false;
    ConsentInformation::Update(request, [onComplete](const FormError* updateError) {
        if (updateError || ConsentInformation::CanRequestAds()) {
            if (onComplete) onComplete(updateError ? &updateError->Message : nullptr);
            return;
        }
        ConsentForm::LoadAndShowConsentFormIfRequired([onComplete](const FormError* formError) {
            if (onComplete) onComplete(formError ? &formError->Message : nullptr);
        });
    });
}

void AdmobAdsManager::ResetConsentInformation() { ConsentInformation::Reset(); }

// ----- Interstitials -----

bool AdmobAdsManager::IsInterstitialLoaded() { return interstitial && interstitial->CanShowAd(); }

void AdmobAdsManager::ShowInterstitial() {
    if (IsInterstitialLoaded()) interstitial->Show();
}

// Drops whatever interstitial is held, even a ready one, and does so before the start check.
// Callers that want to keep a ready ad test IsInterstitialLoaded first, as LoadingAds does.
void AdmobAdsManager::LoadInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    // Loads wait for the SDK start, which waits for the consent.
    if (!Started()) {
        AdmobLog("Interstitial ad failed to load with error: " + kNotStarted);
        return;
    }
    Ref<AdmobAdsManager> self(this);
    InterstitialAd::Load(AdIds::AdmobInterstitialId, AdRequest{},
                         [self](std::shared_ptr<InterstitialAd> ad, const AdError* error) {
                             AdmobAdsManager* me = self.get();
                             if (!me) return;
                             if (error) {
                                 me->AdmobLog("Interstitial ad failed to load with error: " + error->message);
                                 return;
                             }
                             if (!ad) {
                                 me->AdmobLog("Interstitial ad failed to load.");
                                 return;
                             }
                             me->AdmobLog("Interstitial ad loaded.");
                             me->interstitial = ad;
                             // OnAdPaid takes the plain pointer because the ad stores that
                             // callback; capturing the shared_ptr would make the ad own itself and
                             // never be freed.
                             InterstitialAd* raw = ad.get();
                             ad->OnAdFullScreenContentOpened = [self] {
                                 if (auto* m = self.get()) m->AdmobLog("Interstitial ad opening.");
                             };
                             ad->OnAdFullScreenContentClosed = [self] {
                                 if (auto* m = self.get()) {
                                     m->AdmobLog("Interstitial ad closed.");
                                     m->LoadAds();
                                 }
                             };
                             ad->OnAdImpressionRecorded = [self] {
                                 if (auto* m = self.get()) m->AdmobLog("Interstitial ad recorded an impression.");
                             };
                             ad->OnAdClicked = [self] {
                                 if (auto* m = self.get()) m->AdmobLog("Interstitial ad recorded a click.");
                             };
                             ad->OnAdFullScreenContentFailed = [self](const AdError& e) {
                                 if (auto* m = self.get()) {
                                     m->AdmobLog("Interstitial ad failed to show with error: " + e.message);
                                     m->LoadAds();
                                 }
                             };
                             ad->OnAdPaid = [self, raw](const AdValue& value) {
                                 if (auto* m = self.get())
                                     m->HandleAdPaidEvent(raw->adUnitId(), raw->GetResponseInfo(), value, "interstitial");
                             };
                         });
}

// Stopping the pending task first makes repeated calls restart the wait, so calls close together
// lead to a single load.
void AdmobAdsManager::LoadAds() {
    StopTask(LoadingTask);
    LoadingTask = StartTask([this] { return LoadingAds(); });
}

// The playing state is cleared right away, the other steps wait kReloadDelay. With a close at t =
// 10 s, the load is requested at about 11 s, and app-open ads are allowed again straight after
// that request, without waiting for its result.
Task<void> AdmobAdsManager::LoadingAds() {
    ClearMemory();
    Facade().SetAdPlaying(false);
    co_await WaitSeconds(kReloadDelay);
    if (!IsInterstitialLoaded()) LoadInterstitial();
    Facade().SetCanShowAppOpen(true);
}

// ----- Banners -----

void AdmobAdsManager::ShowBanner() {
    Facade().HideBanner();
    switch (VelaAds::Banner) {
        case BannerType::DualBanner:
            CreateBannerOne();
            CreateBannerTwo();
            break;
        case BannerType::SingleBanner:
            RequestTopCenterBanner();
            break;
        case BannerType::None:
            break;
    }
}

// Builds a view and wires its callbacks but does not load it; the callers do that once the view is
// stored in its member, because ResetBanner, run from the callbacks, works on bannerView1 and
// bannerView2. With single set, the view gets the callbacks of the lone top-centre banner,
// otherwise those of one side of the dual pair.
std::unique_ptr<AdmobAdsManager::BannerView> AdmobAdsManager::MakeBanner(const std::string& unit, bool single) {
    // Each view starts at the top left; ResetBanner moves it to its real place after it has
    // loaded.
    auto view = std::make_unique<BannerView>(unit, BannerSize(), AdPosition::TopLeft);
    BannerView* raw = view.get();
    // If both ad unit ids are the same text, the view counts as the first banner.
    const bool second = !single && unit == AdIds::AdmobBanner2Id && unit != AdIds::AdmobBannerId;
    Ref<AdmobAdsManager> self(this);
    if (!single) {
        view->OnBannerAdLoaded = [self, unit, raw, second] {
            AdmobAdsManager* me = self.get();
            if (!me) return;
            Log::Info(std::string(42, '%') + " banner loaded");
            me->AdmobLog(second ? "Admob Banner 2 ad loaded." : "Banner ad loaded.");
            (second ? me->banners_.second : me->banners_.first) = true;
            me->ShowHideBannerBtn(unit, raw);
            // Comes after the flag is set, since ResetBanner moves only banners marked as loaded;
            // called earlier, it would leave the second one at the top left.
            me->ResetBanner();
        };
        view->OnBannerAdLoadFailed = [self, unit, second](const AdError& error) {
            AdmobAdsManager* me = self.get();
            if (!me) return;
            Log::Info(std::string(42, '%') + " banner failed");
            me->AdmobLog("Banner ad failed to load with error: " + error.message);
            (second ? me->banners_.second : me->banners_.first) = false;
            me->HandleBannerFail(unit);
        };
    } else {
        view->OnBannerAdLoaded = [self, unit, raw] {
            AdmobAdsManager* me = self.get();
            if (!me) return;
            me->AdmobLog("Banner ad loaded.");
            Facade().HideInhouseBanner();
            me->banners_.first = true;
            me->ShowHideBannerBtn(unit, raw);
            me->ResetBanner();
        };
        // A failed single banner goes straight to the in-house one, without passing through
        // HandleBannerFail.
        view->OnBannerAdLoadFailed = [self](const AdError& error) {
            AdmobAdsManager* me = self.get();
            if (!me) return;
            me->AdmobLog("Banner ad failed to load with error: " + error.message);
            Facade().ShowInHouseBanner();
        };
    }
    view->OnAdFullScreenContentOpened = [self, single, second] {
        AdmobAdsManager* me = self.get();
        if (!me) return;
        Facade().RestrictAppOpenOnClickedEvents();
        me->ResetBanner();
        if (single) {
            me->AdmobLog("Banner ad opening.");
            me->AdmobLog("<color=red> Admob Banner ad opening. </color>");
        } else if (second) {
            me->AdmobLog("Banner ad opening.");
        }
    };
    view->OnAdFullScreenContentClosed = [self, single, second] {
        AdmobAdsManager* me = self.get();
        if (!me) return;
        me->ResetBanner();
        if (single) {
            me->AdmobLog("Banner ad closed.");
            me->AdmobLog("<color=red> Admob Banner ad closed. </color>");
        } else if (second) {
            me->AdmobLog("Banner ad closed.");
        }
    };
    view->OnAdPaid = [self, unit, raw](const AdValue& value) {
        if (AdmobAdsManager* me = self.get()) me->HandleAdPaidEvent(unit, raw->GetResponseInfo(), value, "banner");
    };
    return view;
}

void AdmobAdsManager::CreateBannerOne() {
    bannerView1 = MakeBanner(AdIds::AdmobBannerId, false);
    bannerView1->LoadAd(AdRequest{});
}

void AdmobAdsManager::CreateBannerTwo() {
    bannerView2 = MakeBanner(AdIds::AdmobBanner2Id, false);
    bannerView2->LoadAd(AdRequest{});
}

void AdmobAdsManager::RequestTopCenterBanner() {
    Facade().HideBanner();
    bannerView1 = MakeBanner(AdIds::AdmobBannerId, true);
    bannerView1->LoadAd(AdRequest{});
}

// Puts loaded banners back where the current mode wants them. The flags and the pointers are both
// checked, so the native banner callbacks can call it even when no top banner exists.
void AdmobAdsManager::ResetBanner() {
    if (VelaAds::Banner == BannerType::DualBanner) {
        if (bannerView1 && banners_.first) bannerView1->SetPosition(AdPosition::TopLeft);
        if (bannerView2 && banners_.second) bannerView2->SetPosition(AdPosition::TopRight);
    } else if (VelaAds::Banner == BannerType::SingleBanner) {
        if (bannerView1 && banners_.first) bannerView1->SetPosition(AdPosition::Top);
    }
}

void AdmobAdsManager::DestroyBannerOne() {
    banners_.first = false;
    bannerView1.reset();
    if (TutorialDone()) Facade().HideWithFailed(AdIds::AdmobBannerId, false);
}

void AdmobAdsManager::DestroyBannerTwo() {
    banners_.second = false;
    bannerView2.reset();
    if (TutorialDone()) Facade().HideWithFailed(AdIds::AdmobBanner2Id, false);
}

void AdmobAdsManager::DestroyBothBanner() {
    DestroyBannerOne();
    DestroyBannerTwo();
}

// AppLovinAdsManager calls this when its own banner for the same side has loaded, to remove the
// AdMob one. An empty or unknown Id changes nothing.
void AdmobAdsManager::HideBanner(std::string_view Id) {
    if (Id.empty()) return;
    if (Id == AdIds::AdmobBannerId)
        DestroyBannerOne();
    else if (Id == AdIds::AdmobBanner2Id)
        DestroyBannerTwo();
}

// The view's size is already in pixels, hence the density of 1. The loaded flag is recorded
// whether or not the button is shown.
void AdmobAdsManager::ShowHideBannerBtn(const std::string& adUnitId, BannerView* view) {
    if (TutorialDone() && view)
        Facade().ShowBannerHideBtn(1, view->GetWidthInPixels(), view->GetHeightInPixels(), false, adUnitId,
                                   VelaAds::Banner == BannerType::DualBanner);
    IsBothBannerLoaded(adUnitId);
}

void AdmobAdsManager::IsBothBannerLoaded(const std::string& adUnitId) {
    banners_.Set(adUnitId, AdIds::AdmobBannerId, AdIds::AdmobBanner2Id, true);
}

// Not a pure query: it first records the failure of this unit, then tells whether neither banner
// is loaded.
bool AdmobAdsManager::IsBothBannerNotLoaded(const std::string& adUnitId) {
    banners_.Set(adUnitId, AdIds::AdmobBannerId, AdIds::AdmobBanner2Id, false);
    return banners_.None();
}

// Moves a failed banner to the next provider. In dual mode with the right banner loaded, a failed
// left one is replaced alone; if the right one has failed or is still loading, its flag is false
// too, so both views are destroyed and the whole banner fails over.
void AdmobAdsManager::HandleBannerFail(const std::string& adUnitId) {
    if (VelaAds::Banner == BannerType::SingleBanner) {
        ShowFailOverBanner();
    } else if (VelaAds::Banner == BannerType::DualBanner) {
        const bool first = adUnitId == AdIds::AdmobBannerId;
        if (IsBothBannerNotLoaded(adUnitId)) {
            DestroyBothBanner();
            ShowFailOverBanner();
        } else if (VelaAds::BannerAdProvider == Provider::Admob) {
            // AdMob is the first choice here, so AppLovin tries the same side. With another
            // provider set, the in-house halves below come next.
            if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) {
                if (first)
                    max->CreateBannerOne();
                else
                    max->CreateBannerTwo();
            }
        } else if (first) {
            Facade().ShowInHouseBannerOne(true);
        } else {
            Facade().ShowInHouseBannerTwo();
        }
    }
    if (TutorialDone()) Facade().HideWithFailed(adUnitId, true);
}

// The provider setting keeps the two networks from passing a banner back and forth. With Admob
// set, AdMob fails, AppLovin tries, and its own failure goes in-house because the setting is not
// Max; with Max set, the order is AppLovin, AdMob, in-house.
void AdmobAdsManager::ShowFailOverBanner() {
    if (VelaAds::BannerAdProvider == Provider::Admob) {
        if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) max->ShowBanner();
    } else if (InHouseAllowed()) {
        Facade().ShowInHouseBanner();
    }
}

// ----- Native banner -----

void AdmobAdsManager::ShowNativeBanner() {
    // A view kept by HideNativeBanner is shown again without a new request. If Show does not bring
    // it up, the code goes on to build a fresh view.
    if (NativebannerView && NativebannerView->loaded()) {
        NativebannerView->Show();
        if (NativebannerView->shown()) return;
    }
    Facade().HideNativeBanner();
    NativebannerView = std::make_unique<BannerView>(AdIds::AdmobNativeBannerId, NativeSize(), AdPosition::BottomLeft);
    BannerView* raw = NativebannerView.get();
    Ref<AdmobAdsManager> self(this);
    NativebannerView->OnBannerAdLoaded = [self, raw] {
        AdmobAdsManager* me = self.get();
        if (!me) return;
        me->AdmobLog("Native Banner ad loaded.");
        me->IsNativeBannerLoadedFlag = true;
        // A placement that closed meanwhile keeps it hidden; it stays loaded for the next show.
        if (!Facade().CanShowNativeAd()) raw->Hide();
    };
    NativebannerView->OnBannerAdLoadFailed = [self](const AdError& error) {
        AdmobAdsManager* me = self.get();
        if (!me) return;
        me->AdmobLog("Native Banner ad failed to load with error: " + error.message);
        me->IsNativeBannerLoadedFlag = false;
        me->FailOverNativeBanner();
    };
    NativebannerView->OnAdFullScreenContentOpened = [self] {
        AdmobAdsManager* me = self.get();
        if (!me) return;
        Facade().RestrictAppOpenOnClickedEvents();
        me->AdmobLog("Native Banner ad opening.");
        me->AdmobLog("<color=red> Admob Native Banner ad opening. </color>");
        me->ResetBanner();
    };
    NativebannerView->OnAdFullScreenContentClosed = [self] {
        AdmobAdsManager* me = self.get();
        if (!me) return;
        me->AdmobLog("Native Banner ad closed.");
        me->AdmobLog("<color=red> Admob Native Banner ad closed. </color>");
        me->ResetBanner();
    };
    NativebannerView->OnAdPaid = [self, raw](const AdValue& value) {
        if (AdmobAdsManager* me = self.get()) me->HandleAdPaidEvent(raw->adUnitId(), raw->GetResponseInfo(), value, "native");
    };
    NativebannerView->LoadAd(AdRequest{});
}

// Keeps the view and its loaded ad for the next ShowNativeBanner; DestroyNativeBanner drops both.
void AdmobAdsManager::HideNativeBanner() {
    if (NativebannerView) NativebannerView->Hide();
}

void AdmobAdsManager::DestroyNativeBanner() {
    if (!NativebannerView) return;
    IsNativeBannerLoadedFlag = false;
    NativebannerView.reset();
}

// Nothing takes over when the placement has closed in the meantime. Otherwise the same one-way
// order as for banners applies: AppLovin only if Admob is the set provider, else the in-house ad.
void AdmobAdsManager::FailOverNativeBanner() {
    IsNativeBannerLoadedFlag = false;
    if (!Facade().CanShowNativeAd()) return;
    if (VelaAds::NativeAdProvider == Provider::Admob) {
        if (AppLovinAdsManager* max = AppLovinAdsManager::Instance()) max->ShowNativeBanner();
    } else {
        Facade().ShowInHouseNativeAd();
    }
}

// ----- Paid impressions -----

std::string AdmobAdsManager::ImpressionRecord(const std::string& adUnitId, const ResponseInfo& responseInfo,
                                              const AdValue& adValue) {
    // ordered_json writes the keys in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json record;
    record["currency_code"] = adValue.CurrencyCode;
    record["ad_unit_id"] = adUnitId;
    record["response_id"] = responseInfo.responseId;
    record["precision_type"] = PrecisionName(adValue.Precision);
    record["mediation_adapter_class_name"] = responseInfo.mediationAdapterClassName;
    record["value_micros"] = adValue.Value;
    return record.dump();
}

void AdmobAdsManager::HandleAdPaidEvent(const std::string& adUnitId, const ResponseInfo& responseInfo, const AdValue& adValue,
                                        std::string_view kind) {
    // AdMob gives the value in millionths of the currency unit, so 2500 becomes 0.0025. The
    // currency is the one reported with the ad, not a fixed one.
    AnalyticsSeam::RecordRevenue("admob", kind, static_cast<double>(adValue.Value) / 1e6, adValue.CurrencyCode,
                                 PrecisionName(adValue.Precision));
    AnalyticsSeam::Current().AdMobImpression(ImpressionRecord(adUnitId, responseInfo, adValue));
}

} // namespace hideout
