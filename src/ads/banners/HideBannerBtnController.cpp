/*
 * Passes a tap on to the banner-hide handler. The slot is stored in refNo first, because the
 * handler's HideBannerBtn() reads it to pick the banner.
 */
#include "ads/banners/HideBannerBtnController.h"

#include "ads/banners/HideBannerHandler.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace hideout {

void HideBannerBtnController::OnEnable() { rt = Ref<RectTransform>(RectTransform::Of(gameObject())); }

void HideBannerBtnController::HideBannerBtn() {
    HideBannerHandler* handler = HideBannerHandler::Instance();
    if (!handler) return;
    handler->refNo = RefNo;
    handler->HideBannerBtn();
}

} // namespace hideout
