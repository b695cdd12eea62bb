/*
 * Hands the facade's rating request to the PopupView instance, or logs a warning when there is
 * none; one static object serves all callers.
 */
#include "device/LiveNativeRating.h"

#include "device/PopupView.h"
#include "platform/core/Log.h"

namespace hideout {

void LiveNativeRating::ShowNativeRating() {
    if (PopupView* popup = PopupView::Instance())
        popup->ShowNativeRating();
    else
        Log::Warning("[Vela Ads] AdsCalling.ShowNativeRating: no PopupView; skipped");
}

NativeRatingSeam& NativeRatingSeam::Live() {
    static LiveNativeRating live;
    return live;
}

} // namespace hideout
