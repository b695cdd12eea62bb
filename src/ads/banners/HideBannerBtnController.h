#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class RectTransform;

// Sits on a banner slot's hide-button rectangle: a tap tells the banner-hide handler which slot
// was tapped and hides that banner.
class HideBannerBtnController : public Component {
public:
    int RefNo = 0;         // the slot this button belongs to
    Ref<RectTransform> rt; // its own rectangle

    void HideBannerBtn();

protected:
    void OnEnable() override;
};

} // namespace hideout
