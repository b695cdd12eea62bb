#pragma once
#include "match/ModeType.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

class CameraBrain;
class ParticleSystem;
class VirtualCamera;

// Chooses the live camera by priorities: one per mode, and the death camera at the end of a match.
class CameraHandler : public Component {
public:
    static constexpr int kOff = 0;
    static constexpr int kLive = 10;
    static constexpr int kDeath = 20;

    Ref<VirtualCamera> thirdPerson_cam;
    Ref<VirtualCamera> placment_cam;
    Ref<VirtualCamera> painting_cam;
    Ref<VirtualCamera> death_cam;
    Ref<CameraBrain> _brain;
    Ref<ParticleSystem> winConfetti;
    Vector3 savedPosition;
    Quaternion savedRotation = Quaternion::identity();

    void SwitchCamera(VirtualCamera* activeCam);
    void SwitchToCharacterCamera();
    void SwitchToPlacementCamera();
    void SwitchToPaintCamera();
    void SwitchToDeathCam(bool win);
    void Save3PCamTransform();
    void Restore3PCamTransform();
    void OnModeChange(ModeType type);
    void OnPlayerDie() {}
    void OnGameEnd(bool win);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetBlend(float seconds);
    void SetModePriorities(int thirdPerson, int placement, int painting);
    void TraceSwitch();
};

// Marks the death camera; its framing is the virtual camera's own set-up.
class DeathCam : public Component {
public:
    DeathCam() { receivesFrameSteps_ = false; }
    LayerMask collisionLayers;
};

} // namespace hideout
