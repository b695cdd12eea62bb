#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace hideout {

// Raises onClick when a press is released over it (touch or left mouse button), unless the press
// turned into a drag of something else or the button is not interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // A click from code, under the same rules.
    void Press();
};

} // namespace hideout
