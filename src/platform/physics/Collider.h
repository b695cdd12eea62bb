#pragma once
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace hideout {

class BulletWorld;
class PhysicsWorld;
class Rigidbody;
struct ColliderFields;
struct ColliderSlot;
struct ShapeDesc;

// Base of the physics shapes. Their settings are set through setters, which tell the world to
// bring the shape in at its next sync (before each step and query). The layer is the object's
// layer; the object's lossy scale applies. A collider belongs to the nearest Rigidbody on its
// object or its parents, else it is static.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { Set(isTrigger_, trigger); }

    // World-space box around the shape.
    Bounds bounds() const;
    // Nearest point of the shape to `point`; `point` itself when inside.
    Vector3 ClosestPoint(const Vector3& point) const;
    Rigidbody* attachedRigidbody() const;
    // This collider only, whatever its layer; a ray starting inside it does not hit.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

protected:
    Collider();
    void OnEnable() override;
    void OnDisable() override;

    // Shape in world units for the object's lossy scale, centred on the collider's centre.
    virtual void Describe(const Vector3& lossyScale, ShapeDesc& desc) const = 0;
    // The fields Describe reads, for change checks.
    virtual void Fields(ColliderFields& fields) const = 0;
    // Every setter of a field the shape depends on goes through here.
    template <class T>
    void Set(T& field, const T& value) {
        field = value;
        Edited();
    }

private:
    void Edited();
    bool isTrigger_ = false;
    friend class BulletWorld;
    friend class CharacterController;
    ColliderSlot* slot_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

} // namespace hideout
