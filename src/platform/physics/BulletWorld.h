#pragma once
// The Bullet objects behind the physics components. Included by this module's sources only.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeInstance.h"
#include "platform/physics/TransformChain.h"

namespace hideout {

class CharacterController;
class Collider;
class GameObject;
class Joint;
class PhysicsWorld;
class Transform;
struct BodySlot;
struct ColliderSlot;

// One Bullet collision object: a standalone collider, a rigid body (a compound of its solid
// convex colliders) or a character controller's capsule.
struct ObjectEntry {
    enum class Kind { Collider, Body, Controller };
    Kind kind = Kind::Collider;
    btCollisionObject* object = nullptr;  // owned by the slot holding the entry
    std::vector<ColliderSlot*> colliders; // for a body: in compound child order
    uint32_t layerBits = 0;
    bool anySolid = false;
    bool anyTrigger = false;
    bool phantom = false;     // a body without solid colliders touches nothing
    BodySlot* body = nullptr; // the body it is or moves with
    CharacterController* controller = nullptr;
    const Transform* transform = nullptr;

    bool moving() const { return kind != Kind::Collider || body != nullptr; }
    void Refresh();
};

struct ColliderSlot {
    // Read at every sync: kept together.
    Collider* collider = nullptr;
    const Transform* transform = nullptr; // the collider's, cached
    const GameObject* object = nullptr;
    TransformChain chain;
    ColliderFields fields; // as last described
    int layer = 0;
    bool trigger = false;
    bool scaleStale = false;
    bool inCompound = false;
    bool valid = false;
    BodySlot* body = nullptr; // attached body

    CharacterController* controller = nullptr;
    uint64_t id = 0;
    size_t index = 0; // in BulletWorld::colliders_
    Vector3 scale = Vector3::one();
    int childIndex = -1;
    btTransform local = btTransform::getIdentity(); // in the body's frame, when in its compound
    ShapeInstance shape;
    std::unique_ptr<btCollisionObject> own;
    ObjectEntry ownEntry;

    ObjectEntry* entry();
    // Where the shape is in Bullet now.
    btTransform WorldPose() const;
    // Where the transform puts the shape.
    btTransform PoseFromTransform() const;
    const Transform* chainStop() const;
};

struct BodySlot {
    struct Params {
        float mass = 1, drag = 0, angularDrag = 0;
        bool useGravity = true, kinematic = false;
        uint32_t constraints = 0;
        CollisionDetectionMode mode = CollisionDetectionMode::Discrete;
        Vector3 gravity;
        bool operator==(const Params& o) const {
            return mass == o.mass && drag == o.drag && angularDrag == o.angularDrag && useGravity == o.useGravity &&
                   kinematic == o.kinematic && constraints == o.constraints && mode == o.mode && gravity.Equals(o.gravity);
        }
    };

    Rigidbody* rb = nullptr;
    uint64_t id = 0;
    size_t index = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;
    ObjectEntry entry;
    std::vector<ColliderSlot*> attached;
    btVector3 com{0, 0, 0}; // centre of mass in the object's frame, world units
    TransformChain chain;
    uint64_t version = 0; // the transform's world version when the chain was last compared
    Vector3 scale = Vector3::one();
    Params applied;
    uint64_t generation = 0;
    int depth = 0;
    bool dirty = true;
    // Step bookkeeping.
    btTransform before = btTransform::getIdentity();
    btVector3 velocityBefore{0, 0, 0};
    bool hasMovePosition = false, hasMoveRotation = false, moved = false;
    btVector3 movePosition{0, 0, 0};
    btQuaternion moveRotation = btQuaternion::getIdentity();
    btVector3 pendingForce{0, 0, 0}, pendingTorque{0, 0, 0};

    bool continuous() const { return applied.mode != CollisionDetectionMode::Discrete && !applied.kinematic; }
};

struct JointSlot {
    Joint* joint = nullptr;
    size_t index = 0;
    // The joint object's Rigidbody as last looked up, with the world's body generation then.
    Ref<Rigidbody> own;
    bool ownFound = false;
    uint64_t ownLookup = UINT64_MAX; // none yet
    std::unique_ptr<btTypedConstraint> constraint;
    BodySlot* a = nullptr;
    BodySlot* b = nullptr;
    uint64_t genA = 0, genB = 0;
    bool framesKnown = false;
    bool toWorld = false;
    btTransform frameA, frameB; // in each object's frame (world units); frameB in world when toWorld
};

struct SweepResult {
    ColliderSlot* slot = nullptr;
    float fraction = 1.0f;
    btVector3 point{0, 0, 0};
    btVector3 normal{0, 0, 0};
};

class BulletWorld {
public:
    explicit BulletWorld(PhysicsWorld& owner);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);

    // Brings transforms, fields, bodies and joints into Bullet (before a step, or when asked); the
    // colliders only when a query would not find the world up to date.
    void Sync(bool beforeStep = false);
    // Before a query: the shapes only, and only when something a query sees may have changed.
    void SyncForQuery();
    bool UpToDate() const;
    // A collider's setting changed: the next sync looks at every collider's settings.
    void MarkStale() { stale_ = settingsEdited_ = true; }
    // After a sync, a number that changes whenever what a query of these layers can meet may have
    // changed: a shape of one of them placed, moved, reshaped, added or removed.
    uint64_t QueryVersion(uint32_t layerMask);
    // Syncs asked for, and those that looked at the world (the others found it up to date).
    uint64_t askedSyncs() const { return askedSyncs_; }
    uint64_t fullSyncs() const { return fullSyncs_; }
    void Step(float seconds);

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask, QueryTriggerInteraction q,
                 RaycastHit* closest, std::vector<RaycastHit>* all);
    bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t mask,
                    QueryTriggerInteraction q, RaycastHit& hit);
    // Returns whether anything overlaps; fills `out` when given.
    bool OverlapSphere(const Vector3& center, float radius, uint32_t mask, QueryTriggerInteraction q,
                       std::vector<Collider*>* out);

    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (collide_[a & 31] >> (b & 31)) & 1u; }

    // Character controller support. Closest solid hit of the capsule moved between the centres.
    bool SweepController(ColliderSlot& cc, const btVector3& from, const btVector3& to, SweepResult& hit);
    // How far the capsule at `center` must move to leave what it penetrates (a few passes).
    btVector3 Depenetrate(ColliderSlot& cc, const btVector3& center);
    // Whether a ray down from `from` meets walkable ground (normal y at least minUp) the
    // controller stands on.
    bool ControllerGround(ColliderSlot& cc, const btVector3& from, float length, float minUp);
    // After the controller's transform was written: moves its capsule there.
    void PlaceController(ColliderSlot& cc);

    // Builds a throwaway shape for a collider that is not in the world.
    static bool DescribeDetached(const Collider& c, ShapeInstance& shape, btTransform& pose);
    static bool ResolveTriggers(QueryTriggerInteraction q);
    // Rebuilds the body's Bullet object at the next sync (kinematic switch, mass...).
    void MarkDirty(BodySlot& b);
    static void FillHit(ColliderSlot& slot, const btTransform& pose, const btVector3& point, const btVector3& normal,
                        float distance, int triangle, RaycastHit& hit);

    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    bool PairAllowed(const ObjectEntry& a, const ObjectEntry& b) const;
    static ColliderSlot* SlotOf(const ObjectEntry& e, int childIndex);
    PhysicsWorld& owner() { return owner_; }

private:
    struct PairFilter : btOverlapFilterCallback {
        BulletWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct Contact {
        Ref<Collider> a, b;
        ColliderSlot* sa = nullptr;
        ColliderSlot* sb = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normalTowardA{0, 1, 0};
        btVector3 relativeVelocity{0, 0, 0}; // a minus b
    };
    struct PairKey {
        uint64_t a, b;
        bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct Notice {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        Ref<Collider> a, b;
        Collision forA, forB;
    };

    BodySlot* FindBody(const Collider& c) const;
    void Attach(ColliderSlot& s);
    void Detach(ColliderSlot& s);
    void CreateOwn(ColliderSlot& s);
    void DestroyOwn(ColliderSlot& s);
    void MoveSlot(ColliderSlot& s);
    void Bring(bool beforeStep, bool joints);
    void SyncCollider(ColliderSlot& s);
    void Rewatch(size_t index);
    void Unwatch(const ColliderSlot& s) {
        if (s.index < watch_.size()) watch_[s.index].simple = false;
        stale_ = true;
    }
    void SyncBody(BodySlot& b, bool beforeStep);
    void Unbuild(BodySlot& b);
    void Rebuild(BodySlot& b);
    void ApplyParams(BodySlot& b, const BodySlot::Params& p);
    BodySlot::Params ReadParams(const BodySlot& b) const;
    btTransform ObjectFrame(const BodySlot& b) const;
    void WriteBack(BodySlot& b);
    void SyncJoint(JointSlot& j);
    void RemoveConstraint(JointSlot& j);
    void RemoveConstraintsOf(const BodySlot& b);
    void SweepTriggers(BodySlot& b, std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& hits);
    void GatherContacts(const std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& swept);
    void AddContact(std::unordered_map<PairKey, Contact, PairHash>& into, ColliderSlot* s0, ColliderSlot* s1,
                    const btVector3& point, const btVector3& normalToward0);
    btVector3 VelocityOf(const ColliderSlot& s) const;
    Collision MakeCollision(const Contact& c, bool forA) const;
    static PairKey KeyOf(const ColliderSlot& a, const ColliderSlot& b);
    void Deliver(std::vector<Notice>& notices);
    void DropContactsOf(uint64_t colliderId);
    // Bullet's copy of shapes on these layers changed.
    void Touched(uint32_t layerBits) {
        for (; layerBits; layerBits &= layerBits - 1) ++layerChanges_[__builtin_ctz(layerBits)];
    }
    static uint32_t BitOf(int layer) { return 1u << (layer & 31); }

    PhysicsWorld& owner_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;
    uint32_t collide_[32];
    bool matrixDirty_ = false;
    // A dense copy of what each collider's sync reads, so the usual "nothing changed" check
    // touches as little memory as possible. Parallel to colliders_.
    struct Watch {
        const Transform* t = nullptr;
        const GameObject* object = nullptr;
        Collider* collider = nullptr;
        uint64_t version = 0; // the transform's world version at the last sync
        ColliderFields fields;
        int layer = 0;
        bool triggerField = false;
        bool onBody = false; // on its body's own object: moves only with the body
        bool simple = false; // nothing pending: the quick check is complete
    };
    std::vector<std::unique_ptr<ColliderSlot>> colliders_;
    std::vector<Watch> watch_;
    std::vector<std::unique_ptr<BodySlot>> bodies_;
    uint64_t bodyGeneration_ = 0; // bumped whenever a body enters or leaves
    std::vector<std::unique_ptr<JointSlot>> joints_;
    std::unordered_map<PairKey, Contact, PairHash> contacts_;
    // Pairs Bullet sees closing in but not yet touching: the relative velocity (a minus b)
    // before the step they were first seen, which the solver may already have taken away.
    std::unordered_map<PairKey, btVector3, PairHash> approach_;
    bool stepping_ = false;
    // What the last full sync saw: while all of it reads the same, queries need no sync.
    bool stale_ = true;
    bool settingsEdited_ = true;
    uint64_t seenMoves_ = 0, seenLayers_ = 0, seenMeshes_ = 0;
    uint64_t askedSyncs_ = 0, fullSyncs_ = 0;
    uint64_t layerChanges_[32] = {};
};

} // namespace hideout
