#pragma once
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace hideout {

class TweenCore;

// Advances every top-level tween once a frame: right after the frame tasks (first in the Animation
// phase), by the frame's game time or, for real-time tweens, its unscaled time. A tween is first
// advanced in the frame after the one it was made in. Tweens whose target was destroyed die there
// without callbacks; a callback that throws kills its tween and is logged.
class TweenRunner final : public EngineService {
public:
    static constexpr int kHookOrder = -1000000;

    explicit TweenRunner(Engine& engine);
    ~TweenRunner() override;

    void Add(const std::shared_ptr<TweenCore>& tween);
    void Update();
    // Top-level tweens not killed yet.
    int activeCount() const;
    const std::vector<std::shared_ptr<TweenCore>>& tweens() const { return tweens_; }

private:
    Engine& engine_;
    int hook_ = 0;
    std::vector<std::shared_ptr<TweenCore>> tweens_;
};

} // namespace hideout
