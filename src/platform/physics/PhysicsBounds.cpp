#include "platform/physics/PhysicsBounds.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace hideout {

namespace {

template <class T>
Bounds Encapsulated(const GameObject& object) {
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

} // namespace

Bounds PhysicsBounds::OfRenderers(const GameObject& object) { return Encapsulated<MeshRenderer>(object); }

Bounds PhysicsBounds::OfColliders(const GameObject& object) { return Encapsulated<Collider>(object); }

} // namespace hideout
