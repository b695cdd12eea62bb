#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/TweenCore.h"

namespace hideout {

class Object;

// A shared handle to a running tween; copies name the same tween. An empty handle (or one whose
// tween was killed) ignores every call. Settings apply to tweens that have not started yet; set
// delay, loops and duration before adding a tween to a sequence. The default ease is OutQuad.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : core_(std::move(core)) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);  // negative and non-finite values give 0
    Tween& SetUpdate(bool realTime); // true: unscaled time, running at time scale 0
    Tween& SetId(std::string id);
    // Killed silently (no callbacks) once the target is destroyed; Tweens::Kill(target) finds it.
    Tween& SetTarget(Object* target);
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart); // -1: for ever
    Tween& SetAutoKill(bool autoKill);                             // false: stays after completing, so it can restart
    Tween& OnStart(std::function<void()> fn);                      // once per play-through, after the delay
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn); // after each step

    // Ends it; with `complete` it first jumps to the end (OnComplete runs).
    void Kill(bool complete = false);
    void Complete(); // jumps to the end; an endless tween ends its current loop
    void Pause();
    void Play();
    void Restart(); // from the start (delay included), with the same start values

    bool isActive() const;  // not killed
    bool isPlaying() const; // active, not paused and not complete
    bool isComplete() const;
    float elapsed() const;  // seconds played, without the delay, loops included
    float duration() const; // one loop
    const std::string& id() const;

    explicit operator bool() const { return core_ != nullptr; }
    const std::shared_ptr<TweenCore>& core() const { return core_; }

protected:
    std::shared_ptr<TweenCore> core_;
};

} // namespace hideout
