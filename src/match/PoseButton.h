#pragma once
#include "platform/core/Component.h"

namespace hideout {

// One hide-pose button: strikes its pose, closes the pose panel and offers the exit-pose button.
class PoseButton : public Component {
public:
    PoseButton() { receivesFrameSteps_ = false; }

    int poseIndex = 1;

    void OnClick_PoseBtn(int poseIndex);
};

} // namespace hideout
