#pragma once
#include <functional>
#include <string>

namespace hideout {

// What the in-house promotion asks of the advertisement facade `AdsCalling`. Until the facade is
// joined here (each hook set to its operation), the defaults answer as a facade that is present
// with no network native banner: ads removed per VelaAds and the stored state, links traced and
// opened through the store-link rules, natives through the registry.
struct AdsCallingSeam {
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
