#pragma once
#include "ads/networks/AdNetworkAdapter.h"
#include "base/VelaSingleton.h"
#include "platform/core/Task.h"
#include "platform/services/IronSource.h"

namespace hideout {

// Connects the advertising layer to LevelPlay: interstitials (one of the three networks of the
// order, first for app-open advertisements and the China rule) and every rewarded video. It
// serves no banners. Paid impressions go to analytics; the network's reward is claimed through
// the facade.
class LevelPlayAdsManager : public VelaSingleton<LevelPlayAdsManager>, public AdNetworkAdapter {
public:
    TaskHandle LoadingTask;

    // IAdsInterface.
    bool IsInterstitialLoaded() override { return IronSource::Agent().isInterstitialReady(); }
    void ShowInterstitial() override;
    void Initialize() override;
    std::string_view ClassName() const override { return "LevelPlayAdsManager"; }

    void InitializeAdEvents();
    void Validate_IronSource() { IronSource::Agent().validateIntegration(); }
    bool IsRewardedLoaded() override { return IronSource::Agent().isRewardedVideoAvailable(); }
    void ShowRewarded() override;
    void LoadAds() override;
    void OnAplicationPaused(bool isPaused);
    void ClearMemory() {}

    // Reloads the "unavailable" notice may start: at most one per this many seconds.
    static constexpr double kUnavailableReloadGap = 30.0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    Task<void> LoadingAds();
    void OnUnavailable();
    bool eventsRegistered_ = false;
    double lastUnavailableReload_ = -1e9;
};

} // namespace hideout
