#pragma once
#include <cstdint>
#include <functional>

#include "platform/camera/CameraPose.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace hideout {

// The space the follow offset (and the follow damping) is measured in.
enum class BindingMode {
    WorldSpace,              // world axes
    LockToTargetWithWorldUp, // the target's yaw, world up
    LockToTarget,            // the target's full rotation
};

// A camera pose the brain can make live. Each camera step it computes its pose and writes it to
// its own transform (game code may read it there):
// - with an OrbitalFollow enabled on the same object: orbiting its target (or `follow`);
// - with `follow`: at the target plus `followOffset` in the binding space;
// - with `lookAt`: turned to look at it (otherwise as the binding implies, see below);
// - with neither, or with `writableTransform`: its own transform as game code wrote it.
// Without lookAt the rotation is the target's rotation (LockToTarget), the target's yaw
// (LockToTargetWithWorldUp), the orbit's angles, or the transform's own (WorldSpace).
class VirtualCamera final : public Component {
public:
    VirtualCamera();

    int priority() const { return priority_; }
    // A changed priority counts as the latest change among cameras of equal priority.
    void SetPriority(int priority);

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    float fieldOfView = 60.0f;
    Vector3 followOffset{0.0f, 2.0f, -5.0f};
    BindingMode bindingMode = BindingMode::LockToTargetWithWorldUp;
    // Per binding axis, about the seconds the followed point takes to catch up (0: no lag).
    Vector3 damping = Vector3::zero();
    bool writableTransform = false;
    // Moves a wanted camera position out of geometry: called with the followed point (the target
    // itself, not the point that lags behind it with damping) and the wanted position, returns the
    // position to use (non-finite results are ignored).
    std::function<Vector3(const Vector3& from, const Vector3& to)> collisionResolver;
    // Keeps a blend into this camera out of geometry: called each blended step with where the
    // camera stood the step before and the blended position, returns the position to use
    // (non-finite results are ignored). Empty: blends go straight.
    std::function<Vector3(const Vector3& from, const Vector3& to)> blendResolver;
    // A blend into this camera swings round its lookAt target, always facing it, rather than
    // sliding straight across (which can pass through the target and lose it from view).
    bool blendAroundLookAt = false;

    // The pose of the latest camera step (the transform's pose before the first one).
    CameraPose pose() const;
    // Computes the pose for a step of `deltaTime` game seconds and writes it to the transform. A
    // camera off air (not live, not blended from, not about to go live) skips its collisionResolver.
    void UpdatePose(float deltaTime, bool onAir = true);
    // The next update places the camera without damping (after a teleport of the target).
    void CancelDamping() { hasTracked_ = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    Vector3 Track(const Vector3& wanted, const Quaternion& frame, float deltaTime);

    int priority_ = 10;
    uint64_t stamp_ = 0; // when it was last enabled or re-prioritised
    bool hasPose_ = false;
    CameraPose pose_;
    bool hasTracked_ = false;
    Vector3 tracked_;
};

} // namespace hideout
