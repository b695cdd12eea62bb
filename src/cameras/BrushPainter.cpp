/*
 * Paints under held fingers or, in frames without touches, under the held left mouse button.
 * Update() drops pointers that are over the interface, and PaintAt() reports whether the brush
 * painted, which is what gets counted.
 */
#include "cameras/BrushPainter.h"

#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/paint/PaintBrush.h"
#include "platform/ui/EventSystem.h"

namespace hideout {

bool BrushPainter::PaintAt(const Vector2& screenPoint) {
    PaintBrush* b = brush ? brush.get() : GetComponent<PaintBrush>();
    Camera* main = Camera::main();
    if (!b || !main) return false;
    return b->Paint(main->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f)), maxDistance);
}

void BrushPainter::Update() {
    EventSystem* events = EventSystem::current();
    auto overInterface = [events](int id) { return events && events->IsPointerOverGameObject(id); };
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled || overInterface(t.fingerId)) continue;
            if (PaintAt(t.position)) ++strokes_;
        }
        // Leaving here keeps one press from painting twice where a platform also reports a finger
        // as the mouse button.
        return;
    }
    if (Input::GetMouseButton(0) && !overInterface(-1) && PaintAt(Input::mousePosition())) ++strokes_;
}

} // namespace hideout
