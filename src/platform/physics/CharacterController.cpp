/*
 * Moves a character by sweeping its capsule rather than by simulating a body. Move syncs the
 * world, frees the capsule from overlaps, lets a Mover try the motion in an up, a side and a down
 * pass, then writes the transform and places the capsule there. The Mover works on a capsule
 * centre and collects flags; if its down pass meets a steep face after a step lift, Move tries
 * again without the lift. Flags, grounded state and velocity describe the last Move that got past
 * the early checks.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeDesc.h"

namespace hideout {

namespace {

constexpr int kSlideIterations = 3;

// One Move: an up pass (the step lift and any upward motion), a side pass that slides along
// what it meets, and a down pass back by the lift plus any downward motion.
struct Mover {
    BulletWorld& world;
    ColliderSlot& slot;
    float skin;
    float minWalkY; // cos(slopeLimit)
    float stepOffset;
    // Step heights are measured from here, not from the lifted capsule.
    float footY; // bottom of the capsule before the move
    uint32_t flags = 0;
    bool steep = false;

    // Moves c along delta, stopping skin short of the first hit.
    bool Sweep(btVector3& c, const btVector3& delta, SweepResult& hit, float& moved) {
        const float len = delta.length();
        moved = 0;
        if (len < 1e-6f) return false;
        const btVector3 dir = delta / len;
        // The sweep looks skin farther than the motion, so a wall just past the end still keeps
        // its gap.
        if (!world.SweepController(slot, c, c + dir * (len + skin), hit)) {
            c += delta;
            moved = len;
            return false;
        }
        // With a length of 1, a skin of 0.08 and a hit at fraction 0.5, the capsule moves 0.54 -
        // 0.08 = 0.46. If the surface is already nearer than skin it stays put and does not back
        // off.
        moved = std::clamp(hit.fraction * (len + skin) - skin, 0.0f, len);
        c += dir * moved;
        return true;
    }

    // The small slack lets a slope of exactly the limit count as walkable.
    bool Walkable(const btVector3& n) const { return n.y() >= minWalkY - 1e-4f; }

    // A ledge edge within the step height with walkable ground just beyond it.
    bool OnStepEdge(const SweepResult& hit) {
        if (hit.point.y() - footY > stepOffset + 0.01f) return false;
        btVector3 across(hit.normal.x(), 0, hit.normal.z());
        if (across.length2() < 1e-8f) return false;
        across.normalize();
        // The normal points at the capsule, so going against it lands 0.02 inside the ledge. The
        // ray starts 0.05 above the hit and is 0.1 long, so it reaches 0.05 below it.
        const btVector3 probe = hit.point - across * 0.02f + btVector3(0, 0.05f, 0);
        return world.ControllerGround(slot, probe, 0.1f, minWalkY);
    }

    void Side(btVector3& c, btVector3 remaining) {
        btVector3 wall(0, 0, 0);
        bool haveWall = false;
        // Each hit uses up one round; motion still left after the last round is dropped.
        for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
            SweepResult hit;
            float moved;
            const float len = remaining.length();
            if (!Sweep(c, remaining, hit, moved)) break;
            btVector3 left = remaining / len * (len - moved);
            const btVector3& n = hit.normal;
            if (Walkable(n) && hit.point.y() - footY <= stepOffset + 0.01f) {
                // Removing the part that goes into the slope tilts level motion along it, which is
                // how the side pass climbs.
                left -= n * left.dot(n); // up the slope
                remaining = left;
                continue;
            }
            flags |= CharacterController::Sides;
            // Only the level part of the normal is used, so a steep face turns the motion aside
            // without pushing it up.
            btVector3 across(n.x(), 0, n.z());
            if (across.length2() < 1e-8f) {
                left -= n * left.dot(n);
            } else {
                across.normalize();
                left -= across * left.dot(across);
                if (haveWall && left.dot(wall) < 0) {
                    // Pinched between two walls: only the crease is open.
                    btVector3 crease = wall.cross(across);
                    if (crease.length2() > 1e-8f) {
                        crease.normalize();
                        // Both wall normals are level, so the crease is vertical and only the
                        // motion's y part survives. Level motion ends here.
                        left = crease * left.dot(crease);
                    } else {
                        left.setZero();
                    }
                }
                wall = across;
                haveWall = true;
            }
            remaining = left;
        }
    }

    void Down(btVector3& c, float amount) {
        btVector3 motion(0, -amount, 0);
        // The second round lets the capsule slide once down a steep face. Meeting nothing ends the
        // pass without the Below flag.
        for (int i = 0; i < 2 && motion.length2() > 1e-12f; ++i) {
            SweepResult hit;
            float moved;
            const float len = motion.length();
            if (!Sweep(c, motion, hit, moved)) return;
            if (Walkable(hit.normal) || OnStepEdge(hit)) {
                flags |= CharacterController::Below;
                return;
            }
            steep = true;
            flags |= CharacterController::Sides;
            btVector3 left = motion / len * (len - moved);
            motion = left - hit.normal * left.dot(hit.normal); // slide down the steep face
        }
    }

    // The centre is taken by value and the flags are reset, so a second attempt starts afresh from
    // the same place.
    btVector3 Attempt(btVector3 c, const Vector3& motion, float lift) {
        flags = 0;
        steep = false;
        const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
        float lifted = 0;
        if (up + lift > 0) {
            SweepResult hit;
            float moved;
            // A ceiling met only by the step lift is not reported, as the caller asked for no
            // upward motion.
            if (Sweep(c, btVector3(0, up + lift, 0), hit, moved) && up > 0) flags |= CharacterController::Above;
            // Upward motion is kept and only the lift is taken back: 0.2 up plus a lift of 0.3
            // that is stopped after 0.4 leaves 0.2 to go down.
            lifted = std::max(0.0f, moved - up);
        }
        Side(c, btVector3(motion.x, 0, motion.z));
        if (lifted + down > 0) Down(c, lifted + down);
        return c;
    }
};

} // namespace

CharacterController::CharacterController() = default;

void CharacterController::Describe(const Vector3& s, ShapeDesc& desc) const {
    // The capsule stays along y, so x and z scale only the radius and y only the height. Radius
    // 0.5 and height 2 at scale (2, 1, 1) give a sphere of radius 1.
    const float across = std::max(std::fabs(s.x), std::fabs(s.z));
    desc.kind = ShapeKind::Capsule;
    desc.axis = 1;
    desc.center = Vector3::Scale(center_, s);
    desc.radius = std::fabs(radius_) * across;
    desc.halfSegment = std::max(0.0f, 0.5f * std::fabs(height_ * s.y) - desc.radius);
}

CharacterController::CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!isActiveAndEnabled() || !slot_ || !world_) return None;
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return None;
    BulletWorld& bullet = world_->bullet();
    bullet.SyncForQuery();
    // Taken after the sync, so the checks below see the slot as the sync left it.
    ColliderSlot* slot = slot_;
    if (!slot || !slot->valid || !slot->own) return None;

    Transform* t = transform();
    const Vector3 start = t->position();
    flags_ = None;
    // Cleared before the distance check: a motion below minMoveDistance also reports not grounded
    // and no velocity.
    grounded_ = false;
    velocity_ = Vector3::zero();
    if (motion.magnitude() < minMoveDistance) return None;

    // From the transform's position to the capsule's centre. Move does not rotate the object, so
    // the same offset turns the end centre back into a position.
    const btVector3 offset = slot->PoseFromTransform().getOrigin() - ToBt(start);
    btVector3 c = ToBt(start) + offset;
    c += bullet.Depenetrate(*slot, c);

    const ShapeDesc& desc = slot->shape.desc;
    Mover mover{bullet,
                *slot,
                std::max(0.0f, skinWidth),
                std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * 0.0174532925f),
                std::max(0.0f, stepOffset),
                c.y() - desc.halfSegment - desc.radius};
    // Purely vertical motion gets no step lift.
    const float lift = mover.stepOffset > 0 && (motion.x != 0.0f || motion.z != 0.0f) ? mover.stepOffset : 0.0f;
    btVector3 end = mover.Attempt(c, motion, lift);
    // The lift may have carried the capsule onto a face too steep to stand on. Without it the side
    // pass meets that face as a wall, and the flags come from this second attempt alone.
    if (lift > 0 && mover.steep) end = mover.Attempt(c, motion, 0.0f);

    const Vector3 position = FromBt(end - offset);
    t->SetPosition(position);
    // Reads the pose from the transform, so it must come after SetPosition.
    bullet.PlaceController(*slot);
    const float dt = Time::deltaTime();
    // Measured from the position before the push out of overlaps, so that push counts as velocity
    // too.
    velocity_ = dt > 0.0f ? (position - start) / dt : Vector3::zero();
    flags_ = static_cast<CollisionFlags>(mover.flags);
    grounded_ = (mover.flags & Below) != 0;
    return flags_;
}

void CharacterController::Fields(ColliderFields& k) const {
    k.f[0] = center_.x, k.f[1] = center_.y, k.f[2] = center_.z;
    // Each setting Describe reads needs a place here. The axis is fixed, so its place stays 0.
    k.f[3] = radius_, k.f[4] = height_, k.f[5] = 0;
    k.ref = nullptr;
    k.version = 0;
}

} // namespace hideout
