#pragma once
#include <string>

#include "ads/networks/AdsCallingSeam.h"

namespace hideout {

// The game's own layer behind the network adapters: the facade, the timer, the in-house promotion
// and the banner-hide flow, each skipped when absent.
class LiveFacade final : public AdsCallingSeam {
public:
    void HideBanner() override;
    void ShowInHouseBanner() override;
    void ShowInHouseBannerOne(bool isLeft) override;
    void ShowInHouseBannerTwo() override;
    void HideInhouseBanner() override;
    void RestrictAppOpenOnClickedEvents() override;
    bool CanShowNativeAd() const override;
    void HideNativeBanner() override;
    void ShowInHouseNativeAd() override;
    void SetCanShowAppOpen(bool status) override;
    void ClaimReward() override;
    void HideInHouseBannerOne() override;
    void HideInHouseBannerTwo() override;
    void HideInHouseNative() override;
    void SetAdPlaying(bool playing) override;
    void HideWithFailed(const std::string& adUnitId, bool destroyBanner) override;
    void ShowBannerHideBtn(float density, float width, float height, bool isLevelPlay, const std::string& adUnitId,
                           bool isDual) override;

private:
    template <class F>
    static void With(F&& call);
};

} // namespace hideout
