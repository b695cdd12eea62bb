#include "crosspromo/IHAdsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace hideout {

void IHAdsManager::GetAllCrossPromoInToList() {
    for (const auto* slot : {&AppOpen, &Native, &LoadingNative, &InHouseBannerOne, &InHouseBannerTwo, &InHouseAd, &Icon})
        if (*slot) promoControllers.push_back(*slot);
}

void IHAdsManager::DestroyCrossPromo() {
    for (auto& slot : promoControllers)
        if (slot) {
            // Gone from the screen and from every task at once; the object itself at the end of the frame.
            GameObject* go = slot->gameObject();
            go->SetActive(false);
            Object::Destroy(go);
        }
    promoControllers.clear();
}

void IHAdsManager::ShowInHouseAd(CrossPromoController* crossPromo) {
    if (crossPromo) crossPromo->ShowAd();
}

void IHAdsManager::HideInHouseAd(CrossPromoController* crossPromo) {
    if (crossPromo) crossPromo->HideInhouseAd();
}

void IHAdsManager::HideBannerOne() { HideInHouseAd(InHouseBannerOne.get()); }
void IHAdsManager::HideBannerTwo() { HideInHouseAd(InHouseBannerTwo.get()); }
void IHAdsManager::HideNativeBanner() { HideInHouseAd(Native.get()); }

void IHAdsManager::ManageLoadingNative(bool isActive) {
    if (!LoadingNative) return;
    if (isActive)
        LoadingNative->ShowAd();
    else
        LoadingNative->HideInhouseAd();
}

} // namespace hideout
