#pragma once
#include "platform/core/Component.h"
#include "platform/ui/UiLayout.h"

namespace hideout {

// Sizes its own rect to what its content reports (its layout group or text), per axis.
class ContentSizeFitter : public Component, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ContentSizeFitter() { receivesFrameSteps_ = false; }

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void ApplyLayout() override;
    int layoutPhase() const override { return 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace hideout
