/*
 * Answers the promotion code's questions about advertising by passing them to AdsCalling when an
 * instance exists. Without one it falls back on VelaAds, the stored preferences, the IHAdsManager
 * registry and a native flag of its own. The instance is looked up on each call, so the facade may
 * appear or go away between calls.
 */
#include "crosspromo/PromoFacade.h"

#include "ads/AdsCalling.h"
#include "ads/config/VelaAds.h"
#include "crosspromo/IHAdsManager.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/StaticReset.h"
#include "platform/core/Trace.h"

namespace hideout {
namespace {

class LivePromoFacade final : public PromoFacade {
public:
    // True even without an AdsCalling instance, since the fallbacks below then stand in for it.
    bool Exists() const override { return true; }

    bool NoAdsPurchased() const override {
        if (const AdsCalling* f = AdsCalling::Instance()) return f->NoAdsPurchased();
        // Either source is enough: the configured status, or a stored value other than 0.
        return VelaAds::DisableAds == VelaAds::Status::Yes || PlayerPrefs::GetInt(VelaAds::Keys::AdsRemoved, 0) != 0;
    }

    bool CanShowNativeAd() const override {
        if (const AdsCalling* f = AdsCalling::Instance()) return f->CanShowNativeAd;
        return nativeFlag_;
    }

    void SetCanShowNativeAd(bool value) override {
        if (AdsCalling* f = AdsCalling::Instance()) {
            f->CanShowNativeAd = value;
            return;
        }
        // Reached only without a facade; otherwise the value lives in the facade alone.
        nativeFlag_ = value;
    }

    void ShowInHouseNativeAd() override {
        if (AdsCalling* f = AdsCalling::Instance()) return f->ShowInHouseNativeAd();
        if (NoAdsPurchased() || VelaAds::AdsPercentage == VelaAds::Percentage::P55) return;
        // The native flag starts as false, so nothing shows here until SetCanShowNativeAd(true)
        // has been called.
        if (VelaAds::DisableInhouse != VelaAds::Status::No || !CanShowNativeAd()) return;
        if (IHAdsManager* m = IHAdsManager::Instance()) m->ShowInHouseAd(m->Native.get());
    }

    void HideNativeBanner() override {
        if (AdsCalling* f = AdsCalling::Instance()) return f->HideNativeBanner();
        if (IHAdsManager* m = IHAdsManager::Instance()) m->HideNativeBanner();
    }

    void ShowBanner() override {
        if (AdsCalling* f = AdsCalling::Instance()) f->ShowBanner("CrossPromoController::ShowBanner");
    }

    void OpenLink(const std::string& url) override {
        if (AdsCalling* f = AdsCalling::Instance()) {
            f->OpenLink(url);
            return;
        }
        Trace::Emit("link_opened", {{"url", url}});
    }

    void ClearNativeFlag() { nativeFlag_ = false; }

private:
    // The facade's CanShowNativeAd while there is no facade.
    bool nativeFlag_ = false;
};

LivePromoFacade& TheLive() {
    static LivePromoFacade live;
    return live;
}

// The live object is a static that outlives a reset, so its flag has to be cleared explicitly.
const bool registered = StaticReset::Register([] { TheLive().ClearNativeFlag(); });

} // namespace

PromoFacade& PromoFacade::Live() { return TheLive(); }

} // namespace hideout
