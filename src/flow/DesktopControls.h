#pragma once
#include "platform/core/Component.h"

namespace hideout {

class ThirdPersonController;
class ThirdPersonInput;

// Keyboard play on the desktop until touch controls take over: WASD or the arrows steer, Shift
// runs, Space jumps, 1 to 4 strike the hide poses (the same key again, or 0, ends the pose).
class DesktopControls : public Component {
public:
    Ref<ThirdPersonController> character;
    Ref<ThirdPersonInput> input;

protected:
    void Update() override;

private:
    bool _steering = false;
    int _pose = 0;
};

} // namespace hideout
