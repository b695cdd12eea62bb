/*
 * Answers the promotion code's questions about advertisements through replaceable hooks. A hook
 * that is set takes over the whole call; otherwise most calls fall back on VelaAds, the stored
 * preferences, the in-house registry or the trace.
 */
#include "crosspromo/AdsCallingSeam.h"

#include "ads/VelaAds.h"
#include "crosspromo/IHAdsManager.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Trace.h"

namespace hideout {

bool AdsCallingSeam::Exists() { return exists ? exists() : true; }

bool AdsCallingSeam::NoAdsPurchased() {
    if (noAdsPurchased) return noAdsPurchased();
    // Either source is enough: the status held in memory or a non-zero stored value.
    return VelaAds::DisableAds == VelaAds::Status::Yes || PlayerPrefs::GetInt(VelaAds::Keys::AdsRemoved, 0) != 0;
}

bool AdsCallingSeam::CanShowNativeAd() { return canShowNativeAd ? canShowNativeAd() : nativeFlag_; }

void AdsCallingSeam::SetCanShowNativeAd(bool value) {
    if (setCanShowNativeAd) return setCanShowNativeAd(value);
    nativeFlag_ = value;
}

void AdsCallingSeam::ShowInHouseNativeAd() {
    if (showInHouseNativeAd) return showInHouseNativeAd();
    if (NoAdsPurchased() || VelaAds::AdsPercentage == VelaAds::Percentage::P55) return;
    // The status has to be exactly No. With the hooks unset nativeFlag_ starts false, so no native
    // shows until SetCanShowNativeAd(true).
    if (VelaAds::DisableInhouse != VelaAds::Status::No || !CanShowNativeAd()) return;
    if (IHAdsManager* m = IHAdsManager::Instance()) m->ShowInHouseAd(m->Native.get());
}

void AdsCallingSeam::HideNativeBanner() {
    if (hideNativeBanner) return hideNativeBanner();
    if (IHAdsManager* m = IHAdsManager::Instance()) m->HideNativeBanner();
}

void AdsCallingSeam::ShowBanner() {
    // There is no default here: with the hook unset the call does nothing.
    if (showBanner) showBanner();
}

void AdsCallingSeam::OpenLink(const std::string& url) {
    if (openLink) return openLink(url);
    Trace::Emit("link_opened", {{"url", url}});
}

void AdsCallingSeam::Reset() {
    exists = {};
    noAdsPurchased = {};
    canShowNativeAd = {};
    setCanShowNativeAd = {};
    showInHouseNativeAd = {};
    hideNativeBanner = {};
    showBanner = {};
    openLink = {};
    nativeFlag_ = false;
}

} // namespace hideout
