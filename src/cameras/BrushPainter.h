#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace hideout {

class PaintBrush;

// Turns a pointer held on the game view into paint: each frame a held finger or left button that
// is not over the interface casts a ray from the main camera and the brush paints where it meets
// the character. Belongs to the paint set-up object, which is active only in paint mode.
class BrushPainter : public Component {
public:
    Ref<PaintBrush> brush; // empty: the PaintBrush on this object
    float maxDistance = 100.0f;

    // Frames in which a press painted something.
    int strokes() const { return strokes_; }

protected:
    void Update() override;

private:
    bool PaintAt(const Vector2& screenPoint);
    int strokes_ = 0;
};

} // namespace hideout
