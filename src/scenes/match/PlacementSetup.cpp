#include "scenes/match/PlacementSetup.h"

#include "cameras/PlacementCamera.h"
#include "match/ThirdPersonController.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/GameObject.h"
#include "scenes/GameLayers.h"
#include "scenes/match/MatchScene.h"

namespace hideout {

void SetupPlacement(MatchObjects& match) {
    VirtualCamera* vcam = match.placementCamera;
    if (!vcam || !match.player) return;
    // This component positions the camera itself.
    vcam->writableTransform = true;
    auto* placement = vcam->gameObject()->AddComponent<PlacementCamera>();
    placement->cam = vcam;
    placement->cameraTarget = match.player->transform();
    // Far and high enough that the whole hider stands below the top strip.
    placement->camDistance = 3.5f;
    placement->camHeight = 1.8f;
    placement->groundLayer.value = 1u << GameLayers::Ground;
    placement->wallLayer.value = 1u << GameLayers::Wall;
    placement->movementBlockLayer.value = 1u << GameLayers::MovementBlock;
}

} // namespace hideout
