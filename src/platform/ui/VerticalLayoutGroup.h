#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace hideout {

// Children top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

} // namespace hideout
