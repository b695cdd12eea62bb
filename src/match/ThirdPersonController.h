/*
 * Declares a component that is driven from three sides: game code calls public methods such as Die
 * and OnModeChange, the engine calls the protected lifecycle overrides, and an Animator on the
 * same object calls OnAnimationEvent. Movement state such as speed and vertical velocity stays
 * private and is exposed through read-only accessors.
 */
#pragma once
#include <memory>
#include <vector>

#include "match/ModeType.h"
#include "platform/anim/AnimationEventListener.h"
#include "platform/core/Component.h"
#include "platform/core/LayerMask.h"
#include "platform/math/Vector3.h"

namespace hideout {

// Forward declarations suffice because the class holds these types through Ref or shared_ptr; code
// that calls into them needs their full headers.
class Animator;
class AudioClip;
class CharacterController;
class Collider;
class GameObject;
class HideScore;
class Joystick;
class Paintable;
class Rigidbody;
class ThirdPersonInput;

// The player character: walks and runs with the joystick, jumps and falls under its own gravity,
// turns towards its travel relative to the camera, strikes hide poses, freezes in placement,
// dies as a ragdoll and celebrates a win.
class ThirdPersonController : public Component, public AnimationEventListener {
public:
    ThirdPersonController();

    float MoveSpeed = 2.0f;
    float SprintSpeed = 5.335f;
    float RotationSmoothTime = 0.12f;
    float SpeedChangeRate = 10.0f;
    std::shared_ptr<AudioClip> LandingAudioClip;
    std::vector<std::shared_ptr<AudioClip>> FootstepAudioClips;
    float FootstepAudioVolume = 0.5f;
    float JumpHeight = 1.2f;
    float Gravity = -15.0f;
    float JumpTimeout = 0.5f;
    float FallTimeout = 0.15f;
    bool Grounded = true;
    float GroundedOffset = -0.14f;
    float GroundedRadius = 0.28f;
    LayerMask GroundLayers;
    Ref<Joystick> joystick;
    std::vector<Ref<Rigidbody>> ragdollBodies;
    std::vector<Ref<Collider>> ragdollColliders;
    std::vector<Ref<Paintable>> paintableComponent; // one per painted body part
    Ref<HideScore> hideScore;
    Ref<GameObject> _mainCamera;

    // Other code can write this flag directly, whereas _gameEnded can be read from outside but not
    // set.
    bool isDead = false;

    bool IsMoving() const;
    bool CanPlayerMove() const;
    void OnHidePose(int poseIndex);
    void OffHidePose();
    void Die();
    void Die(const Vector3& hitForce, const Vector3& hitPoint);
    void SetRagdoll(bool enabled);
    void OnModeChange(ModeType type);
    void OnEyeDropper(bool on);
    void OnGameEnd(bool win);
    void OnFootstep(const AnimationEvent& animationEvent);
    void OnLand(const AnimationEvent& animationEvent);
    // Called by Animator::Dispatch after the frame's pose is written, once for each fired event,
    // while this component is active and enabled. The event carries its function name as text, so
    // the receiver has to tell events apart by that name.
    void OnAnimationEvent(const AnimationEvent& e) override;

    float speed() const { return _speed; }
    float verticalVelocity() const { return _verticalVelocity; }
    float targetRotation() const { return _targetRotation; }
    bool gameEnded() const { return _gameEnded; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void TracePlayer();
    float CameraYaw() const;
    void JumpAndGravity();
    void GroundedCheck();
    void Move();
    Vector2 JoystickDirection() const;
    Vector3 MoverCentre() const;

    float _speed = 0.0f;
    float _animationBlend = 0.0f;
    float _targetRotation = 0.0f;
    float _rotationVelocity = 0.0f;
    float _verticalVelocity = 0.0f;
    float _terminalVelocity = 53.0f;
    float _jumpTimeoutDelta = 0.0f;
    float _fallTimeoutDelta = 0.0f;
    bool _hasAnimator = false;
    Ref<Animator> _animator;
    Ref<CharacterController> _controller;
    Ref<ThirdPersonInput> _input;
    bool _gameEnded = false;
    double _lastTraceTime = -1.0;

    // Integers match the id overloads of Animator's parameter calls, which look a parameter up by
    // the hash of its name.
    int _animIDSpeed = 0, _animIDGrounded = 0, _animIDJump = 0, _animIDFreeFall = 0, _animIDMotionSpeed = 0;
    int _animIDHidePose, _animIDPoseIndex, _animIDVictory, _animIDInPlacement;
};

} // namespace hideout
