/*
 * Steps one seeker through a state machine, one state handler per frame, once the start delay has
 * passed. A player in range turns roaming or waiting into an alert; the seeker then runs to a
 * point near the player and alternates detection rolls, short search legs and pauses until a roll
 * opens fire or the hunt ends in GiveUp. Handlers move the agent through MoveTo and Halt and
 * change state through SetState, which also writes the trace. One alert's give-up timer and
 * attempt count are shared by the alerted and searching states, and still hold after a burst of
 * fire.
 */
#include "seekers/EnemyAI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "seekers/EnemyWeapon.h"

namespace hideout {

namespace {

// Bounds the random sampling in GetRandomNavMeshPoint, so a centre far from the mesh costs ten
// queries at most.
constexpr int kSampleTries = 10;
// The agent halts up to a millimetre before its stopping distance; arrival allows for that.
constexpr float kArrivalSlack = 0.01f;

// Uniform in [a, b] whichever way round the bounds are given.
float Between(float a, float b) { return Random::Range(std::min(a, b), std::max(a, b)); }

// Without a precision, to_chars writes the fewest digits that read back as the same float, so
// 35.0f gives "35". The buffer holds any float in that form, so the result code is not checked.
std::string Shortest(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Fixed notation spells out every integer digit, up to 39 for a float, so this needs a larger
// buffer than Shortest. 12.34 gives "12.3".
std::string OneDecimal(float v) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

} // namespace

std::string_view EnemyAI::StateName(EnemyState state) {
    switch (state) {
        case EnemyState::Roaming:
            return "Roaming";
        case EnemyState::Waiting:
            return "Waiting";
        case EnemyState::Searching:
            return "Searching";
        case EnemyState::SearchWaiting:
            return "SearchWaiting";
        case EnemyState::Alerted:
            return "Alerted";
        case EnemyState::Firing:
            return "Firing";
        case EnemyState::Retreating:
            return "Retreating";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// The hide score is a fraction and the chance a percentage: 35 with a score of 0.2 leaves 15, and
// with 0.4 the result of -5 is raised to 0. At 0 no roll succeeds, because Finds needs a draw
// strictly below the chance.
float EnemyAI::EffectiveChance(float chanceToFindPlayer, float totalHideScore) {
    return Mathf::Clamp(chanceToFindPlayer - totalHideScore * 100.0f, 0.0f, 100.0f);
}

void EnemyAI::OnCreate() {
    _animIDFire = Animator::StringToHash("Fire");
    _animIDFireExit = Animator::StringToHash("FireExit");
}

// Paired with OnDisable, so that the game events reach the seeker only while it is enabled.
void EnemyAI::OnEnable() {
    GameEvents::onPlayerDie.Subscribe(this, &EnemyAI::OnPlayerDie);
    GameEvents::onGameEnd.Subscribe(this, &EnemyAI::OnGameEnd);
}

void EnemyAI::OnDisable() {
    GameEvents::onPlayerDie.Unsubscribe(this, &EnemyAI::OnPlayerDie);
    GameEvents::onGameEnd.Unsubscribe(this, &EnemyAI::OnGameEnd);
}

void EnemyAI::AssignAnimationIDs() {
    _animIDSpeed = Animator::StringToHash("Speed");
    _animIDGrounded = Animator::StringToHash("Grounded");
    _animIDFreeFall = Animator::StringToHash("FreeFall");
    _animIDMotionSpeed = Animator::StringToHash("MotionSpeed");
}

void EnemyAI::Start() {
    _agent = GetComponent<NavMeshAgent>();
    // Read once here; the other methods test this flag before they touch the animator, so one
    // assigned after Start stays unused.
    _hasAnimator = static_cast<bool>(_animator);
    if (NavMeshAgent* a = _agent.get()) {
        a->speed = moveSpeed;
        a->stoppingDistance = stopDistance;
    }
    AssignAnimationIDs();
    _roamOrigin = transform()->position();
    // A player assigned beforehand wins over the tag search. If neither yields one, Update returns
    // early every frame.
    if (!player)
        if (GameObject* tagged = GameObject::FindWithTag("Player")) player = tagged->transform();
    // The seeker begins in Waiting, so this is its first pause. It runs down only after the start
    // delay, because HandleWaiting is not called before then.
    _roamWaitTimer = Between(roamWaitMin, roamWaitMax);
}

void EnemyAI::Update() {
    const GameMode* mode = GameMode::Instance();
    // Once the match has ended no handler runs, so nothing undoes the halt made by OnGameEnd.
    if (!mode || mode->gameEnd || !player || !_agent) return;

    const float dt = Time::deltaTime();
    // Time before the player has control does not count towards startDelay, and until it has
    // passed the seeker neither detects nor moves.
    if (!_started) {
        if (!mode->PlayerInControl()) return;
        _startTimer += dt;
        if (_startTimer < startDelay) return;
        _started = true;
        // The match may have placed the seeker on a spawn point since its first frame.
        _roamOrigin = transform()->position();
    }
    if (_ignorePlayerTimer > 0.0f) _ignorePlayerTimer -= dt;

    if (enableDebugFire) {
        if (Input::GetKeyDown(KeyCode::L)) EnterFiring();
        if (Input::GetKeyDown(KeyCode::K)) {
            StopFiring();
            SetState(EnemyState::Waiting);
            _agent->SetIsStopped(true);
            _agent->ResetPath();
        }
    }

    // The searching, alerted and firing states are left out because a fresh alert refills the
    // timer and the attempts; with the player still in range, a hunt would then restart every
    // frame and never run out.
    const bool detectable = _state == EnemyState::Roaming || _state == EnemyState::Waiting || _state == EnemyState::Retreating;
    if (_ignorePlayerTimer <= 0.0f && detectable &&
        Vector3::Distance(transform()->position(), player->position()) <= detectionRange)
        EnterAlerted();

    // Reads the state after the detection test, so a new alert is already handled in this same
    // frame.
    switch (_state) {
        case EnemyState::Roaming:
            HandleRoaming();
            break;
        case EnemyState::Waiting:
            HandleWaiting();
            break;
        case EnemyState::Searching:
            HandleSearching();
            break;
        case EnemyState::SearchWaiting:
            HandleSearchWaiting();
            break;
        case EnemyState::Alerted:
            HandleAlerted();
            break;
        case EnemyState::Firing:
            HandleFiring();
            break;
        case EnemyState::Retreating:
            HandleRetreating();
            break;
    }

    UpdateAnimations();
    UpdateEnemyHideScore();
}

// A path still being computed has no dependable remaining distance, so it counts as not arrived.
// With a stopping distance of 1.5 the seeker has arrived at 1.51 or less.
bool EnemyAI::Arrived() const {
    const NavMeshAgent* a = _agent.get();
    return a && !a->pathPending() && a->remainingDistance() <= a->stoppingDistance + kArrivalSlack;
}

void EnemyAI::MoveTo(const Vector3& destination, float speed) {
    NavMeshAgent* a = _agent.get();
    if (!a) return;
    // A destination the agent cannot take leaves no old path behind: the seeker counts as
    // arrived where it stands and the state machine moves on.
    if (!a->SetDestination(destination)) a->ResetPath();
    a->speed = speed;
    // Halt leaves the agent stopped, and a new destination alone would not set it moving again.
    a->SetIsStopped(false);
}

void EnemyAI::Halt() {
    if (NavMeshAgent* a = _agent.get()) a->SetIsStopped(true);
}

void EnemyAI::SetState(EnemyState next, const DetectionRoll* roll) {
    const EnemyState previous = _state;
    _state = next;
    // Setting the current state again is not traced unless it carries a roll, so every roll handed
    // in here is recorded when tracing is on.
    if (previous == next && !roll) return;
    if (!Trace::enabled()) return;
    nlohmann::ordered_json fields = {{"seeker", name()}, {"from", StateName(previous)}, {"to", StateName(next)}};
    if (roll) {
        fields["roll"] = Trace::Round(roll->draw);
        fields["chance"] = Trace::Round(roll->chance);
    }
    Trace::Emit("seeker_state", fields);
}

bool EnemyAI::PlayerIsDead() const {
    const GameMode* mode = GameMode::Instance();
    const ThirdPersonController* character = mode ? mode->Player() : nullptr;
    return character && character->isDead;
}

void EnemyAI::EnterAlerted() {
    SetState(EnemyState::Alerted);
    // Start of the reaction time: EnterFiring counts alertToFirstShot from here, not from the
    // successful roll.
    _alertedAt = Time::time();
    _lastKnownPlayerPos = player->position();
    // These two values limit the whole hunt, not one leg: by default 15 seconds of moving and
    // pausing, and 4 rolls.
    _searchGiveUpTimer = searchGiveUpTime;
    _searchAttemptsLeft = searchAttempts;
    MoveTo(GetRandomNavMeshPoint(player->position(), searchRadius), chaseSpeed);
    SetWeaponSocket(walkSocket.get());
    Log::Info("Enemy alerted — moving toward player area");
}

// The player's position is followed live only during this leg; later searches centre on where the
// player was when it ended. Arrival is tested before the timer, so arriving on the very frame the
// time runs out still earns a roll.
void EnemyAI::HandleAlerted() {
    _lastKnownPlayerPos = player->position();
    _searchGiveUpTimer -= Time::deltaTime();
    if (Arrived())
        BeginNextSearch();
    else if (_searchGiveUpTimer <= 0.0f)
        GiveUp();
}

EnemyAI::DetectionRoll EnemyAI::RollDetection() const {
    const HideScore* score = hideScore.get();
    DetectionRoll roll;
    // A seeker without a hide score rolls with the full chanceToFindPlayer.
    roll.chance = EffectiveChance(chanceToFindPlayer, score ? score->totalHideScore : 0.0f);
    roll.draw = Random::Range(0.0f, 100.0f);
    roll.found = Finds(roll.draw, roll.chance, PlayerIsDead());
    return roll;
}

// Rolls first and walks afterwards, so the first roll falls at the end of the alert run. With 4
// attempts the fourth failed roll leaves 0 and still sends the seeker on a last leg and pause; the
// next call then gives up without rolling.
void EnemyAI::BeginNextSearch() {
    if (_searchAttemptsLeft <= 0) {
        GiveUp();
        return;
    }
    --_searchAttemptsLeft;
    const HideScore* score = hideScore.get();
    const float hide = score ? score->totalHideScore * 100.0f : 0.0f;
    const DetectionRoll roll = RollDetection();
    Log::Info("[EnemyAI] Detection chance: " + Shortest(chanceToFindPlayer) + "% - " + OneDecimal(hide) +
              "% hide = " + OneDecimal(roll.chance) + "% effective");
    if (roll.found) {
        Log::Info("Enemy found the player — opening fire!");
        EnterFiring(&roll);
        return;
    }
    MoveTo(GetRandomNavMeshPoint(_lastKnownPlayerPos, searchRadius), moveSpeed);
    SetState(EnemyState::Searching, &roll);
    Log::Info("Enemy searching... attempts left: " + std::to_string(_searchAttemptsLeft));
}

// Here the timer goes first: a seeker that arrives as the time runs out gives up instead of
// pausing.
void EnemyAI::HandleSearching() {
    _searchGiveUpTimer -= Time::deltaTime();
    if (_searchGiveUpTimer <= 0.0f) {
        GiveUp();
    } else if (Arrived()) {
        SetState(EnemyState::SearchWaiting);
        Halt();
        _searchWaitTimer = Between(searchWaitMin, searchWaitMax);
    }
}

void EnemyAI::HandleSearchWaiting() {
    const float dt = Time::deltaTime();
    _searchGiveUpTimer -= dt;
    _searchWaitTimer -= dt;
    if (_searchGiveUpTimer <= 0.0f)
        GiveUp();
    else if (_searchWaitTimer <= 0.0f)
        BeginNextSearch();
}

// The roll is null when no detection led here; the gun then gets no reaction hold and may fire as
// soon as its own timer allows.
void EnemyAI::EnterFiring(const DetectionRoll* roll) {
    SetState(EnemyState::Firing, roll);
    if (NavMeshAgent* a = _agent.get()) {
        // Stopping alone would leave the remaining speed and the old path in place, so the seeker
        // could slide on or later resume a stale route.
        a->SetIsStopped(true);
        a->SetVelocity(Vector3::zero());
        a->ResetPath();
    }
    // Face the player and raise the gun now, so that the first shot comes out of the muzzle of a
    // gun held up at the player. A found player gets alertToFirstShot from the alert to react.
    if (player) FacePlayer();
    SetWeaponSocket(fireSocket.get());
    if (Animator* animator = _hasAnimator ? _animator.get() : nullptr) {
        animator->SetTrigger(_animIDFire);
        // A step of zero time lets the animator act on the trigger now, without moving the clip
        // forward.
        animator->Advance(0.0f);
    }
    if (EnemyWeapon* gun = enemyWeapon.get()) {
        // An alert at 100 s holds the first shot until 101 s. If the roll succeeds only at 106 s,
        // the hold has already passed and adds no delay.
        if (roll) gun->HoldFireUntil(_alertedAt + alertToFirstShot);
        gun->StartFiring();
    }
}

void EnemyAI::FacePlayer() {
    Vector3 d = (player->position() - transform()->position()).normalized();
    d.y = 0.0f;
    // Flattening after normalising leaves almost nothing when the player is straight above or
    // below; the old heading is then kept, as there is no direction to turn to.
    if (d.sqrMagnitude() >= 1e-10f) transform()->SetRotation(Quaternion::LookRotation(d));
}

// No further rolls are made while firing, and the give-up timer stands still. Without a gun, only
// the distance test ends the state from here.
void EnemyAI::HandleFiring() {
    FacePlayer();
    if (Vector3::Distance(transform()->position(), player->position()) > detectionRange) {
        StopFiring();
        GiveUp();
        return;
    }
    const EnemyWeapon* gun = enemyWeapon.get();
    if (gun && gun->blockedShots() >= blockedShotsToSearch) SearchAgain();
}

// Goes on with what is left of the same hunt, so cover does not renew it: found on the second of 4
// rolls with 9 s left, the seeker has 2 rolls and 9 s to go. This leg costs no attempt; the next
// roll follows its pause.
void EnemyAI::SearchAgain() {
    StopFiring();
    Log::Info("Enemy hits cover — searching again");
    _lastKnownPlayerPos = player->position();
    if (_searchAttemptsLeft <= 0 || _searchGiveUpTimer <= 0.0f) {
        GiveUp();
        return;
    }
    MoveTo(GetRandomNavMeshPoint(_lastKnownPlayerPos, searchRadius), moveSpeed);
    // Must come after StopFiring, which puts the gun in the idle socket.
    SetWeaponSocket(walkSocket.get());
    SetState(EnemyState::Searching);
}

// Leaves the state alone, so callers set the next one themselves. It is also called when the gun
// is not firing, as when a search runs out.
void EnemyAI::StopFiring() {
    if (Animator* animator = _hasAnimator ? _animator.get() : nullptr) animator->SetTrigger(_animIDFireExit);
    if (EnemyWeapon* gun = enemyWeapon.get()) gun->StopFiring();
    SetWeaponSocket(idleSocket.get());
}

void EnemyAI::GiveUp() {
    Log::Info("Enemy gave up — moving away");
    StopFiring();
    // The player may still be within detectionRange; without this pause the next frame would raise
    // the alert again.
    _ignorePlayerTimer = Random::Range(20.0f, 30.0f);
    const Vector3 here = transform()->position();
    Vector3 away = (here - _lastKnownPlayerPos).normalized();
    // Standing exactly on the last known position gives no direction to leave in, so a random one
    // is used.
    if (away.sqrMagnitude() == 0.0f) away = Random::insideUnitSphere().normalized();
    // With a roamRadius of 15, the samples spread 7.5 around a centre 15 away from the seeker.
    MoveTo(GetRandomNavMeshPoint(here + away * roamRadius, roamRadius * 0.5f), moveSpeed);
    SetState(EnemyState::Roaming);
}

void EnemyAI::HandleRoaming() {
    if (!Arrived()) return;
    SetState(EnemyState::Waiting);
    Halt();
    _roamWaitTimer = Between(roamWaitMin, roamWaitMax);
}

void EnemyAI::HandleWaiting() {
    _roamWaitTimer -= Time::deltaTime();
    if (_roamWaitTimer <= 0.0f) GoToNextRoamPoint();
}

// One draw decides between a leg towards the player, 20 in 100 by default, and an ordinary one.
// Only a route leg advances the index, so a detour to the player skips no route point.
void EnemyAI::GoToNextRoamPoint() {
    Vector3 center = _roamOrigin;
    float radius = roamRadius;
    if (player && Random::Range(0.0f, 100.0f) < chanceToRoamToPlayer) {
        center = player->position();
        radius = roamRadius * 0.5f;
    } else if (!roamPoints.empty()) {
        // The remainder keeps the index valid even if the list has become shorter since it was
        // stored.
        center = roamPoints[_nextRoamPoint % roamPoints.size()];
        radius = roamPointRadius;
        _nextRoamPoint = (_nextRoamPoint + 1) % roamPoints.size();
    }
    MoveTo(GetRandomNavMeshPoint(center, radius), moveSpeed);
    SetState(EnemyState::Roaming);
    SetWeaponSocket(walkSocket.get());
}

void EnemyAI::HandleRetreating() {
    if (!Arrived()) return;
    Halt();
    _retreatTimer -= Time::deltaTime();
    if (_retreatTimer > 0.0f) return;
    _searchGiveUpTimer = searchGiveUpTime;
    _searchAttemptsLeft = searchAttempts;
    _alertedAt = Time::time();
    MoveTo(GetRandomNavMeshPoint(_lastKnownPlayerPos, searchRadius), moveSpeed);
    SetState(EnemyState::Alerted);
    Log::Info("Enemy returning to check player area again.");
}

// The radius serves both as the sideways spread of the samples and as the distance within which
// the mesh is looked for. Falling back to the seeker's own position makes the leg end where it
// stands.
Vector3 EnemyAI::GetRandomNavMeshPoint(const Vector3& center, float radius) const {
    for (int i = 0; i < kSampleTries; ++i) {
        const Vector3 r = Random::insideUnitSphere();
        const Vector3 candidate(center.x + r.x * radius, center.y, center.z + r.z * radius);
        NavMeshHit hit;
        if (NavMesh::SamplePosition(candidate, hit, radius)) return hit.position;
    }
    return transform()->position();
}

// A missing socket leaves the gun where it is, so a seeker can do without some of them.
void EnemyAI::SetWeaponSocket(Transform* socket) {
    GameObject* gun = weapon.get();
    if (!gun || !socket) return;
    // The gun sits in the socket itself: keeping its old world pose would leave it where it was.
    gun->transform()->SetParent(socket, false);
    gun->transform()->SetLocalPosition(Vector3::zero());
    // Also clears the turn that aiming gave the gun while it was firing.
    gun->transform()->SetLocalRotation(Quaternion::identity());
}

void EnemyAI::UpdateAnimations() {
    Animator* animator = _hasAnimator ? _animator.get() : nullptr;
    const NavMeshAgent* a = _agent.get();
    if (!animator || !a) return;
    const float v = a->velocity().magnitude();
    // Playback rate relative to the chase: walking at 2 with a chaseSpeed of 4 gives 0.5.
    const float motion = chaseSpeed != 0.0f ? v / chaseSpeed : 0.0f;
    animator->SetFloat(_animIDSpeed, v);
    // A tiny chaseSpeed can make the quotient overflow to infinity, which must not reach the
    // animator.
    animator->SetFloat(_animIDMotionSpeed, Mathf::IsFinite(motion) ? motion : 0.0f);
    animator->SetBool(_animIDGrounded, true);
    animator->SetBool(_animIDFreeFall, false);
}

void EnemyAI::UpdateEnemyHideScore() {
    HideScore* score = hideScore.get();
    if (!score) return;
    score->SetEnemyScore(score->SeekerViewScore());
}

// Finds turns down a dead player, so no later roll opens fire again.
void EnemyAI::OnPlayerDie() { StopFiring(); }

void EnemyAI::OnGameEnd(bool /*win*/) {
    StopFiring();
    SetState(EnemyState::Waiting);
    if (NavMeshAgent* a = _agent.get()) {
        a->SetIsStopped(true);
        a->ResetPath();
        a->SetVelocity(Vector3::zero());
    }
    SetWeaponSocket(idleSocket.get());
    if (Animator* animator = _hasAnimator ? _animator.get() : nullptr) {
        animator->SetTrigger(_animIDFireExit);
        // Update no longer refreshes these after the match, so without the reset the legs would
        // keep walking on the spot.
        animator->SetFloat(_animIDSpeed, 0.0f);
        animator->SetFloat(_animIDMotionSpeed, 0.0f);
    }
}

// While clips are blended, each may send its own footstep; requiring more than half the weight
// lets only the dominant one sound.
void EnemyAI::OnFootstep(const AnimationEvent& animationEvent) {
    if (animationEvent.clipWeight <= 0.5f || footstepAudioClips.empty()) return;
    // The upper bound is left out of the integer range, so 3 clips give an index from 0 to 2.
    const int index = Random::Range(0, static_cast<int>(footstepAudioClips.size()));
    AudioSource::PlayClipAtPoint(footstepAudioClips[static_cast<size_t>(index)], transform()->position(), footstepAudioVolume);
}

void EnemyAI::OnLand(const AnimationEvent& animationEvent) {
    if (animationEvent.clipWeight <= 0.5f || !landingAudioClip) return;
    AudioSource::PlayClipAtPoint(landingAudioClip, transform()->position(), footstepAudioVolume);
}

void EnemyAI::OnAnimationEvent(const AnimationEvent& e) {
    if (e.functionName == "OnFootstep")
        OnFootstep(e);
    else if (e.functionName == "OnLand")
        OnLand(e);
}

} // namespace hideout
