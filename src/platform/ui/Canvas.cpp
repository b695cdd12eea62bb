/*
 * Tells whether a canvas is a root and how it scales, and registers it with the UiSystem while it
 * is enabled. Where a RectTransform exists, the answers come from the parts of the rects;
 * otherwise from Transform parents and component lookups. Creating or destroying a canvas reports
 * a structure change.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiStructure.h"
#include "platform/ui/UiSystem.h"

namespace hideout {

Canvas::Canvas() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

Canvas::~Canvas() { UiStructure::Changed(); }

bool Canvas::isRootCanvas() const {
    if (const RectTransform* rt = rectTransform()) {
        // A canvas above makes this one nested even when it is disabled; one that is pending
        // destruction no longer counts.
        for (const RectTransform* p = rt->parentRect(); p; p = p->parentRect())
            if (p->parts().canvas && !p->parts().canvas->IsDestroyPending()) return false;
        return true;
    }
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    if (const RectTransform* rt = rectTransform())
        if (Canvas* c = rt->canvas()) return c;
    return const_cast<Canvas*>(this);
}

float Canvas::scaleFactor() const {
    const RectTransform* rt = rectTransform();
    const CanvasScaler* scaler = rt ? rt->parts().scaler : gameObject()->GetComponent<CanvasScaler>();
    // A disabled or dying scaler is treated like a missing one.
    return scaler && scaler->enabled() && !scaler->IsDestroyPending() ? scaler->scaleFactor() : 1.0f;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
    UiSystem& ui = UiSystem::Of();
    // Taken anew on each enable, before registering, so a canvas switched off and on again ranks
    // after its equals.
    enableSerial_ = ui.NextSerial();
    ui.Register(this);
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Current()) ui->Unregister(this);
}

} // namespace hideout
