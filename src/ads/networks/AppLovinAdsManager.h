#pragma once
#include <string>

#include "ads/networks/AdNetworkAdapter.h"
#include "base/VelaSingleton.h"
#include "platform/core/Task.h"
#include "platform/services/MaxSdk.h"

namespace hideout {

// Connects the advertising layer to AppLovin MAX: starts the SDK (with enough memory and while
// AppLovin is allowed), keeps an interstitial loaded, shows one banner at the top centre or two at
// the top corners and an MREC as the native banner, hands failed banners and MRECs to AdMob or
// the in-house promotion, and reports paid impressions.
class AppLovinAdsManager : public VelaSingleton<AppLovinAdsManager>, public AdNetworkAdapter {
public:
    bool ShowDebug = false;
    TaskHandle LoadingTask;
    bool isInitialized = false;
    int InitializationCount = 0;

    // IAdsInterface.
    bool IsInterstitialLoaded() override;
    void ShowInterstitial() override;
    void Initialize() override;
    std::string_view ClassName() const override { return "AppLovinAdsManager"; }

    void OnSdkInitialized(const MaxSdkBase::SdkConfiguration& config);
    void InitializeInterstitialAds();
    void InitializeBanner();
    void InitializeMREC();
    static bool isApplovinDisabled();
    void LoadInterstitial();
    void LoadAds() override;

    void ShowBanner() override;
    void CreateBannerOne() override;
    void CreateBannerTwo() override;
    void CreateDualBanner();
    void CreateTopCenterBanner();
    void DestroyBothBanner() override;
    void HideBanner(std::string_view Id) override;
    void IsBothBannerLoaded(const std::string& adUnitId);
    bool IsBothBannerNotLoaded(const std::string& adUnitId);
    void HandleBannerFail(const std::string& adUnitId);
    void FailOverBannerBanner();
    void FailOverForSingleBanner(const std::string& adUnitId);
    bool FirstBannerLoaded() const override { return banners_.first; }
    bool SecondBannerLoaded() const override { return banners_.second; }

    void ShowNativeBanner() override;
    void HideNativeBanner() override;
    void DestroyNativeBanner() override;
    void FailOverNativeBanner();
    bool IsNativeBannerLoaded() const override { return nativeBannerLoaded_; }

    void OnAdRevenuePaidEvent(const std::string& adUnitId, const MaxSdkBase::AdInfo& adInfo);
    void OpenDebugger() { MaxSdk::ShowMediationDebugger(); }
    void ClearMemory() {}
    void Logger(const std::string& str);

    // How often the reload task may restart an SDK start that never finished.
    static constexpr int kMaxRestarts = 3;

protected:
    void OnDestroy() override;

private:
    Task<void> LoadingAds();
    void OnBannerLoaded(const std::string& adUnitId);
    void OnMrecLoaded();
    bool Allowed() const;
    bool initNoticeRegistered_ = false, handlersRegistered_ = false, revenueSubscribed_ = false;
    BannerPair banners_;
    bool nativeBannerLoaded_ = false;
};

} // namespace hideout
