#pragma once
#include "platform/core/Component.h"

namespace hideout {

// Clips the drawing and the pointer hits of every descendant to this widget's rect (its screen
// bounds). Scroll views put one on their viewport.
class RectMask2D final : public Component {
public:
    RectMask2D();
    ~RectMask2D() override;
};

} // namespace hideout
