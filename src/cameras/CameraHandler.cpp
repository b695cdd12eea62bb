/*
 * Selects the live virtual camera by priority and sets the blend time the camera brain uses to
 * move between them. Mode changes arrive through GameEvents while the component is enabled and end
 * in SwitchCamera(); the direct switches for character, placement and painting set the same
 * priorities but leave the blend as it is. The death camera is separate: switching among the other
 * three does not touch its priority. Empty references are skipped.
 */
#include "cameras/CameraHandler.h"

#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace hideout {

namespace {
void SetPriority(const Ref<VirtualCamera>& cam, int priority) {
    if (VirtualCamera* c = cam.get()) c->SetPriority(priority);
}
} // namespace

void CameraHandler::OnCreate() { SwitchCamera(thirdPerson_cam.get()); }

void CameraHandler::OnEnable() {
    GameEvents::onModeChange.Subscribe(this, &CameraHandler::OnModeChange);
    GameEvents::onPlayerDie.Subscribe(this, &CameraHandler::OnPlayerDie);
    GameEvents::onGameEnd.Subscribe(this, &CameraHandler::OnGameEnd);
}

void CameraHandler::OnDisable() {
    GameEvents::onModeChange.Unsubscribe(this, &CameraHandler::OnModeChange);
    GameEvents::onPlayerDie.Unsubscribe(this, &CameraHandler::OnPlayerDie);
    GameEvents::onGameEnd.Unsubscribe(this, &CameraHandler::OnGameEnd);
}

// Callers set the blend before the priorities, because the trace written at the end of a switch
// reads this value.
void CameraHandler::SetBlend(float seconds) {
    if (CameraBrain* brain = _brain.get()) brain->defaultBlendTime = seconds;
}

void CameraHandler::SetModePriorities(int thirdPerson, int placement, int painting) {
    SetPriority(thirdPerson_cam, thirdPerson);
    SetPriority(placment_cam, placement);
    SetPriority(painting_cam, painting);
    TraceSwitch();
}

// Lowering all three first leaves at most one of them live, whichever was live before. A null
// camera leaves all three off.
void CameraHandler::SwitchCamera(VirtualCamera* activeCam) {
    SetPriority(thirdPerson_cam, kOff);
    SetPriority(placment_cam, kOff);
    SetPriority(painting_cam, kOff);
    if (activeCam) activeCam->SetPriority(kLive);
    TraceSwitch();
}

void CameraHandler::SwitchToCharacterCamera() { SetModePriorities(kLive, kOff, kOff); }

void CameraHandler::SwitchToPlacementCamera() { SetModePriorities(kOff, kLive, kOff); }

void CameraHandler::SwitchToPaintCamera() { SetModePriorities(kOff, kOff, kLive); }

void CameraHandler::SwitchToDeathCam(bool win) {
    SetBlend(0.5f);
    // Slows game time as a whole, and stays in force after this method returns.
    Time::setTimeScale(0.8f);
    if (win) {
        if (VirtualCamera* death = death_cam.get()) {
            Vector3 offset = death->followOffset;
            // After a win the camera drops to the height of its target but keeps its horizontal
            // distance: an offset of (0, 3, -4) becomes (0, 0, -4).
            offset.y = 0.0f;
            death->followOffset = offset;
        }
        if (ParticleSystem* confetti = winConfetti.get()) confetti->Play();
    }
    // Raised before the others are lowered, so the trace that SetModePriorities() writes already
    // counts the death camera.
    SetPriority(death_cam, kDeath);
    SetModePriorities(kOff, kOff, kOff);
}

void CameraHandler::Save3PCamTransform() {
    if (VirtualCamera* cam = thirdPerson_cam.get()) {
        savedPosition = cam->transform()->position();
        savedRotation = cam->transform()->rotation();
    }
}

// Meaningful only after Save3PCamTransform(); it writes back whatever the two saved fields hold at
// the time.
void CameraHandler::Restore3PCamTransform() {
    if (VirtualCamera* cam = thirdPerson_cam.get()) {
        cam->transform()->SetPosition(savedPosition);
        cam->transform()->SetRotation(savedRotation);
    }
}

void CameraHandler::OnModeChange(ModeType type) {
    switch (type) {
        case ModeType::CharController:
            // Zero seconds makes the return to the character a cut, while entering placement
            // glides for one second.
            SetBlend(0.0f);
            SwitchCamera(thirdPerson_cam.get());
            break;
        case ModeType::CharPlacement:
            SetBlend(1.0f);
            Log::Info("char placement mode");
            SwitchCamera(placment_cam.get());
            break;
        case ModeType::CharPaint: {
            GameMode* mode = GameMode::Instance();
            // Coming from active placement, the painting camera cuts in at once; otherwise, or
            // when there is no GameMode instance, it blends over one second.
            SetBlend(mode && mode->isPlacementActive ? 0.0f : 1.0f);
            SwitchCamera(painting_cam.get());
            break;
        }
    }
}

void CameraHandler::OnGameEnd(bool win) {
    if (!win) return;
    if (ParticleSystem* confetti = winConfetti.get()) confetti->Play();
}

// The camera that will be live (the highest priority) and the blend the brain will use.
void CameraHandler::TraceSwitch() {
    if (!Trace::enabled()) return;
    const VirtualCamera* live = nullptr;
    // The strict comparison lets the earlier camera in the list win a tie, so the death camera is
    // reported ahead of another with equal priority.
    for (const Ref<VirtualCamera>* cam : {&death_cam, &thirdPerson_cam, &placment_cam, &painting_cam})
        if (VirtualCamera* c = cam->get(); c && (!live || c->priority() > live->priority())) live = c;
    CameraBrain* brain = _brain.get();
    Trace::Emit("camera", {{"live", live ? live->name() : std::string()}, {"blend", brain ? brain->defaultBlendTime : 0.0f}});
}

} // namespace hideout
