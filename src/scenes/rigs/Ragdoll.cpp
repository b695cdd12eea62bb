/*
 * Turns a humanoid skeleton into a chain of rigid bodies that can switch between following
 * animation and falling under physics. Build walks the kBodies table once, adding a kinematic
 * body, a disabled collider and a joint to the bones it finds, and keeps the bodies and colliders
 * in two lists. SetRagdollActive flips those lists together with the Animator and
 * CharacterController. FixedUpdate watches the first body in the list and, when it stops being
 * kinematic, calls Collapse once to push the figure off balance.
 */
#include "scenes/rigs/Ragdoll.h"

#include <string>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/HumanoidRig.h"

namespace hideout {

namespace {

enum class Shape { Box, Capsule, Sphere };
enum class Link { None, Cone, Knee, Elbow };

// One table row for each body. Rows must list a parent before its children, because Build joins a
// body to the Rigidbody already added to the parent bone. "Hips" comes first, with an empty
// parent, so it gets no joint and is the body FixedUpdate watches when that bone exists.
struct BodyDef {
    const char* bone;
    const char* parent; // the bone whose body this one hangs from
    Shape shape;
    Vector3 center;
    // Which components count depends on the shape: {0.06, 0.33, 0} on an upper arm means radius
    // 0.06 and height 0.33, while the head reads just x, 0.15, as its radius.
    Vector3 size; // box size; capsule (radius, height, -); sphere (radius, -, -)
    float mass;
    Link link;
    // Cone-twist set-up: twist axis, swing axis and the limits in degrees.
    Vector3 axis;
    Vector3 swingAxis;
    float twistLow, twistHigh, swing1, swing2;
};

// Limbs hang along -y in the bind pose; the twist axis runs along the limb.
// One body a row.
// clang-format off
constexpr BodyDef kBodies[] = {
    {"Hips", "", Shape::Box, {0, -0.02f, 0}, {0.3f, 0.2f, 0.2f}, 12.0f, Link::None, {}, {}, 0, 0, 0, 0},
    {"Chest", "Hips", Shape::Box, {0, 0.05f, 0}, {0.36f, 0.42f, 0.21f}, 14.0f, Link::Cone, {0, 1, 0}, {1, 0, 0}, -15, 15, 25, 15},
    {"Head", "Chest", Shape::Sphere, {0, 0.12f, 0}, {0.15f, 0, 0}, 5.0f, Link::Cone, {0, 1, 0}, {1, 0, 0}, -40, 40, 35, 25},
    {"UpperArm.L", "Chest", Shape::Capsule, {0, -0.13f, 0}, {0.06f, 0.33f, 0}, 2.5f, Link::Cone, {0, -1, 0}, {0, 0, 1}, -45, 45, 80, 70},
    {"UpperArm.R", "Chest", Shape::Capsule, {0, -0.13f, 0}, {0.06f, 0.33f, 0}, 2.5f, Link::Cone, {0, -1, 0}, {0, 0, 1}, -45, 45, 80, 70},
    {"LowerArm.L", "UpperArm.L", Shape::Capsule, {0, -0.19f, 0}, {0.05f, 0.42f, 0}, 2.0f, Link::Elbow, {1, 0, 0}, {}, 0, 0, 0, 0},
    {"LowerArm.R", "UpperArm.R", Shape::Capsule, {0, -0.19f, 0}, {0.05f, 0.42f, 0}, 2.0f, Link::Elbow, {1, 0, 0}, {}, 0, 0, 0, 0},
    {"UpperLeg.L", "Hips", Shape::Capsule, {0, -0.2f, 0}, {0.085f, 0.5f, 0}, 8.0f, Link::Cone, {0, -1, 0}, {1, 0, 0}, -20, 20, 70, 30},
    {"UpperLeg.R", "Hips", Shape::Capsule, {0, -0.2f, 0}, {0.085f, 0.5f, 0}, 8.0f, Link::Cone, {0, -1, 0}, {1, 0, 0}, -20, 20, 70, 30},
    {"LowerLeg.L", "UpperLeg.L", Shape::Capsule, {0, -0.23f, 0}, {0.065f, 0.55f, 0}, 5.0f, Link::Knee, {1, 0, 0}, {}, 0, 0, 0, 0},
    {"LowerLeg.R", "UpperLeg.R", Shape::Capsule, {0, -0.23f, 0}, {0.065f, 0.55f, 0}, 5.0f, Link::Knee, {1, 0, 0}, {}, 0, 0, 0, 0},
};
// clang-format on

// Hinge angles about the bone's +x: knees fold the shin backwards, elbows the forearm forwards.
constexpr JointLimits kKnee{0.0f, 140.0f};
// The sign is opposite to the knee's because both hinges turn about the same +x axis.
constexpr JointLimits kElbow{-140.0f, 0.0f};
// How the body gives way when it goes limp (radians per second about the character's right).
constexpr float kTipForward = 2.5f;
// Positive like the knee's range of 0 to 140 degrees, so the push folds the shin the way its hinge
// allows instead of pressing against the limit.
constexpr float kKneesGive = 5.0f;

} // namespace

// Returns null for a null root. Bones that are not found are skipped, so the lists may be shorter
// than the table. Call it once for a rig, since a second call would add another set of components.
Ragdoll* Ragdoll::Build(GameObject* rigRoot) {
    if (!rigRoot) return nullptr;
    auto* ragdoll = rigRoot->AddComponent<Ragdoll>();
    Transform* root = rigRoot->transform();
    for (const BodyDef& def : kBodies) {
        Transform* bone = FindBone(root, def.bone);
        if (!bone) continue;
        GameObject* go = bone->gameObject();
        go->SetLayer(GameLayers::Ragdoll);
        auto* body = go->AddComponent<Rigidbody>();
        body->mass = def.mass;
        // Kinematic from the start, so the bone stays under the animation's control until the
        // ragdoll is switched on.
        body->SetIsKinematic(true);
        body->useGravity = true;
        body->angularDrag = 0.3f;
        Collider* collider = nullptr;
        switch (def.shape) {
            case Shape::Box:
                collider = go->AddComponent<BoxCollider>(def.size, def.center);
                break;
            case Shape::Capsule:
                collider = go->AddComponent<CapsuleCollider>(def.size.x, def.size.y, 1, def.center);
                break;
            case Shape::Sphere:
                collider = go->AddComponent<SphereCollider>(def.size.x, def.center);
                break;
        }
        collider->SetEnabled(false);
        // Both lists grow together, so a body and its collider share an index.
        ragdoll->bodies_.emplace_back(body);
        ragdoll->colliders_.emplace_back(collider);

        Transform* parentBone = *def.parent ? FindBone(root, def.parent) : nullptr;
        Rigidbody* parentBody = parentBone ? parentBone->gameObject()->GetComponent<Rigidbody>() : nullptr;
        // A body without a parent body stays in the lists but hangs from nothing, which is how the
        // hips are the free root of the chain.
        if (!parentBody) continue;
        if (def.link == Link::Cone) {
            auto* joint = go->AddComponent<CharacterJoint>();
            joint->connectedBody = parentBody;
            joint->axis = def.axis;
            joint->swingAxis = def.swingAxis;
            joint->lowTwistLimit = def.twistLow;
            joint->highTwistLimit = def.twistHigh;
            joint->swing1Limit = def.swing1;
            joint->swing2Limit = def.swing2;
        } else {
            auto* joint = go->AddComponent<HingeJoint>();
            joint->connectedBody = parentBody;
            joint->axis = def.axis;
            joint->useLimits = true;
            joint->limits = def.link == Link::Knee ? kKnee : kElbow;
        }
    }
    return ragdoll;
}

// Switches the whole rig one way or the other. The bodies start from rest, and the push from
// Collapse comes in a later fixed step, so the zeroing here does not wipe it out.
void Ragdoll::SetRagdollActive(bool active) {
    active_ = active;
    for (const auto& body : bodies_) {
        if (!body) continue;
        if (active) {
            body->SetIsKinematic(false);
            body->useGravity = true;
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        } else {
            body->SetIsKinematic(true);
        }
    }
    for (const auto& collider : colliders_)
        if (collider) collider->SetEnabled(active);
    // The Animator and the mover must be off while physics owns the bones, or they would go on
    // driving the same pose and position.
    if (auto* animator = GetComponent<Animator>()) animator->SetEnabled(!active);
    if (auto* mover = GetComponentInParent<CharacterController>(true)) mover->SetEnabled(!active);
}

// Compares this step with the last one, so Collapse runs on the change to physical and not on each
// step of the fall. Going kinematic again clears wasPhysical_ and arms it for the next fall.
void Ragdoll::FixedUpdate() {
    const Rigidbody* hips = bodies_.empty() ? nullptr : bodies_.front().get();
    const bool physical = hips && !hips->isKinematic();
    if (physical && !wasPhysical_) Collapse();
    wasPhysical_ = physical;
}

// Adds to the present velocities, so motion a body already has is kept. Arms, head and upper legs
// get no push of their own and are dragged along by their joints.
void Ragdoll::Collapse() {
    const Vector3 right = transform()->right();
    for (const auto& ref : bodies_) {
        Rigidbody* body = ref.get();
        if (!body) continue;
        const std::string& bone = body->gameObject()->name();
        if (bone == "Hips" || bone == "Chest") {
            body->SetVelocity(body->velocity() + Vector3(0.0f, -1.0f, 0.0f));
            body->SetAngularVelocity(body->angularVelocity() + right * kTipForward);
        } else if (bone.rfind("LowerLeg", 0) == 0) {
            body->SetAngularVelocity(body->angularVelocity() + right * kKneesGive);
        }
    }
}

} // namespace hideout
