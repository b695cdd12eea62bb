#pragma once
#include "platform/anim/AnimationClip.h"

namespace hideout {

// Hand-keyed clips for the humanoid skeleton (HumanoidRig.h). Clips key local bone rotations and
// the hips' local position. Walk and run raise "OnFootstep" at each foot contact, land raises
// "OnLand". Each call returns a new clip.
class HumanoidClips {
public:
    static constexpr int kHidePoseCount = 4;

    static AnimationClipPtr Idle();
    static AnimationClipPtr Walk(); // made for 2 m/s
    static AnimationClipPtr Run();  // made for about 5.3 m/s
    static AnimationClipPtr Jump();
    static AnimationClipPtr FreeFall();
    static AnimationClipPtr Land();
    // Hide poses "Pose1".."Pose4": 1 crouched in a ball, 2 a statue, 3 flat against a wall,
    // 4 lying on the floor. Other indices give pose 1.
    static AnimationClipPtr HidePose(int index);
    static AnimationClipPtr Victory();
    static AnimationClipPtr Shoot();
    // Hanging in the air while being placed.
    static AnimationClipPtr Placement();

    // The seeker's stance with the gun, and firing: aimed from the start, one recoil per 0.5 s loop.
    static AnimationClipPtr SeekerIdle();
    static AnimationClipPtr Fire();
};

} // namespace hideout
