/*
 * Reports a mask's creation and destruction as structure changes, so cached component lookups are
 * rebuilt.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/ui/UiStructure.h"

namespace hideout {

RectMask2D::RectMask2D() {
    receivesFrameSteps_ = false;
    UiStructure::Changed();
}

RectMask2D::~RectMask2D() { UiStructure::Changed(); }

} // namespace hideout
