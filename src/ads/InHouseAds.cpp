/*
 * Names the placements for the log and supplies the default promotion, which shows nothing and
 * reports placements as absent, so a caller that checks first takes its other branch.
 */
#include "ads/InHouseAds.h"

#include <string>

#include "platform/core/Log.h"

namespace hideout {
namespace {

class NoInHouseAds final : public InHouseAds {
public:
    bool ShowInHouseAd(InHousePlacement placement) override {
        Log::Info(std::string("[Vela Ads] no in-house promotion to show ") + std::string(InHousePlacementName(placement)));
        return false;
    }
    void HideInHouseAd(InHousePlacement) override {}
    bool Exists(InHousePlacement) const override { return false; }
    bool IsShowing(InHousePlacement) const override { return false; }
    size_t AppCount(InHousePlacement) const override { return 0; }
    void PlaceBannerOne(Vector2) override {}
    void HideAll() override {}
};

} // namespace

std::string_view InHousePlacementName(InHousePlacement placement) {
    switch (placement) {
        case InHousePlacement::InHouseAd:
            return "InHouseAd";
        case InHousePlacement::AppOpen:
            return "AppOpen";
        case InHousePlacement::Native:
            return "Native";
        case InHousePlacement::InHouseBannerOne:
            return "InHouseBannerOne";
        case InHousePlacement::InHouseBannerTwo:
            return "InHouseBannerTwo";
        case InHousePlacement::LoadingNative:
            return "LoadingNative";
    }
    // Reached only by a value outside the enumeration, such as one made by a cast. Leaving out a
    // default case lets the compiler warn when a new placement is not handled.
    return "InHouseAd";
}

InHouseAds& InHouseAds::Live() {
    // The class holds no data, so one instance, built on first use, can serve every caller.
    static NoInHouseAds none;
    return none;
}

} // namespace hideout
