#pragma once
#include "platform/core/Component.h"

namespace hideout {

// Minimum, preferred and flexible size of a widget along one axis, for layout groups and fitters.
struct LayoutSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// Implemented by components that know how big their widget wants to be (text, images, groups).
class ILayoutElement {
public:
    ILayoutElement();
    virtual ~ILayoutElement();
    // Axis 0 is the width, 1 the height; the height may depend on the current width.
    virtual LayoutSizes GetLayoutSizes(int axis) const = 0;
};

// Overrides the sizes the widget's other components report; a negative value leaves that size
// alone. ignoreLayout takes the widget out of its parent's layout group.
class LayoutElement final : public Component {
public:
    LayoutElement();
    ~LayoutElement() override;

    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    void Override(int axis, LayoutSizes& sizes) const;
};

} // namespace hideout
