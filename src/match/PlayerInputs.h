#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace hideout {

class Image;
class ThirdPersonController;

// The jump and run buttons: they write the character's input state.
class PlayerInputs : public Component {
public:
    PlayerInputs() { receivesFrameSteps_ = false; }

    Ref<ThirdPersonController> _controller;
    Ref<Image> runBtnImage;
    Color runBtnActiveColor{0.0f, 1.0f, 0.0f, 1.0f};

    void OnClick_Jump();
    void OnClick_RunDown();
    void OnRunBtnUp();
    void OnClick_RunToggle();

private:
    void SetSprint(bool sprint);
    void UpdateRunButton();
};

} // namespace hideout
