#pragma once
#include "platform/math/Bounds.h"

namespace hideout {

class GameObject;

struct PhysicsBounds {
    // World box around the enabled colliders of the object and its active children;
    // empty bounds at the object's position when there are none.
    static Bounds OfColliders(const GameObject& object);
};

} // namespace hideout
