#pragma once
#include <functional>
#include <vector>

#include "platform/tween/Tween.h"

namespace hideout {

// Tweens, intervals and callbacks laid out on one timeline and played as one tween. Items are
// added before the sequence starts; an added tween is driven by the sequence from then on (its own
// time mode is ignored, endless loops count once). Join puts a tween at the start of the item added
// last. Yoyo loops play a sequence like Restart loops. Items at the same time run in the order added.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create(); // runs on the current engine's TweenRunner

    Sequence& Append(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
    Sequence& PrependInterval(float seconds);

    Sequence& SetEase(Ease ease) {
        Tween::SetEase(ease);
        return *this;
    }
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetUpdate(bool realTime) {
        Tween::SetUpdate(realTime);
        return *this;
    }
    Sequence& SetId(std::string id) {
        Tween::SetId(std::move(id));
        return *this;
    }
    Sequence& SetTarget(Object* target) {
        Tween::SetTarget(target);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& OnStart(std::function<void()> fn) {
        Tween::OnStart(std::move(fn));
        return *this;
    }
    Sequence& OnComplete(std::function<void()> fn) {
        Tween::OnComplete(std::move(fn));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> fn) {
        Tween::OnUpdate(std::move(fn));
        return *this;
    }

private:
    explicit Sequence(std::shared_ptr<TweenCore> core) : Tween(std::move(core)) {}
};

// The timeline behind a Sequence.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween; // or
        std::function<void()> callback;
        bool fired = false;
    };
    SequenceCore() { ease = Ease::Linear; }
    // False (with a warning) when the sequence already started or the tween cannot be nested.
    bool Add(double start, const std::shared_ptr<TweenCore>& tween);
    bool AddCallback(double start, std::function<void()> fn);
    bool Shift(double seconds);
    // True while items may still be added; warns otherwise.
    bool Open(const char* what) const;

    std::vector<Item> items;
    double lastStart = 0;

protected:
    void ApplyLoop(int loop, double seconds) override;
    void OnRewind() override;

private:
    void Place(Item item);
};

} // namespace hideout
