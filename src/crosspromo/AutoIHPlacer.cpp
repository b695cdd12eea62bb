/*
 * Places promotion windows in a scroll list from a task that is restarted on enabling, first
 * waiting startDelay and then holding the list at its top.
 */
#include "crosspromo/AutoIHPlacer.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace hideout {

void AutoIHPlacer::OnEnable() {
    StopTask(task_);
    task_ = StartTask(Place());
}

Task<void> AutoIHPlacer::Place() {
    if (!scrollRect || !scrollRect->content) co_return;
    scrollRect->SetVerticalNormalizedPosition(1.0f);
    co_await WaitSeconds(startDelay);
    // Looked at again because the list may have been destroyed during the wait.
    if (items.empty() || !scrollRect || !scrollRect->content) co_return;
    Transform* content = scrollRect->content->transform();
    for (const InhouseItems& entry : items) {
        if (!entry.item) continue;
        Transform* t = entry.item->transform();
        t->SetParent(content, false);
        // Entries are placed in order, so an index counts the windows placed before it.
        if (entry.setLast)
            t->SetAsLastSibling();
        else
            t->SetSiblingIndex(entry.index);
    }
    // Unscaled time, so a paused game does not prolong the hold.
    const double until = Time::unscaledTimeAsDouble() + kHoldTopSeconds;
    while (Time::unscaledTimeAsDouble() < until) {
        if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
        co_await NextFrame();
    }
}

} // namespace hideout
