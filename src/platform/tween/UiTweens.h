#pragma once
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace hideout {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;
class Transform;

// Shortcuts on widgets and transforms. Each tween targets what it moves (Tweens::Kill(target)
// finds it; it dies silently with it). A null target gives an empty tween.
Tween DOFade(CanvasGroup* group, float to, float duration);
Tween DOFade(Graphic* graphic, float to, float duration); // images and texts: colour alpha
Tween DOColor(Graphic* graphic, const Color& to, float duration);
Tween DOFillAmount(Image* image, float to, float duration);             // kept within 0..1
Tween DOScale(Transform* transform, const Vector3& to, float duration); // local scale
Tween DOScale(Transform* transform, float to, float duration);
Tween DOScale(RectTransform* rect, const Vector3& to, float duration);
Tween DOScale(RectTransform* rect, float to, float duration);
Tween DOAnchorPos(RectTransform* rect, const Vector2& to, float duration);
Tween DOMove(Transform* transform, const Vector3& to, float duration); // world position
// Reveals `fullText` one visible character at a time from an empty text. With the Text's richText
// on, <b> and <color> tags go in whole and stay closed at every step; off, they are characters.
Tween DOText(Text* text, std::string fullText, float duration);

} // namespace hideout
