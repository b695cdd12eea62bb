#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Ref.h"
#include "platform/tween/Ease.h"

namespace hideout {

enum class LoopType { Restart, Yoyo };

// The state behind a Tween handle; the runner and sequences drive it. Positions are seconds since
// the tween (re)started, its delay included.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // Settings.
    float delay = 0;
    float duration = 0;
    Ease ease = Ease::OutQuad;
    int loops = 1; // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool realTime = false; // unscaled time (top-level tweens only)
    bool autoKill = true;  // killed once complete
    std::string id;
    Ref<Object> target;
    bool hasTarget = false;
    std::function<void()> onStart, onComplete, onUpdate;

    // State.
    double position = 0;
    bool killed = false;
    bool paused = false;
    bool started = false; // this play-through passed its delay
    bool completed = false;
    bool nested = false;    // inside a sequence, which drives it
    bool captured = false;  // start values read (once per tween, as restarts reuse them)
    int64_t skipFrame = -1; // not advanced by the runner in this frame (made or restarted in it)
    int lastLoop = 0;

    bool targetAlive() const { return !hasTarget || target.get() != nullptr; }
    // Delay plus every loop; infinite for endless loops.
    double fullDuration() const;
    // Seconds played without the delay, loops included.
    double elapsed() const;

    // Moves to `p`, firing start, update and completion on the way. A dead target kills it silently.
    void GoTo(double p);
    void Complete();
    void Rewind();

protected:
    // Start values from the target.
    virtual void Capture() {}
    // The state at `seconds` into loop `loop` (a loop runs 0..duration).
    virtual void ApplyLoop(int loop, double seconds) = 0;
    // Back to the state before the first step of a play-through (sequences reset their items).
    virtual void OnRewind() {}
};

// A value moved from its start (read from the getter when the tween starts) to an end value.
template <class T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T from{}, to{};

protected:
    void Capture() override { from = getter ? getter() : T{}; }
    void ApplyLoop(int loop, double seconds) override {
        float f = duration > 0 ? float(seconds / duration) : 1.0f;
        if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1 - f;
        const float k = EaseValue(ease, f);
        if (setter) setter(from + (to - from) * k);
    }
};

} // namespace hideout
