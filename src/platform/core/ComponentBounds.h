#pragma once
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Bounds.h"

namespace hideout {

// World box around the `bounds()` of every enabled T on the object and its active children;
// empty bounds at the object's position when there are none.
template <class T>
Bounds EncapsulatedBounds(const GameObject& object) {
    bool any = false;
    Bounds out(object.transform()->position(), Vector3::zero());
    for (T* item : object.GetComponentsInChildren<T>()) {
        if (!item->enabled()) continue;
        if (!any)
            out = item->bounds();
        else
            out.Encapsulate(item->bounds());
        any = true;
    }
    return out;
}

} // namespace hideout
