/*
 * Builds tweens for properties of widgets and transforms. Each shortcut gives On a small reader
 * and writer for one property; On wraps them in a guarded getter and setter, creates the tween
 * through Tweens::To and sets its target. DOText differs in that it animates a number of visible
 * characters and turns that number into text.
 */
#include "platform/tween/UiTweens.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Transform.h"
#include "platform/tween/RichTextReveal.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hideout {
namespace {

// Getter and setter reach the target through a handle, so a destroyed one is never touched.
template <class T, class V, class Get, class Set>
Tween On(T* target, V to, float duration, Get get, Set set) {
    if (!target) return {};
    Ref<T> ref(target);
    // With the target gone, the getter returns a default value and the setter does nothing. Both
    // lambdas hold copies of get and set, so what those capture lives as long as the lambdas do.
    Tween tween = Tweens::To(std::function<V()>([ref, get]() -> V { return ref ? get(*ref) : V{}; }),
                             std::function<void(V)>([ref, set](V v) {
                                 if (ref) set(*ref, v);
                             }),
                             to, duration);
    tween.SetTarget(target);
    return tween;
}

} // namespace

Tween DOFade(CanvasGroup* group, float to, float duration) {
    return On(
        group, to, duration, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; });
}

Tween DOFade(Graphic* graphic, float to, float duration) {
    // Writes the alpha channel alone, so other code may change the rest of the colour during a
    // fade. DOColor writes the whole colour and would compete with this tween for alpha.
    return On(
        graphic, to, duration, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
}

Tween DOColor(Graphic* graphic, const Color& to, float duration) {
    return On(
        graphic, to, duration, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; });
}

Tween DOFillAmount(Image* image, float to, float duration) {
    // The end value is clamped here and each written value again in the setter, since a fill that
    // starts at 1.5, for example, passes through values above 1 on its way down.
    return On(
        image, std::clamp(to, 0.0f, 1.0f), duration, [](Image& i) { return i.fillAmount; },
        [](Image& i, float f) { i.fillAmount = std::clamp(f, 0.0f, 1.0f); });
}

Tween DOScale(Transform* transform, const Vector3& to, float duration) {
    return On(
        transform, to, duration, [](Transform& t) { return t.localScale(); },
        [](Transform& t, Vector3 s) { t.SetLocalScale(s); });
}

Tween DOScale(Transform* transform, float to, float duration) { return DOScale(transform, Vector3(to, to, to), duration); }

Tween DOScale(RectTransform* rect, const Vector3& to, float duration) {
    return On(
        rect, to, duration, [](RectTransform& r) { return r.localScale; }, [](RectTransform& r, Vector3 s) { r.localScale = s; });
}

Tween DOScale(RectTransform* rect, float to, float duration) { return DOScale(rect, Vector3(to, to, to), duration); }

Tween DOAnchorPos(RectTransform* rect, const Vector2& to, float duration) {
    return On(
        rect, to, duration, [](RectTransform& r) { return r.anchoredPosition; },
        [](RectTransform& r, Vector2 p) { r.anchoredPosition = p; });
}

Tween DOMove(Transform* transform, const Vector3& to, float duration) {
    return On(
        transform, to, duration, [](Transform& t) { return t.position(); }, [](Transform& t, Vector3 p) { t.SetPosition(p); });
}

Tween DOText(Text* text, std::string fullText, float duration) {
    if (!text) return {};
    // The tag list is fixed when the tween is made; switching richText later does not change how
    // this text is split.
    const std::vector<std::string> tags = text->richText ? std::vector<std::string>{"b", "color"} : std::vector<std::string>{};
    // Held by shared_ptr because copying a std::function copies its lambda; the copies then share
    // one RichTextReveal.
    auto reveal = std::make_shared<const RichTextReveal>(fullText, tags);
    const float count = float(reveal->visibleCount());
    // The getter ignores the current text and returns 0, which makes the reveal start from
    // nothing.
    return On(
        text, count, duration, [](Text&) { return 0.0f; },
        [reveal](Text& t, float shown) {
            // Rounds to the nearest whole count: 3.4 shows 3 characters and 3.5 shows 4. Values
            // below zero count as 0.
            std::string next = reveal->Prefix(int(std::lround(std::max(shown, 0.0f))));
            // Many frames can fall between two characters, so the text is set only when the prefix
            // has changed.
            if (next != t.text()) t.SetText(std::move(next));
        });
}

} // namespace hideout
