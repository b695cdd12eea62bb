#pragma once
#include <vector>

#include "ads/VelaSingleton.h"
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

    void ShowInHouseAd(CrossPromoController* crossPromo);
    void HideInHouseAd(CrossPromoController* crossPromo);
    void HideBannerOne();
    void HideBannerTwo();
    void HideNativeBanner();
    void ManageLoadingNative(bool isActive);

protected:
    void Start() override { EnsureListed(); }

public:
    // Lists the slots once (at first run, or earlier when the catalogue start comes first).
    void EnsureListed() {
        if (listed_) return;
        listed_ = true;
        GetAllCrossPromoInToList();
    }

private:
    bool listed_ = false;
};

} // namespace hideout
