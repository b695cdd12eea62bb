#pragma once
#include <functional>
#include <string>

namespace hideout {

// What the in-house promotion asks of the advertisement facade `AdsCalling`. A hook set (tests)
// answers first; otherwise the facade does, and without one the answers are those of a facade with
// no network native banner: ads removed per VelaAds and the stored state, links only traced,
// natives through the registry.
struct PromoFacade {
    inline static std::function<bool()> exists;
    inline static std::function<bool()> noAdsPurchased;
    inline static std::function<bool()> canShowNativeAd;
    inline static std::function<void(bool)> setCanShowNativeAd;
    inline static std::function<void()> showInHouseNativeAd;
    inline static std::function<void()> hideNativeBanner;
    inline static std::function<void()> showBanner;
    inline static std::function<void(const std::string&)> openLink;

    static bool Exists();
    static bool NoAdsPurchased();
    static bool CanShowNativeAd();
    static void SetCanShowNativeAd(bool value);
    static void ShowInHouseNativeAd();
    static void HideNativeBanner();
    static void ShowBanner();
    static void OpenLink(const std::string& url);
    // Every hook unset and the native flag cleared (tests).
    static void Reset();

private:
    inline static bool nativeFlag_ = false;
};

} // namespace hideout
