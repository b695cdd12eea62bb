/*
 * Turns the poses of the virtual cameras into one camera pose per step. ManualUpdate advances the
 * running blend, asks CameraSystem for the camera of highest priority, starts a blend or a cut if
 * that is not the live one, then mixes the two poses and hands the result to Apply. The stored
 * pose outlives the step: an interrupted blend restarts from it.
 */
#include "platform/camera/CameraBrain.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace hideout {

CameraBrain::CameraBrain() { receivesFrameSteps_ = false; }

void CameraBrain::OnEnable() { CameraSystem::Get().Add(this); }

void CameraBrain::OnDisable() {
    if (auto* system = CameraSystem::Find()) system->Remove(this);
}

float CameraBrain::Evaluate(BlendCurve curve, float t) {
    t = Mathf::Clamp01(t);
    switch (curve) {
        case BlendCurve::EaseInOut:
            // Flat at both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156, t = 0.5 gives 0.5.
            return t * t * (3.0f - 2.0f * t);
        case BlendCurve::Linear:
            return t;
        case BlendCurve::Cut:
            return 1.0f;
    }
    return 1.0f;
}

float CameraBrain::blendWeight() const {
    if (!blending_) return 1.0f;
    return Evaluate(blendCurve_, blendDuration_ > 0.0f ? blendElapsed_ / blendDuration_ : 1.0f);
}

void CameraBrain::ManualUpdate() {
    auto* system = CameraSystem::Find();
    VirtualCamera* chosen = system ? system->HighestPriorityCamera() : nullptr;
    // Advanced before the switch below, so a new blend shows weight 0 in its first step.
    if (blending_) blendElapsed_ += ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();

    if (chosen != active_.get()) {
        VirtualCamera* previous = active_.get();
        // Losing the last camera keeps pose_, so one enabled later can blend from there.
        const bool cut = !hasPose_ || !chosen || defaultBlendTime <= 0.0f || defaultBlendStyle == BlendCurve::Cut;
        if (cut) {
            blending_ = false;
            blendFrom_.reset();
        } else {
            // Mid-blend (or with the old camera gone) the blend starts from where the camera is now.
            blendFrom_ = blending_ ? nullptr : previous;
            fromPose_ = pose_;
            blending_ = true;
            blendCurve_ = defaultBlendStyle;
            blendDuration_ = defaultBlendTime;
            blendElapsed_ = 0.0f;
        }
        active_ = chosen;
        cameraActivated.Raise(chosen, previous);
    }

    VirtualCamera* live = active_.get();
    if (!live) return;
    CameraPose out = live->pose();
    if (blending_) {
        if (blendElapsed_ >= blendDuration_) {
            blending_ = false;
            blendFrom_.reset();
        } else {
            // Refreshed each step, so if the source is destroyed the blend carries on from its
            // last pose.
            if (VirtualCamera* from = blendFrom_.get()) fromPose_ = from->pose();
            const Transform* subject = live->blendAroundLookAt ? live->lookAt.get() : nullptr;
            out = subject ? CameraPose::Around(subject->position(), fromPose_, out, blendWeight())
                          : CameraPose::Lerp(fromPose_, out, blendWeight());
            if (live->blendResolver && hasPose_) {
                // pose_ is still the previous step's pose here, because Apply runs last.
                const Vector3 kept = live->blendResolver(pose_.position, out.position);
                if (Mathf::IsFinite(kept)) out.position = kept;
            }
        }
    }
    Apply(out);
}

void CameraBrain::Apply(const CameraPose& pose) {
    pose_ = pose;
    hasPose_ = true;
    transform()->SetPositionAndRotation(pose.position, pose.rotation);
    if (auto* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

} // namespace hideout
