/*
 * Turns Bullet's contact manifolds and the separately swept trigger pairs into enter and exit
 * notices. Each pass builds a fresh set of touching pairs, compares it with the set kept from the
 * last pass, and stores the new one before any listener runs. A second map remembers the relative
 * velocity of pairs that are near but not yet touching, so that a later collision can report the
 * approach speed. Pairs are keyed by collider ids in ascending order, and side A is the lower id
 * throughout.
 */
#include "platform/physics/BulletWorld.h"

#include <exception>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletWorldShared.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsListener.h"

namespace hideout {

namespace {

// A new contact counts once the shapes are this close; a known one lasts while Bullet keeps it.
constexpr float kEnterDistance = 0.005f;

} // namespace

// ---------------------------------------------------------------------------------------------
// Contacts and notices.

BulletWorld::PairKey BulletWorld::KeyOf(const ColliderSlot& a, const ColliderSlot& b) {
    // Ordering the ids makes the key independent of Bullet's body order: ids 7 and 3 give {3, 7}
    // either way round.
    return a.id < b.id ? PairKey{a.id, b.id} : PairKey{b.id, a.id};
}

void BulletWorld::AddContact(std::unordered_map<PairKey, Contact, PairHash>& into, ColliderSlot* s0, ColliderSlot* s1,
                             const btVector3& point, const btVector3& normalToward0) {
    if (!s0 || !s1 || s0 == s1 || !LayersCollide(s0->layer, s1->layer)) return;
    const bool first0 = s0->id < s1->id;
    const PairKey key = KeyOf(*s0, *s1);
    // The first point of a pair wins; further points and repeated manifolds add nothing.
    if (into.count(key)) return;
    Contact c;
    c.sa = first0 ? s0 : s1;
    c.sb = first0 ? s1 : s0;
    c.a = c.sa->collider;
    c.b = c.sb->collider;
    c.point = point;
    // The incoming normal points toward s0, so it flips when s0 becomes side B.
    c.normalTowardA = first0 ? normalToward0 : -normalToward0;
    auto seen = approach_.find(key);
    // Prefers the velocity stored while the pair was approaching, since the bodies may have been
    // slowed by now. Otherwise it is A's velocity minus B's.
    c.relativeVelocity = seen != approach_.end() ? seen->second : VelocityOf(*c.sa) - VelocityOf(*c.sb);
    into.emplace(key, std::move(c));
}

void BulletWorld::GatherContacts(const std::vector<std::pair<ColliderSlot*, ColliderSlot*>>& swept) {
    std::unordered_map<PairKey, Contact, PairHash> current;
    std::unordered_map<PairKey, btVector3, PairHash> approaching;
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (!points) continue;
        const ObjectEntry* e0 = EntryOf(m->getBody0());
        const ObjectEntry* e1 = EntryOf(m->getBody1());
        if (!e0 || !e1) continue;
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderSlot* s0 = SlotOf(*e0, pt.m_index0);
            ColliderSlot* s1 = SlotOf(*e1, pt.m_index1);
            if (!s0 || !s1 || s0 == s1) continue;
            // A point the solver pushed on is a contact even while still apart (speculative).
            if (pt.getDistance() > kEnterDistance && !(pt.getAppliedImpulse() > 0.0f)) {
                const PairKey key = KeyOf(*s0, *s1);
                if (!contacts_.count(key)) {
                    if (!approaching.count(key) && LayersCollide(s0->layer, s1->layer)) {
                        auto seen = approach_.find(key);
                        const ColliderSlot& a = s0->id < s1->id ? *s0 : *s1;
                        const ColliderSlot& b = &a == s0 ? *s1 : *s0;
                        // Carries the first velocity seen forward for as long as the pair stays
                        // near, instead of sampling it anew each pass.
                        approaching.emplace(key, seen != approach_.end() ? seen->second : VelocityOf(a) - VelocityOf(b));
                    }
                    continue;
                }
            }
            AddContact(current, s0, s1, pt.getPositionWorldOnB(), pt.m_normalWorldOnB);
        }
    }
    // Runs after the manifolds, so real contact data wins over these entries, which have no normal
    // and use the trigger's origin as their point.
    for (const auto& [trigger, other] : swept)
        AddContact(current, trigger, other, trigger->WorldPose().getOrigin(), btVector3(0, 0, 0));

    std::vector<Notice> notices;
    for (const auto& [key, c] : current) {
        if (contacts_.count(key)) continue;
        Notice n;
        n.a = c.a;
        n.b = c.b;
        if (c.sa->trigger || c.sb->trigger) {
            n.kind = Notice::Kind::TriggerEnter;
        } else {
            const bool dynamicA = c.sa->body && !c.sa->body->applied.kinematic;
            const bool dynamicB = c.sb->body && !c.sb->body->applied.kinematic;
            // Two solids without a dynamic body between them get no notice, yet the pair stays in
            // current and is remembered as touching.
            if (!dynamicA && !dynamicB) continue;
            n.kind = Notice::Kind::CollisionEnter;
            n.forA = MakeCollision(c, true);
            n.forB = MakeCollision(c, false);
        }
        notices.push_back(std::move(n));
    }
    for (const auto& [key, c] : contacts_) {
        // Only pairs with a trigger report an exit; solid contacts end silently.
        if (current.count(key) || !(c.sa->trigger || c.sb->trigger)) continue;
        Notice n;
        n.kind = Notice::Kind::TriggerExit;
        n.a = c.a;
        n.b = c.b;
        notices.push_back(std::move(n));
    }
    // The state is stored before Deliver because listeners run arbitrary code that may change the
    // world. The notices are a local list, so changes to the maps cannot disturb the loop over
    // them.
    contacts_.swap(current);
    // One point of a pair may have been too far while another touched; such a pair counts as a
    // contact only.
    for (const auto& [key, c] : contacts_) approaching.erase(key);
    approach_.swap(approaching);
    Deliver(notices);
}

btVector3 BulletWorld::VelocityOf(const ColliderSlot& s) const {
    // Dynamic bodies use their saved velocityBefore rather than the current value, which the
    // solver may have changed already. Colliders with neither a body nor a controller count as
    // still.
    if (s.body && s.body->body) return s.body->applied.kinematic ? s.body->body->getLinearVelocity() : s.body->velocityBefore;
    if (s.controller) return ToBt(s.controller->velocity());
    return btVector3(0, 0, 0);
}

// Each side sees the normal pointing toward itself and its own velocity minus the other's. If A
// falls at (0,-5,0) onto a still B, A gets (0,-5,0) and B gets (0,5,0).
Collision BulletWorld::MakeCollision(const Contact& c, bool forA) const {
    const ColliderSlot& other = forA ? *c.sb : *c.sa;
    Collision col;
    col.collider = other.collider;
    col.rigidbody = other.body ? other.body->rb : nullptr;
    col.gameObject = other.collider->gameObject();
    col.point = FromBt(c.point);
    col.normal = FromBt(forA ? c.normalTowardA : -c.normalTowardA);
    col.relativeVelocity = FromBt(forA ? c.relativeVelocity : -c.relativeVelocity);
    return col;
}

// Forgets the collider without an exit notice. Contacts hold plain slot pointers which the next
// GatherContacts reads, so this must run before a slot goes away. A pair that still touches
// afterwards counts as new.
void BulletWorld::DropContactsOf(uint64_t colliderId) {
    auto drop = [colliderId](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->first.a == colliderId || it->first.b == colliderId)
                it = map.erase(it);
            else
                ++it;
        }
    };
    drop(contacts_);
    drop(approach_);
}

namespace {

bool Alive(const Ref<Collider>& c) { return c && !c->IsDestroyPending() && !c->gameObject()->IsDestroyPending(); }

// Listener components on the collider's object and on its body's object.
std::vector<Ref<Component>> ListenersOf(Collider& c) {
    // Collects references before any callback runs, so a listener may add or remove components
    // without breaking the loop in Deliver.
    std::vector<Ref<Component>> out;
    auto collect = [&out](GameObject* go) {
        for (auto& comp : go->components())
            if (dynamic_cast<PhysicsListener*>(comp.get()) && comp->isActiveAndEnabled() && !comp->IsDestroyPending())
                out.emplace_back(comp.get());
    };
    collect(c.gameObject());
    // A body on the collider's own object is skipped here, or its listeners would be told twice.
    if (Rigidbody* rb = c.attachedRigidbody(); rb && rb->gameObject() != c.gameObject()) collect(rb->gameObject());
    return out;
}

} // namespace

void BulletWorld::Deliver(std::vector<Notice>& notices) {
    for (Notice& n : notices) {
        for (int side = 0; side < 2; ++side) {
            const Ref<Collider>& self = side == 0 ? n.a : n.b;
            const Ref<Collider>& other = side == 0 ? n.b : n.a;
            // An earlier listener may have destroyed either collider. The test covers both sides,
            // so the rest of the notice is dropped, exits included.
            if (!Alive(self) || !Alive(other)) break;
            for (const Ref<Component>& ref : ListenersOf(*self)) {
                Component* comp = ref.get();
                if (!comp || !Alive(other)) continue;
                auto* listener = dynamic_cast<PhysicsListener*>(comp);
                // An exception is logged and swallowed here, so one failing listener does not keep
                // the others from their notices.
                try {
                    switch (n.kind) {
                        case Notice::Kind::TriggerEnter:
                            listener->OnTriggerEnter(*other);
                            break;
                        case Notice::Kind::TriggerExit:
                            listener->OnTriggerExit(*other);
                            break;
                        case Notice::Kind::CollisionEnter:
                            listener->OnCollisionEnter(side == 0 ? n.forA : n.forB);
                            break;
                    }
                } catch (const std::exception& e) {
                    Log::Error("Contact notice of " + comp->name() + " failed: " + e.what());
                } catch (...) { Log::Error("Contact notice of " + comp->name() + " failed"); }
            }
        }
    }
}

} // namespace hideout
