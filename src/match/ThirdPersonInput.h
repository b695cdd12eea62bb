#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace hideout {

// The third-person input state of a character: what the controls ask of it this frame.
class ThirdPersonInput final : public Component {
public:
    ThirdPersonInput() { receivesFrameSteps_ = false; }
    Vector2 move;
    Vector2 look;
    bool jump = false;
    bool sprint = false;
    bool analogMovement = false;
};

} // namespace hideout
