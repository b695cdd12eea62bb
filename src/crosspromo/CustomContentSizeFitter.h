#pragma once
#include "platform/ui/ContentSizeFitter.h"

namespace hideout {

// The content-size fitter of a promotion grid, which also makes room for the children that leave
// the layout (an in-house card placed among the items): after the usual vertical fit their
// heights are added.
class CustomContentSizeFitter : public ContentSizeFitter {
public:
    bool _includeIgnoredLayoutElements = true;

    bool IncludeIgnoredLayoutElements() const { return _includeIgnoredLayoutElements; }
    void SetIncludeIgnoredLayoutElements(bool value);

    void ApplyLayout() override;
};

} // namespace hideout
