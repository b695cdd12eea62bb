/*
 * Merges the bounds of an object's colliders into one box through the EncapsulatedBounds template.
 */
#include "platform/physics/PhysicsBounds.h"

#include "platform/core/ComponentBounds.h"
#include "platform/physics/Collider.h"

namespace hideout {

Bounds PhysicsBounds::OfColliders(const GameObject& object) { return EncapsulatedBounds<Collider>(object); }

} // namespace hideout
