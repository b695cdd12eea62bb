/*
 * Forwards animation events to the target while it is active and enabled, skipping itself because
 * that would recurse without end.
 */
#include "seekers/AnimationEventRelay.h"

namespace hideout {

AnimationEventRelay::AnimationEventRelay() { receivesFrameSteps_ = false; }

void AnimationEventRelay::OnAnimationEvent(const AnimationEvent& e) {
    Component* to = target.get();
    if (!to || to == this || !to->isActiveAndEnabled()) return;
    if (auto* listener = dynamic_cast<AnimationEventListener*>(to)) listener->OnAnimationEvent(e);
}

} // namespace hideout
