#pragma once
#include "platform/anim/AnimationEventListener.h"
#include "platform/core/Component.h"

namespace hideout {

// Passes the animation events of the Animator on its object to a listener on another object
// (a seeker's logic sits above the rig that plays its clips).
class AnimationEventRelay : public Component, public AnimationEventListener {
public:
    AnimationEventRelay();

    Ref<Component> target; // must also be an AnimationEventListener

    void OnAnimationEvent(const AnimationEvent& e) override;
};

} // namespace hideout
