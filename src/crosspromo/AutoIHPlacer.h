#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Task.h"

namespace hideout {

class RectTransform;
class ScrollRect;

// One promotion window to move into a scroll list, at a sibling position or at the end.
struct InhouseItems {
    Ref<RectTransform> item;
    int index = 0;
    bool setLast = false;
};

// Each time it is enabled: moves its promotion windows into the scroll list after a delay and
// keeps the list scrolled to the top meanwhile.
class AutoIHPlacer : public Component {
public:
    float startDelay = 0.0f;
    Ref<ScrollRect> scrollRect;
    std::vector<InhouseItems> items;

    static constexpr double kHoldTopSeconds = 0.15;

protected:
    void OnEnable() override;

private:
    Task<void> Place();
    TaskHandle task_;
};

} // namespace hideout
