#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/networks/AdNetworkAdapter.h"
#include "base/VelaSingleton.h"
#include "platform/core/Task.h"
#include "platform/services/MobileAds.h"

namespace hideout {

// Connects the advertising layer to AdMob: gathers consent, starts the SDK, keeps one
// interstitial loaded, shows one banner at the top centre or two at the top corners and the
// native banner (a medium rectangle at the bottom left), hands failed banners and natives to
// AppLovin MAX or the in-house promotion, and reports paid impressions.
class AdmobAdsManager : public VelaSingleton<AdmobAdsManager>, public AdNetworkAdapter {
public:
    using BannerView = GoogleMobileAds::BannerView;

    bool ShowDebug = false;
    TaskHandle LoadingTask;
    // Absent: SDK not started; false: start requested; true: started.
    static std::optional<bool> _isInitialized;
    std::unique_ptr<BannerView> bannerView1, bannerView2, NativebannerView;
    bool IsNativeBannerLoadedFlag = false;
    std::shared_ptr<GoogleMobileAds::InterstitialAd> interstitial;

    // IAdsInterface.
    bool IsInterstitialLoaded() override;
    void ShowInterstitial() override;
    void Initialize() override;
    std::string_view ClassName() const override { return "AdmobAdsManager"; }

    void InitializeGoogleMobileAds();
    void InitializeGoogleMobileAdsConsent();
    void GatherConsent(std::function<void(const std::string* error)> onComplete);
    void ResetConsentInformation();
    void LoadInterstitial();
    void LoadAds() override;

    void ShowBanner() override;
    void CreateBannerOne() override;
    void CreateBannerTwo() override;
    void RequestTopCenterBanner();
    void ResetBanner();
    void DestroyBannerOne() override;
    void DestroyBannerTwo() override;
    void DestroyBothBanner() override;
    void HideBanner(std::string_view Id) override;
    void ShowHideBannerBtn(const std::string& adUnitId, BannerView* view);
    void IsBothBannerLoaded(const std::string& adUnitId);
    bool IsBothBannerNotLoaded(const std::string& adUnitId);
    void HandleBannerFail(const std::string& adUnitId);
    void ShowFailOverBanner();
    bool FirstBannerLoaded() const override { return banners_.first; }
    bool SecondBannerLoaded() const override { return banners_.second; }

    void ShowNativeBanner() override;
    void HideNativeBanner() override;
    void DestroyNativeBanner() override;
    void FailOverNativeBanner();
    bool IsNativeBannerLoaded() const override { return IsNativeBannerLoadedFlag; }

    void HandleAdPaidEvent(const std::string& adUnitId, const GoogleMobileAds::ResponseInfo& responseInfo,
                           const GoogleMobileAds::AdValue& adValue, std::string_view kind);
    void ClearMemory() {}
    void AdmobLog(const std::string& str);

    // The record handed to Tenjin for one paid impression.
    static std::string ImpressionRecord(const std::string& adUnitId, const GoogleMobileAds::ResponseInfo& responseInfo,
                                        const GoogleMobileAds::AdValue& adValue);

    static constexpr double kReloadDelay = 1.0;

    // The SDK has started (loads before that are turned down).
    bool Started() const { return _isInitialized.value_or(false); }

protected:
    void OnDestroy() override;

private:
    Task<void> LoadingAds();
    std::unique_ptr<BannerView> MakeBanner(const std::string& unit, bool single);
    BannerPair banners_;
};

} // namespace hideout
