#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

class PhysicsWorld;
struct BodySlot;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Bit flags for Rigidbody::constraints (world axes).
namespace RigidbodyConstraints {
constexpr uint32_t None = 0;
constexpr uint32_t FreezePositionX = 1u << 1;
constexpr uint32_t FreezePositionY = 1u << 2;
constexpr uint32_t FreezePositionZ = 1u << 3;
constexpr uint32_t FreezeRotationX = 1u << 4;
constexpr uint32_t FreezeRotationY = 1u << 5;
constexpr uint32_t FreezeRotationZ = 1u << 6;
constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
} // namespace RigidbodyConstraints

// A simulated body made of the colliders on its object and its children (down to the next
// body). Its centre of mass is the volume-weighted centre of those colliders. The fields are
// read before every step. Non-kinematic bodies write their pose to the transform after each step;
// kinematic bodies follow their transform (or MovePosition/MoveRotation) and push others.
// Continuous modes sweep the body each step, so fast small bodies hit thin ones; this needs
// the body's solid part to be one collider centred on it (as a bullet is). Trigger colliders
// of such a body report everything their sweep crossed.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f; // linear velocity loss per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    uint32_t constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    bool isKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const; // radians per second, world axes
    void SetAngularVelocity(const Vector3& w);

    // Force and Acceleration act during the next step; Impulse and VelocityChange at once.
    // Ignored by kinematic bodies.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    Vector3 worldCenterOfMass() const;
    // Moves the body during the next step (kinematic bodies push what they meet on the way).
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    bool kinematic_ = false;
    // Kept while the body is out of the world.
    Vector3 velocity_;
    Vector3 angularVelocity_;
    BodySlot* slot_ = nullptr;
    PhysicsWorld* world_ = nullptr;
};

} // namespace hideout
