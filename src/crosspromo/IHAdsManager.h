#pragma once
#include <vector>

#include "ads/InHouseAds.h"
#include "base/VelaSingleton.h"
#include "crosspromo/CrossPromoController.h"

namespace hideout {

// The registry of the persistent advertising scene's in-house slots and their show and hide
// operations (the facade's in-house fallback calls these).
class IHAdsManager : public VelaSingleton<IHAdsManager> {
public:
    Ref<CrossPromoController> AppOpen, Native, LoadingNative, InHouseBannerOne, InHouseBannerTwo, InHouseAd, Icon;
    std::vector<Ref<CrossPromoController>> promoControllers;

    void GetAllCrossPromoInToList();
    void DestroyCrossPromo();
    // Deletes the pictures and videos an earlier run downloaded: a run deletes its own when it
    // quits, but one that was killed never does. The catalogue caches stay. Done when the registry
    // is made, before any slot of this run downloads.
    static void SweepDownloads();

    void ShowInHouseAd(CrossPromoController* crossPromo);
    void HideInHouseAd(CrossPromoController* crossPromo);
    void HideBannerOne();
    void HideBannerTwo();
    void HideNativeBanner();
    void ManageLoadingNative(bool isActive);

protected:
    void Init() override; // the facade's in-house placements are this registry's slots
    void Start() override { EnsureListed(); }

public:
    // Lists the slots once (at first run, or earlier when the catalogue start comes first).
    void EnsureListed() {
        if (listed_) return;
        listed_ = true;
        GetAllCrossPromoInToList();
    }

private:
    // The facade's view of the slots.
    class Placements final : public InHouseAds {
    public:
        explicit Placements(IHAdsManager& owner) : owner_(owner) {}
        bool ShowInHouseAd(InHousePlacement placement) override;
        void HideInHouseAd(InHousePlacement placement) override;
        bool Exists(InHousePlacement placement) const override { return owner_.SlotOf(placement) != nullptr; }
        bool IsShowing(InHousePlacement placement) const override;
        bool CanShow(InHousePlacement placement) const override;
        size_t AppCount(InHousePlacement placement) const override;
        void PlaceBannerOne(Vector2 anchor) override;
        void HideAll() override;

    private:
        IHAdsManager& owner_;
    };
    CrossPromoController* SlotOf(InHousePlacement placement) const;

    bool listed_ = false;
    Placements placements_{*this};
};

} // namespace hideout
