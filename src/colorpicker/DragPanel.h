#pragma once
#include "platform/core/Component.h"
#include "platform/ui/ExecuteEvents.h"

namespace hideout {

class RectTransform;

// The picker window's drag handle: drags move the window (its parent) while the picker is draggable.
class DragPanel : public Component, public IDragHandler {
public:
    DragPanel() { receivesFrameSteps_ = false; }
    void OnDrag(PointerEventData& eventData) override;

protected:
    void OnCreate() override;

private:
    Ref<RectTransform> rect_;
    Ref<RectTransform> body_;
};

// The title bar's close button: a click closes the picker.
class CloseButton : public Component {
public:
    CloseButton() { receivesFrameSteps_ = false; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnClick();
};

} // namespace hideout
