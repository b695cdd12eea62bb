#pragma once
#include "platform/camera/CameraPose.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"

namespace hideout {

class VirtualCamera;

enum class BlendCurve { EaseInOut, Linear, Cut };

// Sits on the object of the real Camera and drives it from the virtual cameras. Each camera step
// (after LateUpdate) it makes the enabled virtual camera of highest priority live; on a change it
// blends from the pose the camera has at that moment (mid-blend included) over defaultBlendTime
// seconds with defaultBlendStyle, or cuts when the time is 0 or the style Cut. The very first live
// camera is cut to. The result goes into this object's transform and its Camera's fieldOfView;
// with no live camera both are left alone.
// A blend into a camera with a blendResolver takes each step through it.
// Blends run in game time (they stretch with Time::timeScale and stop at 0) unless ignoreTimeScale.
class CameraBrain final : public Component {
public:
    CameraBrain();

    float defaultBlendTime = 2.0f; // read at each switch
    BlendCurve defaultBlendStyle = BlendCurve::EaseInOut;
    bool ignoreTimeScale = false;

    VirtualCamera* activeCamera() const { return active_.get(); }
    bool isBlending() const { return blending_; }
    // The camera the running blend comes from while it is still followed live; null otherwise.
    VirtualCamera* blendSource() const { return blending_ ? blendFrom_.get() : nullptr; }
    // How far the running blend is, after its curve (0..1); 1 when not blending.
    float blendWeight() const;
    // The pose of the latest step.
    const CameraPose& currentPose() const { return pose_; }
    // (to, from); either may be null.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    // One brain step with this frame's time. The camera step of the frame calls it.
    void ManualUpdate();

    // The blend weight of a curve at progress t (clamped to 0..1).
    static float Evaluate(BlendCurve curve, float t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Apply(const CameraPose& pose);

    Ref<VirtualCamera> active_;
    bool hasPose_ = false;
    CameraPose pose_;

    bool blending_ = false;
    Ref<VirtualCamera> blendFrom_; // followed live while it exists; empty: blend from fromPose_
    CameraPose fromPose_;
    BlendCurve blendCurve_ = BlendCurve::EaseInOut;
    float blendDuration_ = 0.0f;
    float blendElapsed_ = 0.0f;
};

} // namespace hideout
