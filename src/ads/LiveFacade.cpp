#include "ads/AdsCallingSeam.h"

#include "ads/AdsCalling.h"
#include "ads/InHouseAds.h"
#include "ads/banners/HideBannerHandler.h"
#include "ads/pacing/TimerAdManager.h"
#include "platform/core/Ref.h"

namespace hideout {
namespace {

// The game's own layer: the facade, the timer, the in-house promotion and the banner-hide flow,
// each skipped when absent.
class LiveFacade final : public AdsCallingSeam {
public:
    void HideBanner() override {
        With([](AdsCalling& f) { f.HideBanner(); });
    }
    void ShowInHouseBanner() override {
        With([](AdsCalling& f) { f.ShowInHouseBanner(); });
    }
    void ShowInHouseBannerOne(bool isLeft) override {
        With([isLeft](AdsCalling& f) { f.ShowInHouseBannerOne(isLeft); });
    }
    void ShowInHouseBannerTwo() override {
        With([](AdsCalling& f) { f.ShowInHouseBannerTwo(); });
    }
    void HideInhouseBanner() override {
        With([](AdsCalling& f) { f.HideInhouseBanner(); });
    }
    void RestrictAppOpenOnClickedEvents() override {
        With([](AdsCalling& f) { f.RestrictAppOpenOnClickedEvents(); });
    }
    bool CanShowNativeAd() const override {
        const AdsCalling* f = AdsCalling::Instance();
        return f && f->CanShowNativeAd;
    }
    void HideNativeBanner() override {
        With([](AdsCalling& f) { f.HideNativeBanner(); });
    }
    void ShowInHouseNativeAd() override {
        With([](AdsCalling& f) { f.ShowInHouseNativeAd(); });
    }
    void SetCanShowAppOpen(bool status) override {
        With([status](AdsCalling& f) { f.AppOpenState(status); });
    }
    void ClaimReward() override {
        With([](AdsCalling& f) { f.ClaimReward(); });
    }
    void HideInHouseBannerOne() override { InHouseAds::Current().HideBannerOne(); }
    void HideInHouseBannerTwo() override { InHouseAds::Current().HideBannerTwo(); }
    void HideInHouseNative() override { InHouseAds::Current().HideNativeBanner(); }
    void SetAdPlaying(bool playing) override {
        if (TimerAdManager* timer = TimerAdManager::Instance()) timer->IsAdPlaying = playing;
    }
    void HideWithFailed(const std::string& adUnitId, bool destroyBanner) override {
        if (HideBannerHandler* h = HideBannerHandler::Instance()) h->HideWithFailed(adUnitId, destroyBanner);
    }
    void ShowBannerHideBtn(float density, float width, float height, bool isLevelPlay, const std::string& adUnitId,
                           bool isDual) override {
        if (HideBannerHandler* h = HideBannerHandler::Instance())
            h->ShowBannerHideBtn(density, width, height, isLevelPlay, adUnitId, isDual);
    }

private:
    template <class F>
    static void With(F&& call) {
        if (AdsCalling* f = AdsCalling::Instance()) call(*f);
    }
};

struct Registration {
    Ref<Component> owner;
    AdsCallingSeam* facade = nullptr;
};
Registration& Registered() {
    static Registration registration;
    return registration;
}

} // namespace

Event<bool>& AdsCallingSeam::onGamePaused() { return AdsCalling::onGamePaused; }

AdsCallingSeam& AdsCallingSeam::Current() {
    static LiveFacade live;
    Registration& r = Registered();
    return r.owner && r.facade ? *r.facade : live;
}

void AdsCallingSeam::Use(Component* owner, AdsCallingSeam* facade) {
    Registered() = {Ref<Component>(owner), owner ? facade : nullptr};
}

} // namespace hideout
