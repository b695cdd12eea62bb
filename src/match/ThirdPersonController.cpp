/*
 * Drives the player's character, turning stick and button state into movement and animation, and
 * handling hide poses, death and the match end. In each frame where movement is allowed, Update
 * runs jumping and gravity, then the ground test, then the move, so a jump is decided on the
 * ground result of an earlier frame. Mode, eyedropper and match-end events reach it through
 * subscriptions held while the component is enabled. The flags isDead and _gameEnded stop the
 * frame work for good, while CanPlayerMove suspends it by mode. Death hands the body over from the
 * mover and animator to the ragdoll.
 */
#include "match/ThirdPersonController.h"

#include <cmath>

#include "cameras/CameraHandler.h"
#include "colorpicker/ColorPicker.h"
#include "match/GameEvents.h"
#include "match/GameMode.h"
#include "match/HideScore.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "match/ThirdPersonInput.h"
#include "platform/math/Mathf.h"
#include "platform/paint/Paintable.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Joystick.h"

namespace hideout {

// These four ids are hashed at construction because pose, mode and match-end calls can come before
// Start. The ids hashed in Start serve the movement steps that Update runs.
ThirdPersonController::ThirdPersonController()
    : _animIDHidePose(Animator::StringToHash("HidePose")),
      _animIDPoseIndex(Animator::StringToHash("PoseIndex")),
      _animIDVictory(Animator::StringToHash("Victory")),
      _animIDInPlacement(Animator::StringToHash("InPlacement")) {}

void ThirdPersonController::OnCreate() {
    if (!_mainCamera) _mainCamera = GameObject::FindWithTag("MainCamera");
}

void ThirdPersonController::OnEnable() {
    // Each subscription needs its twin in OnDisable with the same method. While disabled the
    // controller hears none of these events, so _gameEnded is not set by a match that ends then.
    GameEvents::onModeChange.Subscribe(this, &ThirdPersonController::OnModeChange);
    GameEvents::onGameEnd.Subscribe(this, &ThirdPersonController::OnGameEnd);
    ColorPicker::onEyedropperStateChange.Subscribe(this, &ThirdPersonController::OnEyeDropper);
}

void ThirdPersonController::OnDisable() {
    GameEvents::onModeChange.Unsubscribe(this, &ThirdPersonController::OnModeChange);
    GameEvents::onGameEnd.Unsubscribe(this, &ThirdPersonController::OnGameEnd);
    ColorPicker::onEyedropperStateChange.Unsubscribe(this, &ThirdPersonController::OnEyeDropper);
}

void ThirdPersonController::Start() {
    _animator = GetComponent<Animator>();
    _hasAnimator = static_cast<bool>(_animator);
    _controller = GetComponent<CharacterController>();
    _input = GetComponent<ThirdPersonInput>();
    _animIDSpeed = Animator::StringToHash("Speed");
    _animIDGrounded = Animator::StringToHash("Grounded");
    _animIDJump = Animator::StringToHash("Jump");
    _animIDFreeFall = Animator::StringToHash("FreeFall");
    _animIDMotionSpeed = Animator::StringToHash("MotionSpeed");
    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;
    // Begin under animation: bodies kinematic, ragdoll colliders off, mover and animator on.
    SetRagdoll(false);
    // The character is built before the level's cameras: by now the whole scene stands.
    if (!_mainCamera) _mainCamera = GameObject::FindWithTag("MainCamera");
}

// Counts horizontal speed above 0.1 only, so a straight jump or fall is not movement. The
// component lookup covers calls made before Start has filled _controller.
bool ThirdPersonController::IsMoving() const {
    CharacterController* mover = _controller ? _controller.get() : GetComponent<CharacterController>();
    if (!mover) return false;
    const Vector3 v = mover->velocity();
    return Vector2(v.x, v.z).magnitude() > 0.1f;
}

// Without a GameMode the character is free to move. Paint mode allows walking too, unless
// placement is active.
bool ThirdPersonController::CanPlayerMove() const {
    GameMode* mode = GameMode::Instance();
    if (!mode) return true;
    switch (mode->modeType) {
        case ModeType::CharController:
            return true;
        case ModeType::CharPaint:
            return !mode->isPlacementActive;
        case ModeType::CharPlacement:
            return false;
    }
    // Reached only by a mode value outside the enum; such a mode forbids movement.
    return false;
}

// A return here skips gravity as well, so a character put into placement in mid-air hangs there
// and keeps its vertical velocity until it may move again.
void ThirdPersonController::Update() {
    if (_gameEnded || isDead) return;
    if (!CanPlayerMove()) return;
    // Looked up anew each frame, so a replaced or removed animator is noticed before the steps
    // below use it.
    _animator = GetComponent<Animator>();
    _hasAnimator = static_cast<bool>(_animator);
    JumpAndGravity();
    GroundedCheck();
    Move();
}

// Traces at most once per unscaled second, so a changed time scale does not alter the pace.
// OnModeChange also traces at once, which restarts the second.
void ThirdPersonController::LateUpdate() {
    if (!Trace::enabled()) return;
    const double now = Time::unscaledTimeAsDouble();
    if (_lastTraceTime >= 0 && now - _lastTraceTime < 1.0) return;
    TracePlayer();
}

// Where the character stands and which way it and the live camera face, for scripted runs.
void ThirdPersonController::TracePlayer() {
    if (!Trace::enabled()) return;
    _lastTraceTime = Time::unscaledTimeAsDouble();
    const Vector3 p = transform()->position();
    // Rounds in double, so the logged number stays short: 1.23456 becomes 1.235, where a rounded
    // float would show its stray digits once widened.
    auto mm = [](float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; };
    auto deg = [](float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; };
    nlohmann::ordered_json fields = {{"position", {mm(p.x), mm(p.y), mm(p.z)}}, {"yaw", deg(transform()->eulerAngles().y)}};
    // The camera the player sees through, whatever this component found for steering.
    if (Camera* live = Camera::main()) fields["cameraYaw"] = deg(live->transform()->eulerAngles().y);
    Trace::Emit("player", fields);
}

// With no camera the yaw is 0, and the stick then steers along the world axes.
float ThirdPersonController::CameraYaw() const {
    GameObject* cam = _mainCamera.get();
    return cam ? cam->transform()->eulerAngles().y : 0.0f;
}

// Works out the vertical velocity that Move applies later in the same frame. Grounded still holds
// the result of the last ground test, since GroundedCheck runs after this.
void ThirdPersonController::JumpAndGravity() {
    if (!CanPlayerMove()) return;
    ThirdPersonInput* input = _input.get();
    Animator* animator = _hasAnimator ? _animator.get() : nullptr;
    const float dt = Time::deltaTime();
    if (Grounded) {
        _fallTimeoutDelta = FallTimeout;
        if (animator) {
            animator->SetBool(_animIDJump, false);
            animator->SetBool(_animIDFreeFall, false);
        }
        // On the ground a falling speed is held at a small downward value. Otherwise gravity would
        // pile up while standing, and stepping off a ledge would start at a huge fall speed.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        // Not again while already rising: the ground sphere still touches the floor for a few
        // frames after take-off, and a held press would relaunch the jump in each of them.
        if (input && input->jump && _jumpTimeoutDelta <= 0.0f && _verticalVelocity <= 0.0f) {
            // Take-off speed that just reaches JumpHeight, from v² = 2gh. Gravity has to be
            // negative or the root has no real value. For example, height 1.2 and gravity -15 give
            // the root of 36, so 6 units a second.
            _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
            if (animator) animator->SetBool(_animIDJump, true);
        }
        // The wait between jumps runs down only on the ground; the airborne branch sets it back to
        // full, so it counts from landing.
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    } else {
        _jumpTimeoutDelta = JumpTimeout;
        // Free fall is shown only after this timeout, so small drops such as steps do not trigger
        // the falling animation.
        if (_fallTimeoutDelta >= 0.0f)
            _fallTimeoutDelta -= dt;
        else if (animator)
            animator->SetBool(_animIDFreeFall, true);
        // A press made in the air is dropped, not saved for the landing.
        if (input) input->jump = false;
    }
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

// Tests a sphere around a point GroundedOffset above the character's origin. Triggers are ignored,
// so standing inside a trigger volume does not count as ground.
void ThirdPersonController::GroundedCheck() {
    const Vector3 p = transform()->position();
    const Vector3 sphere(p.x, p.y + GroundedOffset, p.z);
    Grounded = Physics::CheckSphere(sphere, GroundedRadius, GroundLayers.value, QueryTriggerInteraction::Ignore);
    if (_hasAnimator)
        if (Animator* animator = _animator.get()) animator->SetBool(_animIDGrounded, Grounded);
}

Vector2 ThirdPersonController::JoystickDirection() const {
    if (Joystick* stick = joystick.get()) return stick->Direction();
    return Input::VirtualJoystick();
}

void ThirdPersonController::Move() {
    CharacterController* mover = _controller.get();
    ThirdPersonInput* input = _input.get();
    const Vector2 dir = JoystickDirection();
    // Compares the squared length, so the stick counts as pushed from a length of about 0.00001.
    const bool hasDirection = dir.x * dir.x + dir.y * dir.y >= 9.99999944e-11f;
    float targetSpeed = input && input->sprint ? SprintSpeed : MoveSpeed;
    if (!hasDirection) targetSpeed = 0.0f;

    const Vector3 velocity = mover ? mover->velocity() : Vector3::zero();
    const float currentHorizontalSpeed = Vector2(velocity.x, velocity.z).magnitude();
    const float speedOffset = 0.1f;
    const float inputMagnitude = input && input->analogMovement ? dir.magnitude() : 1.0f;
    const float t = Mathf::Clamp01(Time::deltaTime() * SpeedChangeRate);

    // Eases from the mover's real speed, so a wall that stops the character also brings _speed
    // down. With speed 2, target 6, full input and t 0.2 the result is 2 + 4 * 0.2 = 2.8. Within
    // 0.1 of the target the easing ends and the target is taken as it is.
    if (currentHorizontalSpeed < targetSpeed - speedOffset || currentHorizontalSpeed > targetSpeed + speedOffset) {
        _speed = currentHorizontalSpeed + (targetSpeed * inputMagnitude - currentHorizontalSpeed) * t;
        _speed = Mathf::Round(_speed * 1000.0f) / 1000.0f;
    } else {
        _speed = targetSpeed;
    }
    _animationBlend = _animationBlend + (targetSpeed - _animationBlend) * t;
    if (_animationBlend < 0.01f) _animationBlend = 0.0f;

    const Vector3 inputDirection = Vector3(dir.x, 0.0f, dir.y).normalized();
    if (hasDirection) {
        // The heading is relative to the camera: stick up gives atan2(0, 1) = 0, straight away
        // from the camera, and stick right gives 90 degrees more.
        _targetRotation = std::atan2(inputDirection.x, inputDirection.z) * Mathf::Rad2Deg + CameraYaw();
        // _rotationVelocity carries the turning speed from frame to frame, so it must not be reset
        // between calls.
        const float yaw = Mathf::SmoothDampAngle(transform()->eulerAngles().y, _targetRotation, _rotationVelocity,
                                                 RotationSmoothTime, Mathf::Infinity, Time::deltaTime());
        transform()->SetRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    // Movement follows the wanted heading, not the smoothed body yaw, so a new direction acts at
    // once while the body is still turning. After the stick is released the last heading stays,
    // and the character slows down along it.
    const Vector3 targetDirection = Quaternion::Euler(0.0f, _targetRotation, 0.0f) * Vector3::forward();
    // Called even with no stick input, because gravity and jumps reach the mover through this same
    // call.
    if (mover)
        mover->Move(targetDirection * (_speed * Time::deltaTime()) + Vector3(0.0f, _verticalVelocity * Time::deltaTime(), 0.0f));
    if (_hasAnimator)
        if (Animator* animator = _animator.get()) {
            animator->SetFloat(_animIDSpeed, _animationBlend);
            animator->SetFloat(_animIDMotionSpeed, inputMagnitude);
        }
}

// Sets the animation and the score flag together. HideScore gives a full pose score for the flag
// alone, so one without the other would score a pose that is not struck, or miss one that is.
void ThirdPersonController::OnHidePose(int poseIndex) {
    if (Animator* animator = _animator ? _animator.get() : GetComponent<Animator>()) {
        animator->SetBool(_animIDHidePose, true);
        // The index goes in as a float because the Animator refuses a setter whose type differs
        // from the parameter's.
        animator->SetFloat(_animIDPoseIndex, static_cast<float>(poseIndex));
    }
    if (HideScore* score = hideScore.get()) score->SetInHidePose(true);
    Trace::Emit("pose", {{"index", poseIndex}, {"on", true}});
}

void ThirdPersonController::OffHidePose() {
    if (Animator* animator = _animator ? _animator.get() : GetComponent<Animator>()) animator->SetBool(_animIDHidePose, false);
    if (HideScore* score = hideScore.get()) score->SetInHidePose(false);
    Trace::Emit("pose", {{"on", false}});
}

// Physics and animation take turns on the same bones. The mover and animator go off when the
// ragdoll goes on, or they would fight the falling bodies.
void ThirdPersonController::SetRagdoll(bool enabled) {
    for (auto& body : ragdollBodies)
        if (Rigidbody* b = body.get()) b->SetIsKinematic(!enabled);
    for (auto& collider : ragdollColliders)
        if (Collider* c = collider.get()) c->SetEnabled(enabled);
    if (CharacterController* mover = GetComponent<CharacterController>()) mover->SetEnabled(!enabled);
    if (Animator* animator = GetComponent<Animator>()) animator->SetEnabled(!enabled);
}

void ThirdPersonController::Die() {
    if (isDead) return;
    // A won match stays won: nothing kills the character after the win.
    const GameMode* mode = GameMode::Instance();
    // _gameEnded is set by a loss as well as a win, so no death follows either outcome.
    if (_gameEnded || (mode && mode->gameEnd)) return;
    // Handlers run while isDead is still false and the ragdoll is still off.
    GameEvents::onPlayerDie.Raise();
    if (GameMode* current = GameMode::Instance())
        if (CameraHandler* handler = current->GetCameraHandler()) handler->SwitchToDeathCam(false);
    _speed = 0.0f;
    isDead = true;
    _verticalVelocity = 0.0f;
    SetRagdoll(true);
    const Vector3 p = transform()->position();
    Trace::Emit("player_died", {{"position", Trace::Position(p)}});
}

void ThirdPersonController::Die(const Vector3& hitForce, const Vector3& hitPoint) {
    // The ragdoll has to be on first, since a kinematic body takes no impulse. When the character
    // was dead already, Die returns early but isDead holds, so a later hit still pushes the body.
    Die();
    if (!isDead) return; // refused: no push either
    Rigidbody* chosen = nullptr;
    float best = 0.0f;
    for (auto& body : ragdollBodies) {
        Rigidbody* b = body.get();
        if (!b) continue;
        // Squared distances are enough to find the nearest body. On a tie the earlier one in the
        // list keeps its place.
        const float d = (b->worldCenterOfMass() - hitPoint).sqrMagnitude();
        if (!chosen || d < best) {
            chosen = b;
            best = d;
        }
    }
    if (chosen) chosen->AddForce(hitForce, ForceMode::Impulse);
}

// Placement is the one mode that sets the placement flag; the other two clear it.
void ThirdPersonController::OnModeChange(ModeType type) {
    Animator* animator = GetComponent<Animator>();
    switch (type) {
        case ModeType::CharController:
            Log::Info("Mode Character Controller");
            if (animator) animator->SetBool(_animIDInPlacement, false);
            break;
        case ModeType::CharPlacement:
            Log::Info("Mode CharacterPlacement");
            if (animator) animator->SetBool(_animIDInPlacement, true);
            break;
        case ModeType::CharPaint:
            Log::Info("Mode CharacterPaint");
            if (animator) animator->SetBool(_animIDInPlacement, false);
            break;
    }
    TracePlayer();
}

// Switches every listed paintable part off while the eyedropper is on and back on afterwards,
// whatever state the part had before.
void ThirdPersonController::OnEyeDropper(bool on) {
    for (auto& part : paintableComponent)
        if (Paintable* paintable = part.get()) paintable->SetEnabled(!on);
}

void ThirdPersonController::OnGameEnd(bool win) {
    // Set for a loss too, so Update stops in both cases; the rest below is for a win.
    _gameEnded = true;
    if (!win) return;
    if (GameMode* mode = GameMode::Instance()) {
        mode->modeType = ModeType::CharController;
        if (CameraHandler* handler = mode->GetCameraHandler()) handler->SwitchToDeathCam(false);
    }
    if (Animator* animator = GetComponent<Animator>()) {
        // The hide pose is cleared before the victory trigger, so the two are not asked for
        // together.
        animator->SetBool(_animIDHidePose, false);
        animator->SetTrigger(_animIDVictory);
    }
}

// Where the character's sounds come from: the world position of the mover's centre.
Vector3 ThirdPersonController::MoverCentre() const {
    CharacterController* mover = _controller.get();
    return mover ? transform()->TransformPoint(mover->center()) : transform()->position();
}

// When clips blend, each fires its own footstep event. The weight test lets only the dominant one
// sound: at 0.7 and 0.3 there is one step, at an even 0.5 there is none.
void ThirdPersonController::OnFootstep(const AnimationEvent& animationEvent) {
    if (animationEvent.clipWeight <= 0.5f || FootstepAudioClips.empty()) return;
    // The index relies on Range leaving out its upper bound.
    const int index = Random::Range(0, static_cast<int>(FootstepAudioClips.size()));
    AudioSource::PlayClipAtPoint(FootstepAudioClips[static_cast<size_t>(index)], MoverCentre(), FootstepAudioVolume);
}

void ThirdPersonController::OnLand(const AnimationEvent& animationEvent) {
    if (animationEvent.clipWeight <= 0.5f || !LandingAudioClip) return;
    AudioSource::PlayClipAtPoint(LandingAudioClip, MoverCentre(), FootstepAudioVolume);
}

// Called by Animator::Dispatch. Names are matched exactly and other events are ignored.
void ThirdPersonController::OnAnimationEvent(const AnimationEvent& e) {
    if (e.functionName == "OnFootstep")
        OnFootstep(e);
    else if (e.functionName == "OnLand")
        OnLand(e);
}

} // namespace hideout
