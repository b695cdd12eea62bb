/*
 * Computes where one virtual camera stands each step. UpdatePose starts from the transform's own
 * pose, picks a target, lets Track smooth the followed point, places the camera from it, passes
 * the position through the collision resolver, turns it to the aim and stores the result for
 * pose(). The order matters, as each stage works on the position left by the one before.
 */
#include "platform/camera/VirtualCamera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/camera/OrbitalFollow.h"

namespace hideout {

namespace {

// Share of a gap closed in `dt` by a lag that closes 99% of it in `lag` seconds.
float CatchUp(float lag, float dt) {
    if (lag <= 0.0f) return 1.0f;
    constexpr float kLn100 = 4.60517019f;
    // Exponential, so the frame rate does not change the result: with lag 0.5, one step of 0.5 s
    // closes 0.99, and two of 0.25 s close 0.9, then 0.9 of the rest, again 0.99.
    return 1.0f - std::exp(-kLn100 * dt / lag);
}

Quaternion YawOf(const Transform& t) {
    const Vector3 f = t.forward();
    // Looking almost straight up or down leaves no usable horizontal direction for atan2.
    if (f.x * f.x + f.z * f.z < 1e-10f) return Quaternion::Euler(0.0f, t.eulerAngles().y, 0.0f);
    return Quaternion::Euler(0.0f, std::atan2(f.x, f.z) * Mathf::Rad2Deg, 0.0f);
}

} // namespace

VirtualCamera::VirtualCamera() { receivesFrameSteps_ = false; }

void VirtualCamera::OnEnable() { CameraSystem::Get().Add(this); }

void VirtualCamera::OnDisable() {
    if (auto* system = CameraSystem::Find()) system->Remove(this);
}

void VirtualCamera::SetPriority(int priority) {
    // Setting the same priority again does not win a tie.
    if (priority == priority_) return;
    priority_ = priority;
    if (auto* system = CameraSystem::Find()) stamp_ = system->NextStamp();
}

CameraPose VirtualCamera::pose() const {
    if (hasPose_) return pose_;
    return {transform()->position(), transform()->rotation(), fieldOfView};
}

Vector3 VirtualCamera::Track(const Vector3& wanted, const Quaternion& frame, float dt) {
    if (!hasTracked_) {
        hasTracked_ = true;
        tracked_ = wanted;
        return tracked_;
    }
    // The gap is turned into the binding frame so each damping axis acts along it, then turned
    // back; tracked_ itself stays in world space.
    Vector3 gap = frame.Inverse() * (wanted - tracked_);
    gap.x *= CatchUp(damping.x, dt);
    gap.y *= CatchUp(damping.y, dt);
    gap.z *= CatchUp(damping.z, dt);
    tracked_ += frame * gap;
    return tracked_;
}

void VirtualCamera::UpdatePose(float dt, bool onAir) {
    Transform* self = transform();
    CameraPose out{self->position(), self->rotation(), fieldOfView};
    auto* orbit = GetComponent<OrbitalFollow>();
    if (orbit && !orbit->enabled()) orbit = nullptr;
    // An orbit with neither its own target nor `follow` has no effect on the pose.
    Transform* target = orbit && orbit->target ? orbit->target.get() : follow.get();
    Transform* aim = lookAt.get();

    if (!writableTransform && (target || aim)) {
        Vector3 pivot = out.position;
        Vector3 followed = out.position;
        if (target && orbit) {
            orbit->horizontal.Validate();
            orbit->vertical.Validate();
            const Quaternion orbitRot = orbit->orbitRotation();
            followed = target->position() + orbit->targetOffset;
            // Only the yaw goes in, so vertical damping stays vertical however far the orbit is
            // pitched.
            pivot = Track(followed, Quaternion::Euler(0.0f, orbit->horizontal.value, 0.0f), dt);
            out.position = pivot + orbitRot * Vector3(0.0f, 0.0f, -orbit->radius);
            out.rotation = orbitRot;
        } else if (target) {
            Quaternion frame = Quaternion::identity();
            if (bindingMode == BindingMode::LockToTargetWithWorldUp) frame = YawOf(*target);
            if (bindingMode == BindingMode::LockToTarget) frame = target->rotation();
            followed = target->position();
            pivot = Track(followed, frame, dt);
            // With the default offset (0, 2, -5) and a target yawed 90 degrees, facing +x, the
            // camera stands at (-5, 2, 0) from the pivot.
            out.position = pivot + frame * followOffset;
            if (bindingMode != BindingMode::WorldSpace) out.rotation = frame;
        } else {
            // Forgetting the tracked point makes the next target start without lag.
            hasTracked_ = false;
        }
        // From the target itself: the point damping lags behind can stand inside a wall the
        // target has just walked round, and a probe starting there would not see it.
        if (target && collisionResolver && onAir) {
            const Vector3 resolved = collisionResolver(followed, out.position);
            if (Mathf::IsFinite(resolved)) out.position = resolved;
        }
        if (aim) {
            // Measured after the resolver, so the camera still faces the aim from a corrected
            // position.
            const Vector3 dir = aim->position() - out.position;
            if (dir.sqrMagnitude() > 1e-10f) out.rotation = Quaternion::LookRotation(dir);
        }
        self->SetPositionAndRotation(out.position, out.rotation);
    } else {
        hasTracked_ = false;
    }
    pose_ = out;
    hasPose_ = true;
}

} // namespace hideout
