/*
 * Connects the in-house placements asked for by the advertising facade to the promotion slots that
 * draw them. Init clears old downloads and registers the nested Placements object, whose calls go
 * through SlotOf to find a controller and then to its show and hide methods. Operations on the
 * whole set, HideAll and DestroyCrossPromo, walk `promoControllers` instead, which EnsureListed
 * fills once. An unassigned slot is tolerated throughout: showing reports false and hiding does
 * nothing.
 */
#include "crosspromo/IHAdsManager.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "crosspromo/IHVideoAdsManager.h"
#include "platform/core/DataFolder.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

// Appends without clearing, so a second call would list every slot twice; EnsureListed guards
// against that with its flag.
void IHAdsManager::GetAllCrossPromoInToList() {
    for (const auto* slot : {&AppOpen, &Native, &LoadingNative, &InHouseBannerOne, &InHouseBannerTwo, &InHouseAd, &Icon})
        if (*slot) promoControllers.push_back(*slot);
}

// Empties the list but leaves `listed_` set, so a later EnsureListed does not fill it again.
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

void IHAdsManager::SweepDownloads() {
    // Paths are gathered first and deleted after the walk, since whether a directory iterator
    // notices removals made during its walk is unspecified.
    std::vector<std::filesystem::path> stale;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(DataFolder::Path(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type;
        // The link test comes first because is_regular_file follows links: a link whose target is
        // gone would otherwise be passed over. Directories are skipped even when their names
        // match.
        if (!it->is_symlink(type) && !it->is_regular_file(type)) continue;
        if (CrossPromoController::IsPictureFile(it->path()) || IHVideoAdsManager::IsVideoFile(it->path())) stale.push_back(it->path());
    }
    for (const auto& file : stale) FileUtil::RemoveFile(file);
    if (!stale.empty()) Log::Info("CrossPromo: removed " + std::to_string(stale.size()) + " downloads of an earlier run");
}

void IHAdsManager::Init() {
    SweepDownloads();
    InHouseAds::Use(this, &placements_);
}

// Null means either a slot that was not assigned or a placement without a case. Icon has no case,
// so a placement cannot reach it, though HideAll does through the list.
CrossPromoController* IHAdsManager::SlotOf(InHousePlacement placement) const {
    switch (placement) {
        case InHousePlacement::InHouseAd:
            return InHouseAd.get();
        case InHousePlacement::AppOpen:
            return AppOpen.get();
        case InHousePlacement::Native:
            return Native.get();
        case InHousePlacement::InHouseBannerOne:
            return InHouseBannerOne.get();
        case InHousePlacement::InHouseBannerTwo:
            return InHouseBannerTwo.get();
        case InHousePlacement::LoadingNative:
            return LoadingNative.get();
    }
    return nullptr;
}

bool IHAdsManager::Placements::ShowInHouseAd(InHousePlacement placement) {
    CrossPromoController* slot = owner_.SlotOf(placement);
    if (!slot) return false;
    owner_.ShowInHouseAd(slot);
    // A slot with neither a catalogue nor a video shows nothing: the facade must not count it as shown.
    return CanShow(placement);
}

// Either source is enough: a slot with an empty catalogue still counts when its controller can
// show a video.
bool IHAdsManager::Placements::CanShow(InHousePlacement placement) const {
    const CrossPromoController* slot = owner_.SlotOf(placement);
    return slot && (!slot->Apps.empty() || slot->CanShowVideoAd());
}

void IHAdsManager::Placements::HideInHouseAd(InHousePlacement placement) { owner_.HideInHouseAd(owner_.SlotOf(placement)); }

bool IHAdsManager::Placements::IsShowing(InHousePlacement placement) const {
    const CrossPromoController* slot = owner_.SlotOf(placement);
    return slot && slot->IsShowing;
}

size_t IHAdsManager::Placements::AppCount(InHousePlacement placement) const {
    const CrossPromoController* slot = owner_.SlotOf(placement);
    return slot ? slot->Apps.size() : 0;
}

void IHAdsManager::Placements::PlaceBannerOne(Vector2 anchor) {
    // The banner is the slot's window; its picture (with the video over it) is laid out inside it,
    // beside the title, and moving that would put it on the title.
    CrossPromoController* slot = owner_.InHouseBannerOne.get();
    GameObject* banner = slot ? slot->PromoWindow.get() : nullptr;
    if (!banner) return;
    if (RectTransform* r = RectTransform::Of(banner)) {
        // The current size is read and handed back to Place, so the banner moves to the new anchor
        // without being resized.
        const Vector2 size = r->sizeDelta;
        r->Place(anchor, Vector2::zero(), size);
    }
}

void IHAdsManager::Placements::HideAll() {
    // A hide may arrive before Start has run; without this the list would still be empty and
    // nothing would be hidden.
    owner_.EnsureListed();
    for (const auto& slot : owner_.promoControllers) owner_.HideInHouseAd(slot.get());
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
