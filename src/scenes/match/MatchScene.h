#pragma once
#include <vector>

namespace hideout {

class EnemyAI;

class GameObject;
class GameMode;
class ThirdPersonController;
class HideScore;
class CameraHandler;
class Transform;
class VirtualCamera;

// What a match adds to a built level.
struct MatchObjects {
    Transform* root = nullptr; // "Match": the match's own objects
    GameMode* mode = nullptr;
    ThirdPersonController* player = nullptr;
    HideScore* hideScore = nullptr;
    CameraHandler* cameras = nullptr;
    GameObject* seekerBody = nullptr;
    std::vector<EnemyAI*> seekers;
    VirtualCamera* thirdPersonCamera = nullptr;
    VirtualCamera* placementCamera = nullptr;
    VirtualCamera* paintCamera = nullptr;
    GameObject* paintComponent = nullptr;
};

// Wires a match into the level under `levelRoot`: the mode controller with the level's spawn
// points, the player character (rig, mover, ragdoll, animation, input state, paintable parts),
// the hide score, the cameras, and the seekers' bodies at their spawns.
MatchObjects BuildMatch(GameObject* levelRoot);

} // namespace hideout
