#pragma once
#include <string>
#include <vector>

#include "match/GameEvents.h"
#include "match/ModeType.h"
#include "platform/core/SingletonPattern.h"

namespace hideout {

class Animator;
class CameraHandler;
class GameObject;
class PlayableDirector;
class ThirdPersonController;
class Transform;

// The match controller of a level: places the player and one seeker, owns the player mode and
// declares the win.
class GameMode : public SingletonPattern<GameMode> {
public:
    static constexpr const char* SpawnIndexKey = "PlayerSpawnIndex";

    ModeType modeType = ModeType::CharController;
    Ref<ThirdPersonController> player;
    Ref<Transform> enemy;
    Ref<Animator> playerAnimator;
    bool isPlacementActive = false;
    Ref<CameraHandler> cameraHandler;
    Ref<GameObject> paintComponent;
    std::vector<Ref<Transform>> spawnPoints;
    // A cutscene that opens the match: the player gets control when it stops.
    Ref<PlayableDirector> openingCutscene;
    bool gameEnd = false;

    ThirdPersonController* Player() const { return player.get(); }
    // The camera switcher; a method cannot carry the class name itself.
    CameraHandler* GetCameraHandler() const { return cameraHandler.get(); }

    // The match is over once it is won or the player is dead: from then on mode changes and a
    // second win are refused.
    bool MatchOver() const;
    // The player has control: no opening cutscene plays. The seekers' start delay and the
    // countdown run from then on.
    bool PlayerInControl() const;

    void ChangeMode(ModeType type);
    void ChangeToPlacementMode();
    void ChangeToPaintMode();
    void ChangeToCharacterControllerMode();
    void Shoot();
    void PlayerWin();

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    void SpawnPlayerAndEnemy();

    bool _controlGiven = false;
};

} // namespace hideout
