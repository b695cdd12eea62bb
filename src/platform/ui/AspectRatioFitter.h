#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace hideout {

// Keeps its rect at aspectRatio (width / height): one side follows the other, or the rect fits
// inside or envelops its parent (centred, anchors stretched).
class AspectRatioFitter final : public Component, public ILayoutController {
public:
    enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

    AspectRatioFitter() { receivesFrameSteps_ = false; }

    AspectMode aspectMode = AspectMode::None;
    float aspectRatio = 1.0f;

    void ApplyLayout() override;
    int layoutPhase() const override { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hideout
