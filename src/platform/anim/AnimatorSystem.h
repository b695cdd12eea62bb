#pragma once
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace hideout {

class Animator;

// Advances the engine's enabled animators in FramePhase::Animation, in the order they were enabled.
class AnimatorSystem final : public EngineService {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t count() const { return animators_.size(); }

private:
    void Step();

    Engine& engine_;
    int hook_ = 0;
    std::vector<Ref<Animator>> animators_;
};

} // namespace hideout
