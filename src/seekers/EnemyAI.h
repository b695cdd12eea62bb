#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationEventListener.h"
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Animator;
class AudioClip;
class EnemyWeapon;
class GameObject;
class HideScore;
class NavMeshAgent;
class Transform;

// One armed seeker: roams the nav mesh, is alerted by a player within detectionRange, searches
// around the player in a few steps with a detection roll each (lowered by the hide score), fires
// when a roll succeeds, and gives up and ignores the player for a while when the search runs out
// or the player gets away. Writes the seekers' view of the player into the hide score every frame.
class EnemyAI : public Component, public AnimationEventListener {
public:
    enum class EnemyState : int32_t {
        Roaming = 0,
        Waiting = 1,
        Searching = 2,
        SearchWaiting = 3,
        Alerted = 4,
        Firing = 5,
        Retreating = 6,
    };
    static std::string_view StateName(EnemyState state);

    // The outcome of one detection roll, in percent.
    struct DetectionRoll {
        float draw = 0.0f;
        float chance = 0.0f; // after the hide score
        bool found = false;
    };
    // chanceToFindPlayer minus the hide score as a percentage, clamped to 0..100.
    static float EffectiveChance(float chanceToFindPlayer, float totalHideScore);
    // A draw finds the player when it is below the chance and the player is alive.
    static bool Finds(float draw, float chance, bool playerDead) { return !playerDead && draw < chance; }

    float moveSpeed = 2.0f;
    float chaseSpeed = 4.0f;
    float detectionRange = 10.0f;
    float stopDistance = 1.5f;
    float roamRadius = 15.0f;
    float roamWaitMin = 2.0f, roamWaitMax = 5.0f;
    float chanceToRoamToPlayer = 20.0f;
    float searchRadius = 4.0f;
    float searchWaitMin = 1.0f, searchWaitMax = 3.0f;
    int searchAttempts = 4;
    float chanceToFindPlayer = 35.0f;
    float searchGiveUpTime = 15.0f;
    float startDelay = 3.0f;
    // Seconds from an alert to the first shot it may lead to, however near the player stands.
    float alertToFirstShot = 1.0f;
    // Shots in a row on cover after which a firing seeker stops and searches again.
    int blockedShotsToSearch = 3;
    Ref<Transform> player;
    Ref<GameObject> weapon;
    Ref<Transform> idleSocket, walkSocket, fireSocket;
    std::vector<std::shared_ptr<AudioClip>> footstepAudioClips;
    float footstepAudioVolume = 0.5f;
    std::shared_ptr<AudioClip> landingAudioClip;
    Ref<EnemyWeapon> enemyWeapon;
    Ref<HideScore> hideScore;
    bool enableDebugFire = true;
    Ref<Animator> _animator;
    // The level's route for this seeker. When given, ordinary roam legs go to these points in
    // turn (within roamPointRadius of each) instead of anywhere within roamRadius of the origin.
    std::vector<Vector3> roamPoints;
    float roamPointRadius = 1.0f;

    void OnPlayerDie();
    void OnGameEnd(bool win);
    void OnFootstep(const AnimationEvent& animationEvent);
    void OnLand(const AnimationEvent& animationEvent);
    void OnAnimationEvent(const AnimationEvent& e) override;

    // A nav mesh point near `center` (within `radius` across, at the centre's height), or the
    // seeker's own position after ten failed samples.
    Vector3 GetRandomNavMeshPoint(const Vector3& center, float radius) const;
    // One roll against the current hide score; draws from the global random stream.
    DetectionRoll RollDetection() const;

    EnemyState state() const { return _state; }
    bool started() const { return _started; }
    float ignorePlayerTimer() const { return _ignorePlayerTimer; }
    float searchGiveUpTimer() const { return _searchGiveUpTimer; }
    int searchAttemptsLeft() const { return _searchAttemptsLeft; }
    float roamWaitTimer() const { return _roamWaitTimer; }
    Vector3 lastKnownPlayerPos() const { return _lastKnownPlayerPos; }
    Vector3 roamOrigin() const { return _roamOrigin; }
    NavMeshAgent* agent() const { return _agent.get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void AssignAnimationIDs();
    void EnterAlerted();
    void HandleAlerted();
    void BeginNextSearch();
    void HandleSearching();
    void HandleSearchWaiting();
    void EnterFiring(const DetectionRoll* roll = nullptr);
    void HandleFiring();
    // Turns about the vertical axis to face the player.
    void FacePlayer();
    void StopFiring();
    // Firing at cover: stop and search round where the player is now.
    void SearchAgain();
    void GiveUp();
    void HandleRoaming();
    void HandleWaiting();
    void GoToNextRoamPoint();
    void HandleRetreating();
    void SetWeaponSocket(Transform* socket);
    void UpdateAnimations();
    void UpdateEnemyHideScore();

    bool Arrived() const;
    void MoveTo(const Vector3& destination, float speed);
    void Halt();
    void SetState(EnemyState state, const DetectionRoll* roll = nullptr);
    bool PlayerIsDead() const;

    bool _hasAnimator = false;
    Ref<NavMeshAgent> _agent;
    int _animIDSpeed = 0, _animIDGrounded = 0, _animIDFreeFall = 0, _animIDMotionSpeed = 0;
    int _animIDFire = 0, _animIDFireExit = 0;
    EnemyState _state = EnemyState::Waiting;
    bool _started = false;
    float _startTimer = 0.0f;
    Vector3 _roamOrigin;
    float _roamWaitTimer = 0.0f;
    float _searchWaitTimer = 0.0f;
    float _searchGiveUpTimer = 0.0f;
    int _searchAttemptsLeft = 0;
    Vector3 _lastKnownPlayerPos;
    float _alertedAt = 0.0f; // game time of the current alert
    float _ignorePlayerTimer = 0.0f;
    float _retreatTimer = 0.0f;
    size_t _nextRoamPoint = 0;
};

} // namespace hideout
