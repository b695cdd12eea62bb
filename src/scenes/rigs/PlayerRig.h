#pragma once
#include "platform/anim/AnimatorController.h"

namespace hideout {

class GameObject;
class Transform;

// The player character's look and animation, without game behaviours. The root "PlayerRig" (layer
// "Player") carries an Animator playing PlayerAnimatorController() and a Ragdoll (inactive); the
// skeleton and body parts are those of HumanoidRig.h. For painting, a part's material colour is
// its base colour.
GameObject* BuildPlayerRig(Transform* parent);

// Parameters: "Speed", "MotionSpeed" (floats), "Grounded", "Jump", "FreeFall", "HidePose",
// "InPlacement" (bools), "PoseIndex" (float: 1..4 pick "Pose1".."Pose4"), "Victory" and "Shoot"
// (triggers). States: "Idle", "Locomotion" (idle, walk at 2 m/s, run at 5.335 m/s by "Speed",
// played at "MotionSpeed"), "JumpStart", "InAir", "Land", "Pose1".."Pose4", "Placement",
// "Victory", "Shoot".
AnimatorControllerPtr PlayerAnimatorController();

} // namespace hideout
