#pragma once
#include <cstddef>
#include <string_view>

#include "platform/core/Seam.h"
#include "platform/math/Vector2.h"

namespace hideout {

// The in-house promotion placements the advertisement facade shows and hides.
enum class InHousePlacement { InHouseAd, AppOpen, Native, InHouseBannerOne, InHouseBannerTwo, LoadingNative };
std::string_view InHousePlacementName(InHousePlacement placement);

// What the facade asks of the in-house promotion. An absent placement is skipped. Until the
// promotion display is in the game, the default answers that no placement exists and logs what it
// was asked.
class InHouseAds : public Seam<InHouseAds> {
public:
    virtual ~InHouseAds() = default;
    // True when the placement was shown.
    virtual bool ShowInHouseAd(InHousePlacement placement) = 0;
    virtual void HideInHouseAd(InHousePlacement placement) = 0;
    virtual bool Exists(InHousePlacement placement) const = 0;
    virtual bool IsShowing(InHousePlacement placement) const = 0;
    // The placement exists and has something to show (an app of its catalogue or a video).
    virtual bool CanShow(InHousePlacement placement) const = 0;
    // Entries in the placement's app list (0 for an absent placement).
    virtual size_t AppCount(InHousePlacement placement) const = 0;
    // Puts banner one at the top edge of the screen, anchored and pivoted at `anchor`, at (0, 0):
    // the banner as a whole, its picture or video staying in its place inside it.
    virtual void PlaceBannerOne(Vector2 anchor) = 0;
    // Hides every placement; level promotion windows are destroyed with their objects.
    virtual void HideAll() = 0;

    void HideBannerOne() { HideInHouseAd(InHousePlacement::InHouseBannerOne); }
    void HideBannerTwo() { HideInHouseAd(InHousePlacement::InHouseBannerTwo); }
    void HideNativeBanner() { HideInHouseAd(InHousePlacement::Native); }

    // The do-nothing default.
    static InHouseAds& Live();
};

} // namespace hideout
