#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"

namespace hideout {

class Camera;
class CameraBrain;
class VirtualCamera;

// The cameras of one engine. In the CameraBrain phase it moves the orbit axes, updates every
// enabled virtual camera's pose and runs the brains (order 0), then hands the main camera's view
// to the renderer (order 100), so the drawn image is the one the camera's rays describe.
class CameraSystem final : public EngineService {
public:
    static constexpr int kBrainOrder = 0;
    static constexpr int kSubmitOrder = 100;

    explicit CameraSystem(Engine& engine);
    ~CameraSystem() override;
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    // The current engine's system, made on first use.
    static CameraSystem& Get();
    // The current engine's system if it exists.
    static CameraSystem* Find();

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
    const std::vector<CameraBrain*>& brains() const { return brains_; }

    // The highest priority among enabled virtual cameras; ties go to the latest enabled or
    // re-prioritised one. Null when none is enabled.
    VirtualCamera* HighestPriorityCamera() const;
    // Whether the camera's pose is seen: live, the one a blend comes from, or the one to go live.
    bool OnAir(const VirtualCamera* camera) const;

    // One camera step with this frame's game time; the frame hooks call it.
    void StepCameras();
    void SubmitMainView();

private:
    friend class Camera;
    friend class CameraBrain;
    friend class VirtualCamera;
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c);
    void Add(CameraBrain* b) { brains_.push_back(b); }
    void Remove(CameraBrain* b);
    void Add(VirtualCamera* v);
    void Remove(VirtualCamera* v);
    uint64_t NextStamp() { return ++stamp_; }

    Engine& engine_;
    std::vector<Camera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<VirtualCamera*> virtualCameras_;
    uint64_t stamp_ = 0;
    int brainHook_ = 0;
    int submitHook_ = 0;
};

} // namespace hideout
