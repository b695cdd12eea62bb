/*
 * Stands one object on the front of a wall: it starts at the wall's bounds centre and moves out
 * along the wall's forward by both half depths.
 */
#include "cameras/WallSnapper.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/render/MeshRenderer.h"

namespace hideout {

void WallSnapper::SnapToWall() {
    Transform* object = objectToSnap.get();
    Transform* w = wall.get();
    if (!object || !w) return;
    auto* wallRenderer = w->gameObject()->GetComponent<MeshRenderer>();
    auto* objectRenderer = object->gameObject()->GetComponent<MeshRenderer>();
    if (!wallRenderer || !objectRenderer) {
        Log::Warning("Wall or Object is missing a Renderer.");
        return;
    }
    const Vector3 forward = w->forward();
    // With the wall centred at z 2, half depths 0.1 and 0.05 and forward +z, the object lands at z
    // 2.15.
    object->SetPosition(wallRenderer->bounds().center + forward * wallRenderer->bounds().extents.z +
                        forward * objectRenderer->bounds().extents.z);
    object->SetRotation(Quaternion::LookRotation(-forward, Vector3::up()));
}

} // namespace hideout
