/*
 * Keeps shared pointers to tweens in one list and steps them from an engine hook. Add stamps a
 * tween with the current frame; Update moves the eligible tweens and afterwards erases the killed
 * and nested ones. A completed tween that was not killed stays in the list without being stepped,
 * so it can still be found and restarted.
 */
#include "platform/tween/TweenRunner.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenCore.h"

namespace hideout {

TweenRunner::TweenRunner(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Animation, [this] { Update(); }, kHookOrder);
}

TweenRunner::~TweenRunner() {
    engine_.RemoveHook(hook_);
    // Others may still share ownership of these tweens, so they are marked killed and not merely
    // dropped with the list.
    for (auto& t : tweens_) t->killed = true;
}

void TweenRunner::Add(const std::shared_ptr<TweenCore>& tween) {
    tween->skipFrame = Time::frameCount();
    tweens_.push_back(tween);
}

void TweenRunner::Update() {
    const double game = Time::deltaTime();
    const double real = Time::unscaledDeltaTime();
    const int64_t frame = Time::frameCount();
    // Tweens made by callbacks during this pass are appended and wait for the next frame.
    for (size_t i = 0, n = tweens_.size(); i < n; ++i) {
        // A copy of the pointer, not a reference: a callback may add a tween, and the push_back
        // can reallocate the vector.
        const std::shared_ptr<TweenCore> t = tweens_[i];
        if (t->killed || t->nested || t->paused || t->completed || t->skipFrame == frame) continue;
        try {
            t->GoTo(t->position + (t->realTime ? real : game));
        } catch (const std::exception& e) {
            Log::Error(std::string("Tween: a callback failed: ") + e.what());
            t->killed = true;
        } catch (...) {
            Log::Error("Tween: a callback failed");
            t->killed = true;
        }
    }
    // Erasing waits until the loop is over, so the indices below n stay valid during the pass.
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->nested; });
}

int TweenRunner::activeCount() const {
    int count = 0;
    for (const auto& t : tweens_)
        if (!t->killed && !t->nested) ++count;
    return count;
}

} // namespace hideout
