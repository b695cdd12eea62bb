/*
 * Runs animators from one per-frame engine hook, which is removed on destruction because its
 * callback captures this object. Adding an animator twice keeps its first place in the order.
 */
#include "platform/anim/AnimatorSystem.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Time.h"

namespace hideout {

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(FramePhase::Animation, [this] { Step(); });
}

AnimatorSystem::~AnimatorSystem() { engine_.RemoveHook(hook_); }

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(Ref<Animator>(animator));
}

void AnimatorSystem::Remove(Animator* animator) {
    // Entries whose animator is already gone are swept out along the way.
    animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                    [animator](const Ref<Animator>& r) { return !r || r.get() == animator; }),
                     animators_.end());
}

void AnimatorSystem::Step() {
    const float dt = Time::deltaTime();
    // Event listeners may enable, disable or destroy animators: walk a copy.
    const std::vector<Ref<Animator>> list = animators_;
    // Each entry is checked just before its turn, since an earlier Advance may have disabled or
    // destroyed it. Animators added during the walk wait for the next step.
    for (const auto& ref : list) {
        Animator* a = ref.get();
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
}

} // namespace hideout
