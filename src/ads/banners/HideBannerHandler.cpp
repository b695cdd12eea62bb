/*
 * Places hide buttons over banners, removes a banner when its button is tapped and brings banners
 * back after a wait. An adapter's report fills a slot with the ad unit id and size; a tap sets
 * refNo, and ResetBanner() removes the banner by the id stored there and starts a delayed return.
 * The facade's isBannerHiddenFromAd is raised at the tap and cleared by that return. The tutorial
 * ends through the same path with its own wait. count is the slot last reported, refNo the slot
 * last tapped.
 */
#include "ads/banners/HideBannerHandler.h"

#include <cstdio>

#include "ads/AdsCalling.h"
#include "ads/AdsManager.h"
#include "ads/InHouseAds.h"
#include "ads/banners/HideBanner.h"
#include "ads/banners/HideBannerBtnController.h"
#include "ads/config/AdIds.h"
#include "ads/config/VelaAds.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Screen.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

using Vela::Core::AdsPercentage;
using Vela::Core::BannerType;
using Vela::Core::Status;
using Keys = VelaAds::Keys;

namespace {

bool TutorialDone() { return PlayerPrefs::GetInt(Keys::BannerTutorial, 0) != 0; }

// The float as the log shows it ("320", "52.5").
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

} // namespace

Vector2 HideBannerHandler::CanvasReference() {
    // The adapters report banner sizes in pixels.
    const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    const Vector2 views(1920.0f, 1080.0f);
    // Scaling the layout size by the expand factor makes one canvas unit equal one pixel. On a
    // 960x540 screen the factor is 0.5, the reference becomes 960x540 and the canvas scale is 1.
    return views * CanvasScaler::ExpandFactor(screen, views);
}

void HideBannerHandler::Start() {
    if (m_Canvas) m_Canvas->referenceResolution = CanvasReference();
}

// A negative slot or an empty extra leaves its field out; value is written only under the name
// given in extra.
void HideBannerHandler::Emit(std::string_view what, int slot, std::string_view extra, std::string_view value) {
    nlohmann::ordered_json fields{{"what", what}};
    if (slot >= 0) fields["slot"] = slot;
    if (!extra.empty()) fields[std::string(extra)] = value;
    Trace::Emit("banner_hide", fields);
}

// Null both for a slot out of range and for one without a rectangle, so callers need a single
// check.
RectTransform* HideBannerHandler::Container(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(bannerContainers.size())) return nullptr;
    return bannerContainers[static_cast<size_t>(slot)].BtnContainer.get();
}

void HideBannerHandler::HideButton(int slot, std::string_view why) {
    if (slot < 0 || slot >= static_cast<int>(bannerContainers.size())) return;
    // Cleared before the rectangle is looked up, so a slot without a button is marked unset as
    // well.
    bannerContainers[static_cast<size_t>(slot)].IsSet = false;
    RectTransform* rt = Container(slot);
    if (!rt) return;
    // Traced only when the button really goes from shown to hidden; repeated calls add no event.
    if (rt->gameObject()->activeSelf()) Emit("button_hidden", slot, "why", why);
    rt->gameObject()->SetActive(false);
}

// ---- hide buttons -------------------------------------------------------------------------------

void HideBannerHandler::ShowBannerHideBtn(float screenDensity, float width, float height, bool IsLevelPlay, const std::string& id,
                                          bool IsDualBanner) {
    // Under this setting no hide button is offered: those on screen go, and the reported id and
    // size are not stored.
    if (VelaAds::AdsPercentage == AdsPercentage::P55) {
        for (int slot = 0; slot < static_cast<int>(bannerContainers.size()); ++slot) HideButton(slot, "share");
        return;
    }
    // Has to come before the comparisons below, which read the loaded ids.
    AdIds::EnsureLoaded();
    // The first id of either network maps to slot 0 and the second to slot 1. The networks share
    // the slots, so a later report replaces the id stored by an earlier one.
    if (id == AdIds::AdmobBannerId || id == AdIds::AdmobBanner2Id)
        count = id == AdIds::AdmobBannerId ? 0 : 1;
    else if (id == AdIds::AppLovinBannerId || id == AdIds::AppLovinBanner2Id)
        count = id == AdIds::AppLovinBannerId ? 0 : 1;
    Log::Info("******************* id : " + id + " count : " + std::to_string(count));
    current_Width = width;
    current_Height = height;
    GetBannerWidthAndHeight(screenDensity, width, height);
    RectTransform* container = Container(count);
    if (!container) return;
    SetBannerContainers(IsLevelPlay, IsDualBanner, container);
    if (!container->gameObject()->GetComponent<HideBannerBtnController>()) return;
    // A tap hands RefNo back as refNo, which selects the id to hide, so the button has to learn
    // its slot here.
    container->gameObject()->GetComponent<HideBannerBtnController>()->RefNo = count;
    BannerPrompts& prompt = bannerContainers[static_cast<size_t>(count)];
    prompt.IsLevelPlayBanner = IsLevelPlay;
    prompt.bannerId = id;
    prompt.IsSet = true;
    Trace::Emit("banner_hide",
                {{"what", "button_placed"}, {"slot", count}, {"w", Trace::Round(m_Width)}, {"h", Trace::Round(m_Height)}});
}

void HideBannerHandler::GetBannerWidthAndHeight(float screenDensity, float width, float height) {
    // Sizes come in pixels with a density of 1 (AdMob) or in density-independent units with the
    // screen's density (AppLovin): the product is pixels in every layout.
    ScreenDensityMultiplier = screenDensity;
    // For example, 320 by 50 units at density 2.625 give 840 by 131.25 pixels, while a size with
    // density 1 passes unchanged.
    m_Width = width * screenDensity;
    m_Height = height * screenDensity;
}

void HideBannerHandler::SetBannerContainers(bool IsLevelPlay, bool IsDualBanner, RectTransform* BtnContainer) {
    if (!BtnContainer) return;
    // A single banner or a LevelPlay one has its button at the top centre. With two banners slot 0
    // goes to the top left corner, and slot 1 keeps the anchors it already has.
    if (!IsDualBanner || IsLevelPlay) {
        BtnContainer->SetAnchors(Vector2(0.5f, 1), Vector2(0.5f, 1));
        BtnContainer->pivot = Vector2(0.5f, 1);
        BtnContainer->anchoredPosition = Vector2::zero();
    } else if (count == 0) {
        BtnContainer->SetAnchors(Vector2(0, 1), Vector2(0, 1));
        BtnContainer->pivot = Vector2(0, 1);
        BtnContainer->anchoredPosition = Vector2::zero();
    }
    Log::Info("Width :" + Number(m_Width) + "  Height :" + Number(m_Height));
    // Where the minimum and maximum anchors are equal, sizeDelta is the rectangle's full size.
    BtnContainer->sizeDelta = Vector2(m_Width, m_Height);
    BtnContainer->gameObject()->SetActive(true);
}

void HideBannerHandler::HideWithFailed(const std::string& adUnitId, bool destroyBanner) {
    // Emptied slots hold an empty id, so an empty argument would match all of them.
    if (adUnitId.empty()) return;
    for (size_t slot = 0; slot < bannerContainers.size(); ++slot)
        if (bannerContainers[slot].bannerId == adUnitId) ForgetSlot(slot, destroyBanner, false);
}

// Needs no id: every slot marked as LevelPlay is emptied, and the facade is told that the banner
// is a LevelPlay one.
void HideBannerHandler::HideWithFailed(bool destroyBanner) {
    for (size_t slot = 0; slot < bannerContainers.size(); ++slot)
        if (bannerContainers[slot].IsLevelPlayBanner) ForgetSlot(slot, destroyBanner, true);
}

void HideBannerHandler::ForgetSlot(size_t slot, bool destroyBanner, bool isLevelPlay) {
    BannerPrompts& prompt = bannerContainers[slot];
    HideButton(static_cast<int>(slot), destroyBanner ? "failed" : "gone");
    // Forgotten before the banner is removed: its adapter reports the removal back here.
    const std::string id = prompt.bannerId;
    // prompt refers to the slot itself, so the id had to be copied before this line; the facade
    // still needs it below.
    prompt.bannerId.clear();
    prompt.IsLevelPlayBanner = false;
    if (destroyBanner)
        if (AdsCalling* facade = AdsCalling::Instance()) facade->HideBannerWithID(isLevelPlay, id);
}

// Switches only the button's visibility. The id and IsSet stay, so the button can come back
// without a new report.
void HideBannerHandler::HandleHideBannerBtn(const std::string& adUnitId, bool isActive) {
    for (size_t slot = 0; slot < bannerContainers.size(); ++slot)
        if (bannerContainers[slot].bannerId == adUnitId)
            if (RectTransform* rt = Container(static_cast<int>(slot))) rt->gameObject()->SetActive(isActive);
}

// ---- hiding -------------------------------------------------------------------------------------

void HideBannerHandler::HideBannerBtn() {
    // The tap that ends the tutorial hides the banner too, since TutorialComplete() finishes with
    // ResetBanner(true).
    if (TutorialDone())
        ResetBanner(false);
    else
        TutorialComplete();
}

void HideBannerHandler::HideBanner() { ResetBanner(false); }

void HideBannerHandler::ResetBanner(bool isTutorial) {
    // Leaves bannerId in place, which the lookup below depends on.
    HideButton(refNo, "tapped");
    AdsCalling* facade = AdsCalling::Instance();
    if (facade) facade->isBannerHiddenFromAd = true;
    const std::string id = refNo >= 0 && refNo < static_cast<int>(bannerContainers.size())
                               ? bannerContainers[static_cast<size_t>(refNo)].bannerId
                               : "";
    Log::Info("**************** ID To Hide 2 :  ref no : " + std::to_string(refNo) + "    " + id);
    if (facade) facade->HideBannerWithID(false, id);
    // Set before StartReturn(), which takes its wait from this field.
    waitTime = isTutorial ? kWaitAfterTutorial : kWaitAfterHide;
    // After the tutorial no advertisement is requested, and the return is the normal one whichever
    // slot was tapped.
    if (isTutorial) {
        StartReturn(Side::Normal);
        return;
    }
    // Slot 0 returns on the left, any other on the right. ReturnBanners() treats both as normal
    // when the banner type is not dual.
    StartReturn(refNo != 0 ? Side::Right : Side::Left);
    HideBannerAd();
    AdsManager::Analytics("Hide_Banner");
}

// Follows the course of a plain hide, but an in-house banner has no ad unit id, so its placement
// is hidden directly and the buttons of all slots go with it.
void HideBannerHandler::HideInhouseBanner(bool isLeft) {
    if (AdsCalling* facade = AdsCalling::Instance()) facade->isBannerHiddenFromAd = true;
    for (int slot = 0; slot < static_cast<int>(bannerContainers.size()); ++slot) HideButton(slot, "in_house");
    // The tapped in-house banner goes away until the banners come back.
    if (isLeft)
        InHouseAds::Current().HideBannerOne();
    else
        InHouseAds::Current().HideBannerTwo();
    Emit("in_house_hidden", isLeft ? 0 : 1);
    waitTime = kWaitAfterHide;
    if (VelaAds::Banner != BannerType::DualBanner)
        StartReturn(Side::Normal);
    else
        StartReturn(isLeft ? Side::Left : Side::Right);
    HideBannerAd();
}

void HideBannerHandler::HideBannerAd() {
    if (AdsCalling* facade = AdsCalling::Instance())
        facade->PersistentShowAds(3, false, false, "HideBannerHandler::HideBannerAd");
}

// ---- returns ------------------------------------------------------------------------------------

void HideBannerHandler::StartReturn(Side side) {
    // Copied and passed by value, so a later tap that changes waitTime does not alter a return
    // already counting down.
    const float wait = waitTime;
    switch (side) {
        case Side::Left:
            StartTask(LetsCallLeftBannerAgain(wait));
            break;
        case Side::Right:
            StartTask(LetsCallRightBannerAgain(wait));
            break;
        case Side::Normal:
            StartTask(LetsCallNormalBannerFunc(wait));
            break;
    }
}

Task<void> HideBannerHandler::LetsCallLeftBannerAgain(float wait) { return ReturnBanners(wait, Side::Left); }
Task<void> HideBannerHandler::LetsCallRightBannerAgain(float wait) { return ReturnBanners(wait, Side::Right); }
Task<void> HideBannerHandler::LetsCallNormalBannerFunc(float wait) { return ReturnBanners(wait, Side::Normal); }

Task<void> HideBannerHandler::ReturnBanners(float wait, Side side) {
    co_await WaitSeconds(wait);
    // Cleared before the second wait, so the flag is already down when banners are requested.
    if (AdsCalling* facade = AdsCalling::Instance()) facade->isBannerHiddenFromAd = false;
    co_await WaitSeconds(kReturnSettle);
    // Looked up anew because the facade may have gone during the waits; a pointer taken before a
    // co_await could dangle.
    AdsCalling* facade = AdsCalling::Instance();
    if (!facade) co_return;
    // Read after the waits, so the banner type in force now decides. A left return without dual
    // banners takes the last branch, where slot -1 leaves the slot out of the trace.
    const bool dual = VelaAds::Banner == BannerType::DualBanner;
    if (side == Side::Left && dual) {
        Emit("banner_returned", 0, "call", "ShowBannerLeft");
        facade->ShowBannerLeft();
    } else if (side == Side::Right && dual) {
        Emit("banner_returned", 1, "call", "ShowBannerRight");
        facade->ShowBannerRight();
    } else {
        Emit("banner_returned", -1, "call", "ShowBanner");
        facade->ShowBanner("HideBannerHandler::ReturnBanners");
    }
}

// ---- tutorial -----------------------------------------------------------------------------------

void HideBannerHandler::Update() {
    // Compares what is wanted with what is on screen and acts only when they differ, so a tutorial
    // already showing is not set up again every frame.
    if (!tutorialWanted_) return;
    // The namespace is needed because inside this class HideBanner names the member function.
    const bool keptAway = hideout::HideBanner::AnyOpen();
    if (keptAway && tutorialOnScreen_)
        TakeDownTutorial();
    else if (!keptAway && !tutorialOnScreen_)
        ShowTutorial();
}

// Leaves tutorialWanted_ set, which lets Update() bring the tutorial back once no banner-free
// screen is open.
void HideBannerHandler::TakeDownTutorial() {
    tutorialOnScreen_ = false;
    if (HideBannerTutorialPanel) HideBannerTutorialPanel->SetActive(false);
    if (FakeBannerImage) FakeBannerImage->SetActive(false);
    if (AdsCalling* facade = AdsCalling::Instance()) facade->HideInhouseBanner();
}

void HideBannerHandler::TutorialComplete() {
    // Both flags fall first; otherwise Update() would show the panel again on a later frame.
    tutorialWanted_ = tutorialOnScreen_ = false;
    PlayerPrefs::SetInt(Keys::BannerTutorial, 1);
    // Written out at once, so the completion does not depend on a later save.
    PlayerPrefs::Save();
    if (HideBannerTutorialPanel) HideBannerTutorialPanel->SetActive(false);
    // The picture stood in for a banner during the tutorial only.
    if (FakeBannerImage) FakeBannerImage->SetActive(false);
    if (AdsCalling* facade = AdsCalling::Instance()) facade->HideBanner();
    Emit("tutorial_completed");
    ResetBanner(true);
    AdsManager::Analytics("Hide Banner Tutorial Completed");
}

// The placement must exist, list at least one app and not be disabled. The default InHouseAds
// fails the first test, so the tutorial then uses the picture.
bool HideBannerHandler::IsInhouseBannerLoaded() const {
    const InHouseAds& inHouse = InHouseAds::Current();
    return inHouse.Exists(InHousePlacement::InHouseBannerOne) && inHouse.AppCount(InHousePlacement::InHouseBannerOne) > 0 &&
           VelaAds::DisableInhouse == Status::No;
}

void HideBannerHandler::ShowTutorial() {
    if (TutorialDone() || VelaAds::AdsPercentage == AdsPercentage::P55) return;
    AdsCalling* facade = AdsCalling::Instance();
    // No banner follows it with advertisements off.
    if (facade && facade->NoAdsPurchased()) return;
    // Not over a screen that keeps banners away; Update shows it once there is none.
    tutorialWanted_ = true;
    // Takes the tutorial down instead of merely returning, in case this call comes while it is
    // showing.
    if (hideout::HideBanner::AnyOpen()) return TakeDownTutorial();
    tutorialOnScreen_ = true;
    if (facade) facade->HideBanner();
    const bool inHouse = IsInhouseBannerLoaded();
    Log::Info(std::string("Is Inhouse Loaded : ") + (inHouse ? "True" : "False"));
    if (inHouse) {
        if (facade) facade->ShowInHouseBannerOne(false);
        if (FakeBannerImage) FakeBannerImage->SetActive(false);
        if (HideBannerTutorialPanel && InhouseBannerTransform) {
            Transform* panel = HideBannerTutorialPanel->transform();
            // Passing false keeps the panel's local placement under the new parent instead of its
            // place on screen; Stretch() then fits it to the banner.
            panel->SetParent(InhouseBannerTransform.get(), false);
            panel->SetAsFirstSibling();
            if (RectTransform* rt = RectTransform::Of(HideBannerTutorialPanel.get())) rt->Stretch();
        }
    } else if (FakeBannerImage) {
        FakeBannerImage->SetActive(true);
    }
    // Switched on last, once the panel has its final parent and size.
    if (HideBannerTutorialPanel) HideBannerTutorialPanel->SetActive(true);
    Emit("tutorial_shown", -1, "banner", inHouse ? "in_house" : "picture");
    AdsManager::Analytics("Hide Banner Tutorial Started");
}

} // namespace hideout
