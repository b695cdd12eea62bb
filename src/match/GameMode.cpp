/*
 * Runs a level's match: places the player and the enemy on neighbouring spawn points, switches the
 * player's mode and declares the win. The spawn point rotates through an index kept in the player
 * preferences, so it moves on from match to match. Mode changes go through ChangeMode, which
 * stores the mode, tells the listeners and then shows or hides the paint object. MatchOver is the
 * common gate that refuses mode changes and a second win.
 */
#include "match/GameMode.h"

#include "ads/AdsManager.h"
#include "cameras/CameraHandler.h"
#include "flow/GameCanvas.h"
#include "flow/SoundManager.h"
#include "match/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerPrefs.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/timeline/PlayableDirector.h"

namespace hideout {

void GameMode::OnCreate() {
    RegisterInThisScene(); // each level brings its own controller
    // A match is played without the menu music.
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGMusic(false);
}

void GameMode::Start() {
    Time::setTimeScale(1.0f);
    SpawnPlayerAndEnemy();
    AdsManager::Analytics("Gameplay");
}

void GameMode::SpawnPlayerAndEnemy() {
    ThirdPersonController* character = player.get();
    if (character) character->gameObject()->SetActive(false);
    std::vector<Transform*> points;
    // Empty entries are dropped first, so the indices below count only the points that are set,
    // and two of those are needed.
    for (auto& p : spawnPoints)
        if (p) points.push_back(p.get());
    if (points.size() < 2) {
        Log::Warning("Not enough spawn points! Need at least 2.");
        return;
    }
    const int count = static_cast<int>(points.size());
    // A stored value we never write (negative) counts as 0, so the index stays in the array.
    int stored = PlayerPrefs::GetInt(SpawnIndexKey, 0);
    if (stored < 0) stored = 0;
    // The stored value can equal the count, or exceed it when another level has more points; the
    // remainder wraps it. With 4 points a stored 4 gives index 0 and saves 1 for the next match.
    const int index = stored % count;
    PlayerPrefs::SetInt(SpawnIndexKey, index + 1);
    PlayerPrefs::Save();
    Log::Info("Spawning player at index: " + std::to_string(index));

    // The next point along, wrapping at the end: with 4 points, player 3 puts the enemy at 0. With
    // at least two points the indices always differ.
    const int enemyIndex = (index + 1) % count;
    if (character) character->transform()->SetPositionAndRotation(points[index]->position(), points[index]->rotation());
    if (Transform* e = enemy.get()) e->SetPositionAndRotation(points[enemyIndex]->position(), points[enemyIndex]->rotation());
    if (character) character->gameObject()->SetActive(true);

    nlohmann::ordered_json fields = {{"index", index}, {"player", Trace::Position(points[index]->position())}};
    fields["enemyIndex"] = enemyIndex;
    fields["enemy"] = Trace::Position(points[enemyIndex]->position());
    Trace::Emit("spawn", fields);
}

bool GameMode::PlayerInControl() const {
    const PlayableDirector* cutscene = openingCutscene.get();
    return !cutscene || !cutscene->isPlaying();
}

bool GameMode::MatchOver() const {
    const ThirdPersonController* character = player.get();
    return gameEnd || (character && character->isDead);
}

void GameMode::ChangeMode(ModeType type) {
    if (MatchOver()) {
        Log::Info("Mode change refused: the match is over");
        return;
    }
    modeType = type;
    Trace::Emit("mode_change", {{"mode", ModeTypeName(type)}});
    // Raised after modeType is set, so listeners that read the field see the new mode, but before
    // the paint object is switched below.
    GameEvents::onModeChange.Raise(type);
    switch (modeType) {
        case ModeType::CharController:
            Log::Info("char controller");
            if (paintComponent) paintComponent->SetActive(false);
            break;
        case ModeType::CharPlacement:
            Log::Info("char placement");
            isPlacementActive = true;
            if (paintComponent) paintComponent->SetActive(false);
            break;
        case ModeType::CharPaint:
            Log::Info("char paint");
            if (paintComponent) paintComponent->SetActive(true);
            break;
    }
}

void GameMode::ChangeToPlacementMode() {
    if (MatchOver()) return;
    Log::Info("changing to placement mode");
    ChangeMode(ModeType::CharPlacement);
}

void GameMode::ChangeToPaintMode() {
    // ChangeMode would refuse too, but only after the camera had been switched, so the check has
    // to come first here.
    if (MatchOver()) return;
    if (CameraHandler* handler = cameraHandler.get()) handler->SwitchToCharacterCamera();
    ChangeMode(ModeType::CharPaint);
}

void GameMode::ChangeToCharacterControllerMode() {
    if (MatchOver()) return;
    if (CameraHandler* handler = cameraHandler.get()) handler->SwitchToCharacterCamera();
    ChangeMode(ModeType::CharController);
}

void GameMode::Shoot() {
    if (Animator* animator = playerAnimator.get()) animator->CrossFade("Shoot", 0.2f);
}

void GameMode::PlayerWin() {
    // Won once, and never by a dead player.
    if (MatchOver()) return;
    Log::Info("Player Win");
    // Set before the event is raised: a listener that calls PlayerWin or a mode change from its
    // handler already finds the match over.
    gameEnd = true;
    Trace::Emit("player_win");
    GameEvents::onGameEnd.Raise(true);
    if (GameCanvas* canvas = GameCanvas::Instance()) canvas->CallWinPanel();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayPlayerWinSound();
}

void GameMode::Update() {
    // A latch, so the trace is emitted once per match, in the first update without a running
    // cutscene; a level with no cutscene passes at once.
    if (!_controlGiven && PlayerInControl()) {
        _controlGiven = true;
        Trace::Emit("player_control");
    }
    if (Input::GetKeyDown(KeyCode::L)) ChangeToPlacementMode();
}

} // namespace hideout
