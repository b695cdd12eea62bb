/*
 * Turns a position in seconds into a loop number and a local time, and hands both to ApplyLoop.
 * Flags on the core carry a play-through from delay to start to completion, and Rewind clears them
 * for another. Callbacks can kill the tween midway, so `killed` is tested again after them.
 */
#include "platform/tween/TweenCore.h"

#include <cmath>
#include <limits>

namespace hideout {

double TweenCore::fullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return double(delay) + double(duration) * std::max(loops, 1);
}

double TweenCore::elapsed() const {
    const double played = std::max(0.0, position - delay);
    // With delay 1 and two loops of 2 seconds, position 10 gives 4, not 9.
    return std::min(played, fullDuration() - delay);
}

void TweenCore::GoTo(double p) {
    if (killed || completed) return;
    if (!targetAlive()) {
        killed = true;
        return;
    }
    position = std::max(0.0, p);
    if (position < delay) return;
    if (!started) {
        started = true;
        // Capturing waits until the delay has passed, so it reads the target's value at that
        // moment.
        if (!captured) {
            Capture();
            captured = true;
        }
        if (onStart) onStart();
        // onStart may have killed the tween or destroyed its target.
        if (killed || !targetAlive()) {
            killed = true;
            return;
        }
    }
    const double t = position - delay;
    const int count = loops < 0 ? -1 : std::max(loops, 1);
    if (count < 0 || t < double(duration) * count) {
        // With delay 1 and duration 2, position 4.5 gives t = 3.5, loop 1 and local time 1.5. The
        // cap keeps the conversion to int in range.
        int loop = duration > 0 ? int(std::min(std::floor(t / duration), 1e9)) : 0;
        const double local = t - double(loop) * duration;
        // A large step finishes only the loop it left; loops jumped over are not applied.
        if (loop != lastLoop) {
            // Finish the loop that was left, then begin the new one.
            ApplyLoop(lastLoop, duration);
            if (killed) return;
            OnRewind();
            lastLoop = loop;
        }
        ApplyLoop(loop, local);
        if (!killed && onUpdate) onUpdate();
        return;
    }
    const int last = count - 1;
    if (lastLoop != last) {
        ApplyLoop(lastLoop, duration);
        if (killed) return;
        OnRewind();
        lastLoop = last;
    }
    ApplyLoop(last, duration);
    if (killed) return;
    if (onUpdate) onUpdate();
    // Set before onComplete, so a Restart from that callback can clear it and, with autoKill off,
    // play again.
    completed = true;
    if (onComplete && !killed) onComplete();
    if (autoKill && !nested) killed = true;
}

void TweenCore::Complete() {
    if (killed || completed) return;
    // In loop 2, counted from 0, the count becomes 3, which makes the end position finite.
    if (loops < 0) loops = std::max(lastLoop, 0) + 1; // an endless tween ends with its current loop
    GoTo(fullDuration());
}

void TweenCore::Rewind() {
    position = 0;
    started = false;
    completed = false;
    lastLoop = 0;
    // Leaves `killed`, `paused` and `captured` alone.
    OnRewind();
}

} // namespace hideout
