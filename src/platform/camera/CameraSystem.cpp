/*
 * Keeps the lists of enabled cameras and runs the camera part of the frame through two engine
 * hooks. StepCameras updates the virtual cameras first and the brains second, so a brain mixes
 * poses computed in the same frame. SubmitMainView has the later order and therefore reads the
 * camera after the brains have moved it.
 */
#include "platform/camera/CameraSystem.h"

#include <algorithm>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/OrbitalFollow.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Time.h"
#include "platform/render/Renderer.h"

namespace hideout {

namespace {
template <class T>
void Erase(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
} // namespace

CameraSystem::CameraSystem(Engine& engine) : engine_(engine) {
    brainHook_ = engine_.AddHook(
        FramePhase::CameraBrain, [this] { StepCameras(); }, kBrainOrder);
    submitHook_ = engine_.AddHook(
        FramePhase::CameraBrain, [this] { SubmitMainView(); }, kSubmitOrder);
}

CameraSystem::~CameraSystem() {
    // The hooks capture `this`, so they must not outlive the system.
    engine_.RemoveHook(brainHook_);
    engine_.RemoveHook(submitHook_);
}

CameraSystem& CameraSystem::Get() { return Engine::Current().Service<CameraSystem>(); }

CameraSystem* CameraSystem::Find() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindService<CameraSystem>() : nullptr;
}

void CameraSystem::Remove(Camera* c) { Erase(cameras_, c); }
void CameraSystem::Remove(CameraBrain* b) { Erase(brains_, b); }

void CameraSystem::Add(VirtualCamera* v) {
    v->stamp_ = NextStamp();
    virtualCameras_.push_back(v);
}

void CameraSystem::Remove(VirtualCamera* v) { Erase(virtualCameras_, v); }

VirtualCamera* CameraSystem::HighestPriorityCamera() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : virtualCameras_) {
        // Stamps only grow, so they settle ties: priorities 10, 20, 20 with stamps 3, 1, 2 pick
        // the one with stamp 2.
        if (!best || v->priority_ > best->priority_ || (v->priority_ == best->priority_ && v->stamp_ > best->stamp_)) best = v;
    }
    return best;
}

bool CameraSystem::OnAir(const VirtualCamera* camera) const {
    if (camera == HighestPriorityCamera()) return true;
    for (const CameraBrain* b : brains_)
        if (camera == b->activeCamera() || camera == b->blendSource()) return true;
    return false;
}

void CameraSystem::StepCameras() {
    const float dt = Time::deltaTime();
    // Handlers raised below may enable or disable cameras: walk copies, skip the ones gone.
    const std::vector<VirtualCamera*> vcams = virtualCameras_;
    for (VirtualCamera* v : vcams) {
        // Compares pointers only, so an entry that has left the list is never dereferenced.
        if (std::find(virtualCameras_.begin(), virtualCameras_.end(), v) == virtualCameras_.end()) continue;
        // Axes move before the pose is computed from them, otherwise the orbit would trail its
        // input by a frame.
        if (auto* orbit = v->GetComponent<OrbitalFollow>(); orbit && orbit->enabled()) orbit->UpdateAxes(dt);
        v->UpdatePose(dt, OnAir(v));
    }
    const std::vector<CameraBrain*> brains = brains_;
    for (CameraBrain* b : brains)
        if (std::find(brains_.begin(), brains_.end(), b) != brains_.end()) b->ManualUpdate();
}

void CameraSystem::SubmitMainView() {
    Camera* main = Camera::main();
    // Without a main camera the renderer is not given a new view.
    if (!main) return;
    engine_.Service<Renderer>().SetMainView(main->renderView());
}

} // namespace hideout
