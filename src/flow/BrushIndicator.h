#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hideout {

class Graphic;
class PaintBrush;

// Shows the brush's colour in the paint-mode brush indicator: the swatch takes it every frame,
// so a colour from the picker, a swatch or the eyedropper shows as soon as the brush has it.
class BrushIndicator : public Component {
public:
    Ref<PaintBrush> brush;
    Ref<Graphic> swatch;

protected:
    void Update() override;
};

} // namespace hideout
