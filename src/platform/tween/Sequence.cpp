/*
 * Builds a timeline of tweens and callbacks and plays it back. The builder calls turn into start
 * times and pass through Open, which refuses changes once playback has begun; Place keeps items
 * sorted by start. During playback GoTo calls ApplyLoop, which walks the items in that order and
 * drives nested tweens with their own local time. Completed tweens and fired callbacks stay done
 * until OnRewind resets them for the next loop or a restart.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/tween/TweenRunner.h"

namespace hideout {
namespace {

// Negative, NaN and infinite times become 0.
double Seconds(float s) { return std::isfinite(s) && s > 0 ? double(s) : 0.0; }

} // namespace

Sequence Sequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    Engine::Current().Service<TweenRunner>().Add(core);
    return Sequence(core);
}

// The cast holds because a non-empty Sequence is built only by Create, which makes a SequenceCore.
static SequenceCore* SequenceOf(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore*>(core.get()); }

Sequence& Sequence::Append(const Tween& tween) {
    if (core_) SequenceOf(core_)->Add(core_->duration, tween.core());
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (core_ && SequenceOf(core_)->Open("add an interval")) {
        // A Join after this lines up with the start of the interval, not its end: after 2 seconds
        // of content and a 1 second interval it starts at 2.
        SequenceOf(core_)->lastStart = core_->duration;
        core_->duration += float(Seconds(seconds));
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (core_) SequenceOf(core_)->Add(SequenceOf(core_)->lastStart, tween.core());
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    if (core_) SequenceOf(core_)->Add(Seconds(atSeconds), tween.core());
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (core_) SequenceOf(core_)->AddCallback(core_->duration, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
    if (core_) SequenceOf(core_)->AddCallback(Seconds(atSeconds), std::move(fn));
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (core_) SequenceOf(core_)->Shift(Seconds(seconds));
    return *this;
}

bool SequenceCore::Open(const char* what) const {
    // The position is tested too, because during a delay it moves while `started` is still false.
    if (!started && !killed && position == 0) return true;
    Log::Warning(std::string("Sequence: cannot ") + what + " once it has started");
    return false;
}

void SequenceCore::Place(Item item) {
    lastStart = item.start;
    // Stable by start time: items at the same time keep the order they were added in.
    auto at = std::upper_bound(items.begin(), items.end(), item.start, [](double s, const Item& i) { return s < i.start; });
    items.insert(at, std::move(item));
}

bool SequenceCore::Add(double start, const std::shared_ptr<TweenCore>& tween) {
    if (!Open("add a tween")) return false;
    if (!tween || tween.get() == this || tween->killed || tween->nested || tween->started) {
        Log::Warning("Sequence: a tween that is empty, killed, started or already nested cannot be added");
        return false;
    }
    // From here the tween's handle refuses Complete and Restart, and finishing doesn't kill it, so
    // the next loop can play it again.
    tween->nested = true;
    tween->autoKill = false;
    // An endless tween would make the sequence's duration infinite.
    if (tween->loops < 0) tween->loops = 1;
    // A tween at 1 with delay 0.5 and two loops of 2 seconds ends at 5.5. One ending earlier
    // leaves the duration alone.
    duration = float(std::max<double>(duration, start + tween->fullDuration()));
    Place(Item{start, tween, {}, false});
    return true;
}

bool SequenceCore::AddCallback(double start, std::function<void()> fn) {
    if (!Open("add a callback")) return false;
    duration = float(std::max<double>(duration, start));
    Place(Item{start, nullptr, std::move(fn), false});
    return true;
}

bool SequenceCore::Shift(double seconds) {
    if (!Open("add an interval")) return false;
    for (Item& i : items) i.start += seconds;
    // Moves along with the items, so a following Join still meets the item added last.
    lastStart += seconds;
    duration += float(seconds);
    return true;
}

void SequenceCore::ApplyLoop(int, double seconds) {
    // Easing bends the sequence's clock, not the items' values. The clamp keeps an overshooting
    // curve such as OutBack within the duration.
    if (duration > 0 && ease != Ease::Linear)
        seconds = std::clamp(double(EaseValue(ease, float(seconds / duration))), 0.0, 1.0) * duration;
    // A callback may kill the sequence, so that is tested before each item.
    for (size_t n = 0; n < items.size() && !killed; ++n) {
        Item& i = items[n];
        if (seconds < i.start) break; // sorted: nothing later has begun
        if (i.callback) {
            if (!i.fired) {
                // Marked before the call, so a callback that moves the sequence again doesn't run
                // twice.
                i.fired = true;
                i.callback();
            }
        } else if (!i.tween->killed && !i.tween->completed) {
            // May lie beyond the tween's end; GoTo then applies its final state and completes it.
            i.tween->GoTo(seconds - i.start);
        }
    }
}

void SequenceCore::OnRewind() {
    for (Item& i : items) {
        i.fired = false;
        if (i.tween) i.tween->Rewind();
    }
}

} // namespace hideout
