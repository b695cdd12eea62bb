#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

namespace hideout {

// Children left to right.
class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

} // namespace hideout
