#pragma once
#include <string_view>

#include "ads/networks/IAdsInterface.h"

namespace hideout {

// The loaded flags of a network's two banner units.
struct BannerPair {
    bool first = false, second = false;
    // Sets the flag of `unit` when it is one of the two; any other unit changes nothing.
    void Set(std::string_view unit, std::string_view firstUnit, std::string_view secondUnit, bool loaded) {
        if (unit == firstUnit)
            first = loaded;
        else if (unit == secondUnit)
            second = loaded;
    }
    bool None() const { return !first && !second; }
};

// What the advertisement facade asks of a network adapter besides interstitials: loads, rewarded
// videos (LevelPlay), banners and native banners (AdMob, AppLovin MAX). A network offers what it
// serves; every other call does nothing and every other flag reads false.
class AdNetworkAdapter : public Vela::Core::IAdsInterface {
public:
    // Loads what is not ready (the facade asks when it finds nothing to show).
    virtual void LoadAds() {}

    virtual bool IsRewardedLoaded() { return false; }
    virtual void ShowRewarded() {}

    virtual void ShowBanner() {}
    virtual void CreateBannerOne() {}
    virtual void CreateBannerTwo() {}
    virtual void DestroyBannerOne() {}
    virtual void DestroyBannerTwo() {}
    virtual void DestroyBothBanner() {
        DestroyBannerOne();
        DestroyBannerTwo();
    }
    // Hides the banner of this unit; any other unit does nothing.
    virtual void HideBanner(std::string_view /*adUnitId*/) {}
    virtual bool FirstBannerLoaded() const { return false; }
    virtual bool SecondBannerLoaded() const { return false; }

    virtual void ShowNativeBanner() {}
    // Hides the native banner's view; it stays loaded.
    virtual void HideNativeBanner() {}
    virtual void DestroyNativeBanner() {}
    virtual bool IsNativeBannerLoaded() const { return false; }

    // The adapter behind a handle of the network order, or null.
    static AdNetworkAdapter* Of(const Vela::Core::AdNetworkRef& ref) { return dynamic_cast<AdNetworkAdapter*>(ref.get()); }
};

} // namespace hideout
