#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace hideout {

class PhysicsWorld;
class Rigidbody;
struct JointSlot;

// Links the Rigidbody on this object to `connectedBody` (or to the world when empty). Built
// once both bodies are in the world, from their poses at that moment; the two bodies do not
// collide with each other. The limits are read when the joint is built.
class Joint : public Component {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor = Vector3::zero();         // this object's local space
    Vector3 axis = Vector3(1.0f, 0.0f, 0.0f); // this object's local space

    bool isBuilt() const;

protected:
    Joint();
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    JointSlot* slot_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

} // namespace hideout
