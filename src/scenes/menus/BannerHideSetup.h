#pragma once

namespace hideout {

// The banner-hide layer of the long-lived advertising objects: on an overlay canvas above the
// banner views, the hide-button rectangles of the two banner slots, the banner tutorial's panel
// and its stand-in banner picture, with the HideBannerHandler that runs them. Built after the
// in-house layer, whose first banner the tutorial can sit on.
void BuildBannerHideLayer();

} // namespace hideout
