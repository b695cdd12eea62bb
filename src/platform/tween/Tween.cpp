/*
 * Forwards calls on a handle to the shared TweenCore, so a change through one copy shows in all of
 * them. Setters store a value and return the handle for chaining, and an empty handle skips the
 * work. Jumping and restarting go through the core's GoTo, which fires the callbacks.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Time.h"

namespace hideout {

Tween& Tween::SetEase(Ease ease) {
    if (core_) core_->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (core_) core_->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetUpdate(bool realTime) {
    if (core_) core_->realTime = realTime;
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (core_) core_->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    if (core_) {
        core_->target = Ref<Object>(target);
        // Remembers that a target was given, so a destroyed one can be told from none at all.
        core_->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count becomes -1 and 0 becomes 1, so the core sees either endless or at
        // least one loop.
        core_->loops = loops < 0 ? -1 : std::max(loops, 1);
        core_->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (core_) core_->autoKill = autoKill;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    if (core_) core_->onStart = std::move(fn);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (core_) core_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (core_) core_->onUpdate = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    if (!core_ || core_->killed) return;
    // Completing has to come first, since GoTo does nothing on a killed core.
    if (complete) core_->Complete();
    core_->killed = true;
}

void Tween::Complete() {
    // A nested tween's position belongs to its sequence.
    if (!core_ || core_->killed || core_->nested) return;
    core_->Complete();
}

void Tween::Pause() {
    // Only a flag: GoTo doesn't read it, so Complete still moves a paused tween.
    if (core_) core_->paused = true;
}

void Tween::Play() {
    if (core_) core_->paused = false;
}

void Tween::Restart() {
    if (!core_ || core_->killed || core_->nested) return;
    // Rewind clears `completed`, without which GoTo would return at once. Start values already
    // captured are kept.
    core_->Rewind();
    core_->paused = false;
    core_->skipFrame = Time::frameCount();
    // Without a delay this applies the start state and runs onStart right away; with one it
    // returns before touching the target.
    core_->GoTo(0);
}

bool Tween::isActive() const { return core_ && !core_->killed; }
bool Tween::isPlaying() const { return isActive() && !core_->paused && !core_->completed; }
bool Tween::isComplete() const { return core_ && core_->completed; }
float Tween::elapsed() const { return core_ ? float(core_->elapsed()) : 0.0f; }
float Tween::duration() const { return core_ ? core_->duration : 0.0f; }

const std::string& Tween::id() const {
    // A static string, so the returned reference stays valid for an empty handle.
    static const std::string none;
    return core_ ? core_->id : none;
}

} // namespace hideout
