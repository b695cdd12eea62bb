#pragma once
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/core/Seam.h"

namespace hideout {

// What the network adapters ask of the rest of the advertising layer: the advertisement facade
// (AdsCalling), the interstitial timer (TimerAdManager), the in-house promotion (IHAdsManager)
// and the banner-hide flow (HideBannerHandler). By default it reaches the game's own components,
// skipping those that are absent (CanShowNativeAd then reads false); tests register a recorder.
class AdsCallingSeam : public Seam<AdsCallingSeam> {
public:
    virtual ~AdsCallingSeam() = default;

    // AdsCalling.
    virtual void HideBanner() {}
    virtual void ShowInHouseBanner() {}
    virtual void ShowInHouseBannerOne(bool /*isLeft*/) {}
    virtual void ShowInHouseBannerTwo() {}
    virtual void HideInhouseBanner() {}
    virtual void RestrictAppOpenOnClickedEvents() {}
    virtual bool CanShowNativeAd() const { return false; }
    virtual void HideNativeBanner() {}
    virtual void ShowInHouseNativeAd() {}
    virtual void SetCanShowAppOpen(bool /*status*/) {}
    virtual void ClaimReward() {}
    // IHAdsManager, through the facade's in-house promotion.
    virtual void HideInHouseBannerOne() {}
    virtual void HideInHouseBannerTwo() {}
    virtual void HideInHouseNative() {}
    // TimerAdManager.IsAdPlaying.
    virtual void SetAdPlaying(bool /*playing*/) {}
    // HideBannerHandler.
    virtual void HideWithFailed(const std::string& /*adUnitId*/, bool /*destroyBanner*/) {}
    virtual void ShowBannerHideBtn(float /*density*/, float /*width*/, float /*height*/, bool /*isLevelPlay*/,
                                   const std::string& /*adUnitId*/, bool /*isDual*/) {}

    // The facade's onGamePaused: raised with the paused flag when the application pauses or resumes.
    static Event<bool>& onGamePaused();

    // The game's own layer (LiveFacade, beside the facade).
    static AdsCallingSeam& Live();
};

} // namespace hideout
