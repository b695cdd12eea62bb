/*
 * Creates value tweens, hands them to the current engine's TweenRunner and finds them again by id
 * or target. The To overloads share Make, the Kill family shares KillWhere and both IsTweening
 * forms share AnyWhere. Searches pass over killed and nested tweens, and without an engine or a
 * runner they report 0 or false.
 */
#include "platform/tween/Tweens.h"

#include <cmath>

#include "platform/tween/TweenRunner.h"

namespace hideout {
namespace {

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
    auto core = std::make_shared<ValueTween<T>>();
    core->getter = std::move(getter);
    // An empty setter is allowed: the tween runs and writes nothing, where calling an empty
    // std::function would throw.
    core->setter = [s = std::move(setter)](const T& v) {
        if (s) s(v);
    };
    core->to = endValue;
    core->duration = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
    // The runner's list keeps the tween alive, so it runs on even if the caller discards the
    // returned handle.
    Engine::Current().Service<TweenRunner>().Add(core);
    return Tween(core);
}

TweenRunner* Runner() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<TweenRunner>() : nullptr;
}

template <class Match>
int KillWhere(Match match, bool complete) {
    TweenRunner* r = Runner();
    if (!r) return 0;
    // Killing may run callbacks that make or kill tweens: walk a copy.
    const auto snapshot = r->tweens();
    int count = 0;
    for (const auto& t : snapshot) {
        // The flags are read at each step because a callback from an earlier Kill may have killed
        // a tween further along in the copy; such a tween is not counted.
        if (t->killed || t->nested || !match(*t)) continue;
        Tween(t).Kill(complete);
        ++count;
    }
    return count;
}

template <class Match>
bool AnyWhere(Match match) {
    // The predicates used here only compare fields, so the list cannot change during the walk and
    // no copy is made. Completed tweens do not match, although KillWhere still accepts them.
    if (TweenRunner* r = Runner())
        for (const auto& t : r->tweens())
            if (!t->killed && !t->nested && !t->completed && match(*t)) return true;
    return false;
}

} // namespace

Tween Tweens::To(std::function<float()> g, std::function<void(float)> s, float end, float duration) {
    return Make<float>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector2()> g, std::function<void(Vector2)> s, Vector2 end, float duration) {
    return Make<Vector2>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Vector3()> g, std::function<void(Vector3)> s, Vector3 end, float duration) {
    return Make<Vector3>(std::move(g), std::move(s), end, duration);
}
Tween Tweens::To(std::function<Color()> g, std::function<void(Color)> s, Color end, float duration) {
    return Make<Color>(std::move(g), std::move(s), end, duration);
}

int Tweens::Kill(std::string_view id, bool complete) {
    if (id.empty()) return 0;
    return KillWhere([id](const TweenCore& t) { return t.id == id; }, complete);
}

int Tweens::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    return KillWhere([target](const TweenCore& t) { return t.hasTarget && t.target.get() == target; }, complete);
}

int Tweens::KillAll(bool complete) {
    return KillWhere([](const TweenCore&) { return true; }, complete);
}

int Tweens::Restart(std::string_view id) {
    TweenRunner* r = Runner();
    if (!r || id.empty()) return 0;
    // Restarting goes through a copy as well, so the walk holds even if a restart changes the
    // runner's list. Completed tweens are included, as they are the usual ones to restart.
    const auto snapshot = r->tweens();
    int count = 0;
    for (const auto& t : snapshot)
        if (!t->killed && !t->nested && t->id == id) {
            Tween(t).Restart();
            ++count;
        }
    return count;
}

bool Tweens::IsTweening(std::string_view id) {
    return !id.empty() && AnyWhere([id](const TweenCore& t) { return t.id == id; });
}

bool Tweens::IsTweening(const Object* target) {
    return target && AnyWhere([target](const TweenCore& t) { return t.hasTarget && t.target.get() == target; });
}

int Tweens::activeCount() {
    TweenRunner* r = Runner();
    return r ? r->activeCount() : 0;
}

} // namespace hideout
