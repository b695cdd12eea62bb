#pragma once
#include <string>

#include "platform/core/Seam.h"

namespace hideout {

// What the in-house promotion asks of the advertisement facade `AdsCalling`. The live default asks
// the facade; without one its answers are those of a facade with no network native banner: ads
// removed per VelaAds and the stored state, links only traced, natives through the registry.
// Tests register a stand-in.
class PromoFacade : public Seam<PromoFacade> {
public:
    virtual ~PromoFacade() = default;
    virtual bool Exists() const = 0;
    virtual bool NoAdsPurchased() const = 0;
    virtual bool CanShowNativeAd() const = 0;
    virtual void SetCanShowNativeAd(bool value) = 0;
    virtual void ShowInHouseNativeAd() = 0;
    virtual void HideNativeBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void OpenLink(const std::string& url) = 0;

    // The facade, or the answers above without one.
    static PromoFacade& Live();
};

} // namespace hideout
