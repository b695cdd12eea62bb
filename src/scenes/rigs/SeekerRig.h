#pragma once
#include "platform/anim/AnimatorController.h"

namespace hideout {

class GameObject;
class Transform;

// Object names on a seeker rig.
struct SeekerRigNames {
    static constexpr const char* kRoot = "SeekerRig";
    static constexpr const char* kHandSocket = "GunSocket.Hand"; // on Hand.R, aiming along the forearm
    static constexpr const char* kBackSocket = "GunSocket.Back"; // on Chest, slung across the back
    static constexpr const char* kIdleSocket = "GunSocket.Idle"; // on Hand.R, held low
    static constexpr const char* kGun = "Gun";                   // starts in the idle socket
    static constexpr const char* kMuzzle = "Muzzle";             // child of the gun at the barrel's end
};

// A seeker on the player's skeleton in a uniform and cap, with a gun, without game behaviours.
// The root (layer "Enemy") carries an Animator playing SeekerAnimatorController(). A socket's
// +z is where the gun points, its +y the gun's top; the gun sits at the socket with no offset.
GameObject* BuildSeekerRig(Transform* parent);

// Parameters: "Speed", "MotionSpeed" (floats), "Grounded", "FreeFall" (bools), "Fire",
// "FireExit" (triggers). States: "Locomotion" (stand, walk at 2 m/s, run at 4 m/s by "Speed"),
// "Fire" (the gun raised at once, a recoil every 0.5 s, in step with the shots). "FireExit" returns
// to "Locomotion" from anywhere.
AnimatorControllerPtr SeekerAnimatorController();

} // namespace hideout
