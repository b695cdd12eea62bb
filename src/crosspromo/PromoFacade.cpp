#include "crosspromo/PromoFacade.h"

#include "ads/AdsCalling.h"
#include "ads/config/VelaAds.h"
#include "crosspromo/IHAdsManager.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Trace.h"

namespace hideout {

bool PromoFacade::Exists() { return exists ? exists() : true; }

bool PromoFacade::NoAdsPurchased() {
    if (noAdsPurchased) return noAdsPurchased();
    if (const AdsCalling* f = AdsCalling::Instance()) return f->NoAdsPurchased();
    return VelaAds::DisableAds == VelaAds::Status::Yes || PlayerPrefs::GetInt(VelaAds::Keys::AdsRemoved, 0) != 0;
}

bool PromoFacade::CanShowNativeAd() {
    if (canShowNativeAd) return canShowNativeAd();
    if (const AdsCalling* f = AdsCalling::Instance()) return f->CanShowNativeAd;
    return nativeFlag_;
}

void PromoFacade::SetCanShowNativeAd(bool value) {
    if (setCanShowNativeAd) return setCanShowNativeAd(value);
    if (AdsCalling* f = AdsCalling::Instance()) {
        f->CanShowNativeAd = value;
        return;
    }
    nativeFlag_ = value;
}

void PromoFacade::ShowInHouseNativeAd() {
    if (showInHouseNativeAd) return showInHouseNativeAd();
    if (AdsCalling* f = AdsCalling::Instance()) return f->ShowInHouseNativeAd();
    if (NoAdsPurchased() || VelaAds::AdsPercentage == VelaAds::Percentage::P55) return;
    if (VelaAds::DisableInhouse != VelaAds::Status::No || !CanShowNativeAd()) return;
    if (IHAdsManager* m = IHAdsManager::Instance()) m->ShowInHouseAd(m->Native.get());
}

void PromoFacade::HideNativeBanner() {
    if (hideNativeBanner) return hideNativeBanner();
    if (AdsCalling* f = AdsCalling::Instance()) return f->HideNativeBanner();
    if (IHAdsManager* m = IHAdsManager::Instance()) m->HideNativeBanner();
}

void PromoFacade::ShowBanner() {
    if (showBanner) return showBanner();
    if (AdsCalling* f = AdsCalling::Instance()) f->ShowBanner("CrossPromoController::ShowBanner");
}

void PromoFacade::OpenLink(const std::string& url) {
    if (openLink) return openLink(url);
    if (AdsCalling* f = AdsCalling::Instance()) {
        f->OpenLink(url);
        return;
    }
    Trace::Emit("link_opened", {{"url", url}});
}

void PromoFacade::Reset() {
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
