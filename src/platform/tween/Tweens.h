#pragma once
#include <functional>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"

namespace hideout {

class Object;

// Making and finding tweens on the current engine. A tween moves a value from what the getter
// reads when it starts (after its delay) to `endValue` over `duration` seconds (negative and
// non-finite durations give 0: it jumps to the end on its first step).
class Tweens {
public:
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 endValue, float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 endValue, float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color endValue, float duration);

    // Kill the top-level tweens with this id (an empty id names none) or target; `complete` jumps them
    // to their end first. Return how many were killed.
    static int Kill(std::string_view id, bool complete = false);
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    // Restarts the tweens with this id that are still alive (see Tween::SetAutoKill); returns how many.
    static int Restart(std::string_view id);
    // A tween with this id / target is alive and not complete.
    static bool IsTweening(std::string_view id);
    static bool IsTweening(const Object* target);
    static int activeCount();
};

} // namespace hideout
