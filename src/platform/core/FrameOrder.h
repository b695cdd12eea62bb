#pragma once

namespace hideout {

// One frame of the engine, in this order (Engine::Step):
//  1. Input          the input snapshot of this frame is taken
//  2. SceneLoad      loading scenes advance; an allowed activation swaps the scenes
//  3. Fixed          as many fixed steps as fit in the game time that passed (0.02 s each):
//                    pending Start steps, then every FixedUpdate, then the Physics hooks
//  4. Update         pending Start steps, then every Update
//  5. Tasks          frame tasks and delayed calls that are due
//  6. Animation      animation controllers advance
//  7. Navigation     nav agents move
//  8. LateUpdate     every LateUpdate
//  9. CameraBrain    the camera brain picks the live camera and blends
// 10. Render         the frame is drawn (skipped in a frame stepped without drawing)
// 11. EndOfFrame     read-backs, then tasks waiting for the end of the frame
// 12. Destroy        deferred destroys take effect
// Platform modules plug into the phases that are hooks (Engine::AddHook) without the core knowing them.
enum class FramePhase {
    Input,
    Physics, // inside each fixed step, after FixedUpdate
    Animation,
    Navigation,
    CameraBrain,
    Render,
    EndOfFrame, // before the end-of-frame tasks
    Count
};

} // namespace hideout
