#pragma once
#include "platform/anim/AnimationClip.h"

namespace hideout {

// Mix-in for components that receive the animation events of the Animator on their object.
class AnimationEventListener {
public:
    virtual ~AnimationEventListener() = default;
    virtual void OnAnimationEvent(const AnimationEvent& e) = 0;
};

} // namespace hideout
