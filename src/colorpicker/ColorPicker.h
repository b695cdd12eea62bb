#pragma once
#include "platform/core/Event.h"

namespace hideout {

// The colour picker control. Its static eyedropper notice tells the paint camera, the interface and
// the character when sampling from the screen starts (true) and ends (false).
class ColorPicker {
public:
    inline static Event<bool> onEyedropperStateChange;
};

} // namespace hideout
