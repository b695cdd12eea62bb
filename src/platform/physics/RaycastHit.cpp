/*
 * Resolves a hit to its scene objects, giving null without a collider, though a body alone still
 * yields its transform.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hideout {

Transform* RaycastHit::transform() const {
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

} // namespace hideout
