/*
 * Reports the creation and destruction of layout elements to UiStructure, and lets a LayoutElement
 * replace the sizes gathered for its widget.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/ui/UiStructure.h"

namespace hideout {

ILayoutElement::ILayoutElement() { UiStructure::Changed(); }
ILayoutElement::~ILayoutElement() { UiStructure::Changed(); }

LayoutElement::LayoutElement() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

LayoutElement::~LayoutElement() { UiStructure::Changed(); }

void LayoutElement::Override(int axis, LayoutSizes& sizes) const {
    const float mn = axis == 0 ? minWidth : minHeight;
    const float pref = axis == 0 ? preferredWidth : preferredHeight;
    const float flex = axis == 0 ? flexibleWidth : flexibleHeight;
    // Zero is a real override; only negative values keep the incoming size.
    if (mn >= 0.0f) sizes.min = mn;
    if (pref >= 0.0f) sizes.preferred = pref;
    if (flex >= 0.0f) sizes.flexible = flex;
}

} // namespace hideout
