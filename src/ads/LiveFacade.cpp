/*
 * Forwards the seam's calls to the objects that do the work: the facade, the in-house promotion,
 * the ad timer and the banner-hide handler. Targets are looked up again on each call and no
 * pointer is kept, so one that was replaced or is absent needs no handling by the caller. Hiding
 * in-house banners has two routes: HideInhouseBanner() goes through the facade, while the calls
 * for a single placement go straight to InHouseAds.
 */
#include "ads/LiveFacade.h"

#include "ads/AdsCalling.h"
#include "ads/InHouseAds.h"
#include "ads/banners/HideBannerHandler.h"
#include "ads/pacing/TimerAdManager.h"

namespace hideout {

// Runs the call at once and only when the facade exists, so the lambdas can take a reference and
// capture their arguments by value without checking anything.
template <class F>
void LiveFacade::With(F&& call) {
    if (AdsCalling* f = AdsCalling::Instance()) call(*f);
}

void LiveFacade::HideBanner() {
    With([](AdsCalling& f) { f.HideBanner(); });
}
void LiveFacade::ShowInHouseBanner() {
    With([](AdsCalling& f) { f.ShowInHouseBanner(); });
}
void LiveFacade::ShowInHouseBannerOne(bool isLeft) {
    With([isLeft](AdsCalling& f) { f.ShowInHouseBannerOne(isLeft); });
}
void LiveFacade::ShowInHouseBannerTwo() {
    With([](AdsCalling& f) { f.ShowInHouseBannerTwo(); });
}
void LiveFacade::HideInhouseBanner() {
    With([](AdsCalling& f) { f.HideInhouseBanner(); });
}
void LiveFacade::RestrictAppOpenOnClickedEvents() {
    With([](AdsCalling& f) { f.RestrictAppOpenOnClickedEvents(); });
}
bool LiveFacade::CanShowNativeAd() const {
    const AdsCalling* f = AdsCalling::Instance();
    // A missing facade counts as not allowed.
    return f && f->CanShowNativeAd;
}
void LiveFacade::HideNativeBanner() {
    With([](AdsCalling& f) { f.HideNativeBanner(); });
}
void LiveFacade::ShowInHouseNativeAd() {
    With([](AdsCalling& f) { f.ShowInHouseNativeAd(); });
}
void LiveFacade::SetCanShowAppOpen(bool status) {
    With([status](AdsCalling& f) { f.AppOpenState(status); });
}
void LiveFacade::ClaimReward() {
    With([](AdsCalling& f) { f.ClaimReward(); });
}
// These three work without a facade, since Current() hands back a reference.
void LiveFacade::HideInHouseBannerOne() { InHouseAds::Current().HideBannerOne(); }
void LiveFacade::HideInHouseBannerTwo() { InHouseAds::Current().HideBannerTwo(); }
void LiveFacade::HideInHouseNative() { InHouseAds::Current().HideNativeBanner(); }
void LiveFacade::SetAdPlaying(bool playing) {
    if (TimerAdManager* timer = TimerAdManager::Instance()) timer->IsAdPlaying = playing;
}
void LiveFacade::HideWithFailed(const std::string& adUnitId, bool destroyBanner) {
    // Picks the overload by ad unit id, which touches only the slots holding that id.
    if (HideBannerHandler* h = HideBannerHandler::Instance()) h->HideWithFailed(adUnitId, destroyBanner);
}
void LiveFacade::ShowBannerHideBtn(float density, float width, float height, bool isLevelPlay, const std::string& adUnitId,
                                   bool isDual) {
    if (HideBannerHandler* h = HideBannerHandler::Instance())
        h->ShowBannerHideBtn(density, width, height, isLevelPlay, adUnitId, isDual);
}

AdsCallingSeam& AdsCallingSeam::Live() {
    static LiveFacade live;
    return live;
}

Event<bool>& AdsCallingSeam::onGamePaused() { return AdsCalling::onGamePaused; }

} // namespace hideout
