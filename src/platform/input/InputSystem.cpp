/*
 * Turns a stream of raw input events into one consistent snapshot per frame. The feeding methods
 * check their codes and hand over events; the frame hook then runs NewFrame, which clears last
 * frame's edges, applies the waiting events in order and publishes touches and smoothed axes. Keys
 * and buttons may go down and up within one frame, but a touch has to show its beginning and its
 * end in separate frames. Touch events that come too early therefore go back to the queue for the
 * next frame.
 */
#include "platform/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"

namespace hideout {
namespace {

// Units per second: a held key takes a third of a second to bring its axis from 0 to 1.
constexpr float kAxisSensitivity = 3.0f;
constexpr float kAxisGravity = 3.0f;
constexpr int kMouseFinger = 0;

// Codes are used as bitset indices later on, so the ends of the enum must be kept out.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
bool ValidButton(int button) { return button >= 0 && button < InputSnapshot::kMouseButtonCount; }

float MoveTowards(float current, float target, float maxDelta) {
    // Lands exactly on the target when it is within reach, so the value neither overshoots nor
    // jitters around it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The finite check is needed because std::clamp lets NaN through.
float ClampAxis(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

bool Contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

} // namespace

InputSystem::InputSystem(Engine& engine) : engine_(&engine) {
    // The hook captures this, which is why the destructor has to remove it. It uses unscaled time,
    // so input does not follow the game's time scale.
    frameHook_ = engine.AddHook(
        FramePhase::Input, [this] { NewFrame(Time::unscaledDeltaTime()); }, -1000);
}

InputSystem::~InputSystem() {
    if (engine_) engine_->RemoveHook(frameHook_);
}

InputSystem& InputSystem::Instance() { return Engine::Current().Service<InputSystem>(); }

// Unlike Instance, this copes with there being no current engine and returns null.
InputSystem* InputSystem::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<InputSystem>() : nullptr;
}

void InputSystem::KeyDown(KeyCode key) {
    if (ValidKey(key)) Push(RawEvent{Kind::KeyDown, static_cast<int>(key)});
}

void InputSystem::KeyUp(KeyCode key) {
    if (ValidKey(key)) Push(RawEvent{Kind::KeyUp, static_cast<int>(key)});
}

void InputSystem::MouseMove(Vector2 position) {
    Push(RawEvent{Kind::MouseMove, 0, position});
    // Updated at once, while the snapshot's position waits for NewFrame. A press fed right after
    // this move so starts its touch at the new place.
    feedMousePosition_ = position;
    if (simulatedTouchActive_) TouchMove(kMouseFinger, position);
}

void InputSystem::MouseMove(Vector2 position, Vector2 delta) {
    // The final true makes NewFrame add this delta instead of the difference between positions.
    Push(RawEvent{Kind::MouseMove, 0, position, delta, true});
    feedMousePosition_ = position;
    if (simulatedTouchActive_) TouchMove(kMouseFinger, position);
}

void InputSystem::MouseButtonDown(int button) {
    if (!ValidButton(button)) return;
    Push(RawEvent{Kind::MouseButtonDown, button});
    // The flag keeps a repeated press without a release from starting a second touch.
    if (button == 0 && mouseSimulatesTouch_ && !simulatedTouchActive_) {
        TouchDown(kMouseFinger, feedMousePosition_);
        simulatedTouchActive_ = true;
    }
}

void InputSystem::MouseButtonUp(int button) {
    if (!ValidButton(button)) return;
    Push(RawEvent{Kind::MouseButtonUp, button});
    if (button == 0 && simulatedTouchActive_) {
        TouchUp(kMouseFinger, feedMousePosition_);
        simulatedTouchActive_ = false;
    }
}

void InputSystem::Scroll(Vector2 delta) { Push(RawEvent{Kind::Scroll, 0, {}, delta}); }

void InputSystem::TouchDown(int finger, Vector2 position) { Push(RawEvent{Kind::TouchDown, finger, position}); }
void InputSystem::TouchMove(int finger, Vector2 position) { Push(RawEvent{Kind::TouchMove, finger, position}); }
void InputSystem::TouchUp(int finger, Vector2 position) { Push(RawEvent{Kind::TouchUp, finger, position}); }
void InputSystem::TouchCancel(int finger) { Push(RawEvent{Kind::TouchCancel, finger}); }

void InputSystem::ReleaseAll() {
    Push(RawEvent{Kind::ReleaseAll});
    // The queued event cancels the finger in NewFrame; dropping the flag here keeps a later button
    // release from sending a TouchUp too.
    simulatedTouchActive_ = false;
}

void InputSystem::SetMouseSimulatesTouch(bool simulate) {
    // Switching off in mid-press cancels the finger, so game code does not take it for a normal
    // release.
    if (!simulate && simulatedTouchActive_) {
        TouchCancel(kMouseFinger);
        simulatedTouchActive_ = false;
    }
    mouseSimulatesTouch_ = simulate;
}

void InputSystem::SetVirtualJoystick(Vector2 direction) {
    // Not queued: the last direction set before a frame wins, and it holds until it is set again
    // or Reset clears it.
    pendingJoystick_ = {ClampAxis(direction.x), ClampAxis(direction.y)};
    if (observer_) observer_(RawEvent{Kind::Joystick, 0, pendingJoystick_});
}

void InputSystem::GamepadConnected() { Push(RawEvent{Kind::GamepadConnected}); }
void InputSystem::GamepadDisconnected() { Push(RawEvent{Kind::GamepadDisconnected}); }

void InputSystem::GamepadButtonDown(GamepadButton button) {
    // An upper bound is enough, as the enum's underlying type is unsigned.
    if (static_cast<int>(button) < kGamepadButtonCount) Push(RawEvent{Kind::GamepadButtonDown, static_cast<int>(button)});
}

void InputSystem::GamepadButtonUp(GamepadButton button) {
    if (static_cast<int>(button) < kGamepadButtonCount) Push(RawEvent{Kind::GamepadButtonUp, static_cast<int>(button)});
}

void InputSystem::GamepadAxisMoved(GamepadAxis axis, float value) {
    if (static_cast<int>(axis) < kGamepadAxisCount) Push(RawEvent{Kind::GamepadAxis, static_cast<int>(axis), {value, 0.0f}});
}

// Takes ready-made events, so codes are checked here again. It goes straight to the queue: the
// observer is not told, and a mouse press injected this way starts no simulated touch.
void InputSystem::Inject(const RawEvent& e) {
    const bool validCode = [&] {
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                return ValidKey(static_cast<KeyCode>(e.code));
            case Kind::MouseButtonDown:
            case Kind::MouseButtonUp:
                return ValidButton(e.code);
            case Kind::GamepadButtonDown:
            case Kind::GamepadButtonUp:
                return e.code >= 0 && e.code < kGamepadButtonCount;
            case Kind::GamepadAxis:
                return e.code >= 0 && e.code < kGamepadAxisCount;
            default:
                return true;
        }
    }();
    if (!validCode) return;
    // The joystick has no queue entry; its value waits in pendingJoystick_ as in
    // SetVirtualJoystick.
    if (e.kind == Kind::Joystick) {
        pendingJoystick_ = {ClampAxis(e.position.x), ClampAxis(e.position.y)};
        return;
    }
    queue_.push_back(e);
}

void InputSystem::ApplyGamepad(const RawEvent& e) {
    InputSnapshot& s = current_;
    const auto index = static_cast<std::size_t>(e.code);
    switch (e.kind) {
        case Kind::GamepadConnected:
            s.gamepadConnected_ = true;
            break;
        case Kind::GamepadDisconnected:
            s.gamepadConnected_ = false;
            // Buttons held at that moment report a release this frame, so game code waiting for an
            // up edge is not left hanging.
            s.padUp_ |= s.pad_;
            s.pad_.reset();
            for (float& a : s.padAxes_) a = 0.0f;
            break;
        case Kind::GamepadButtonDown:
            // Repeated downs while held give no new edge.
            if (!s.pad_.test(index)) {
                s.pad_.set(index);
                s.padDown_.set(index);
            }
            break;
        case Kind::GamepadButtonUp:
            if (s.pad_.test(index)) {
                s.pad_.reset(index);
                s.padUp_.set(index);
            }
            break;
        case Kind::GamepadAxis: {
            const bool trigger =
                e.code == static_cast<int>(GamepadAxis::LeftTrigger) || e.code == static_cast<int>(GamepadAxis::RightTrigger);
            const float v = ClampAxis(e.position.x);
            // Triggers have no negative side, so -0.3 reads as 0.
            s.padAxes_[index] = trigger ? std::max(0.0f, v) : v;
            break;
        }
        default:
            break;
    }
}

// Starts over without reporting releases: held keys and touches just vanish. The observer, the
// hook and the touch simulation setting stay.
void InputSystem::Reset() {
    current_ = InputSnapshot{};
    queue_.clear();
    tracks_.clear();
    pendingJoystick_ = {};
    // The next plain MouseMove then sets the position without counting as motion.
    mousePositionKnown_ = false;
    feedMousePosition_ = {};
    simulatedTouchActive_ = false;
}

// The pointer goes stale when tracks_ grows; ApplyTouch adds a track only when this found none.
InputSystem::TouchTrack* InputSystem::FindTrack(int finger) {
    for (auto& t : tracks_) {
        if (t.touch.fingerId == finger) return &t;
    }
    return nullptr;
}

// Returns false when the event has to wait for a later frame. True means it is dealt with, which
// includes moves and ends of unknown fingers that are simply dropped.
bool InputSystem::ApplyTouch(const RawEvent& e) {
    TouchTrack* track = FindTrack(e.code);
    switch (e.kind) {
        case Kind::TouchDown:
            if (!track) {
                TouchTrack t;
                t.touch.fingerId = e.code;
                t.touch.position = t.touch.rawPosition = t.framePosition = e.position;
                t.touch.tapCount = 1;
                t.touch.phase = TouchPhase::Began;
                // Stays set until the next NewFrame and holds back an end that arrives in the same
                // frame.
                t.began = true;
                tracks_.push_back(t);
                return true;
            }
            // The finger came down again before its previous touch was shown as ended, so the new
            // touch waits until that track is gone.
            if (track->finished) return false;
            // A second down for a finger already on the screen counts as a move.
            track->touch.position = track->touch.rawPosition = e.position;
            return true;
        case Kind::TouchMove:
            if (!track) return true;
            if (track->finished) return false;
            track->touch.position = track->touch.rawPosition = e.position;
            return true;
        case Kind::TouchUp:
        case Kind::TouchCancel:
            if (!track) return true;
            // A touch shows Began and its end in different frames.
            if (track->began || track->finished) return false;
            // A cancel carries no position, so the last known one is kept.
            if (e.kind == Kind::TouchUp) track->touch.position = track->touch.rawPosition = e.position;
            track->touch.phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
            track->finished = true;
            return true;
        default:
            return true;
    }
}

void InputSystem::ApplyReleaseAll(std::vector<RawEvent>& deferred, std::vector<int>& blocked) {
    InputSnapshot& s = current_;
    // Adds to the edges instead of replacing them, so releases from earlier events of this frame
    // remain.
    s.keysUp_ |= s.keys_;
    s.keys_.reset();
    s.buttonsUp_ |= s.buttons_;
    s.buttons_.reset();
    // Controllers send nothing while the window is in the background: let go of them too.
    s.padUp_ |= s.pad_;
    s.pad_.reset();
    for (float& a : s.padAxes_) a = 0.0f;
    // Waiting fingers get their cancel after what they already wait with.
    for (int finger : blocked) deferred.push_back(RawEvent{Kind::TouchCancel, finger});
    for (auto& t : tracks_) {
        const int finger = t.touch.fingerId;
        // Ended touches need no cancel, and blocked fingers were given theirs just above.
        if (t.finished || Contains(blocked, finger)) continue;
        const RawEvent cancel{Kind::TouchCancel, finger};
        if (!ApplyTouch(cancel)) {
            // Blocks the finger so that its later events line up behind the cancel.
            blocked.push_back(finger);
            deferred.push_back(cancel);
        }
    }
}

float InputSystem::SmoothAxis(float value, float raw, float dt) {
    // With no key held the value falls back to zero at the gravity rate.
    if (raw == 0.0f) return MoveTowards(value, 0.0f, kAxisGravity * dt);
    // Reversing snaps through zero.
    if (value != 0.0f && (value > 0.0f) != (raw > 0.0f)) value = 0.0f;
    // With value 0.5, raw -1 and dt 0.1 the value first drops to 0 and then moves to -0.3.
    return MoveTowards(value, raw, kAxisSensitivity * dt);
}

void InputSystem::NewFrame(float unscaledDeltaTime) {
    InputSnapshot& s = current_;
    // Edges last one frame, while the held sets carry over.
    s.keysDown_.reset();
    s.keysUp_.reset();
    s.buttonsDown_.reset();
    s.buttonsUp_.reset();
    s.padDown_.reset();
    s.padUp_.reset();
    s.mouseDelta_ = {};
    s.scrollDelta_ = {};

    // Ended touches were visible for one frame and go now. This must precede the events, or a
    // finger coming down again would still meet its old track.
    std::erase_if(
        tracks_, [](const TouchTrack& t) { return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled; });
    for (auto& t : tracks_) {
        // The starting point for this frame's deltaPosition, so it has to be taken before events
        // move the touch.
        t.framePosition = t.touch.position;
        t.began = t.finished = false;
        t.sinceChange += unscaledDeltaTime;
    }

    std::vector<RawEvent> events;
    // Empties the queue for this pass. Nothing in the loop may add to queue_, since it is
    // overwritten with the deferred events afterwards.
    events.swap(queue_);
    std::vector<RawEvent> deferred;
    std::vector<int> blocked;
    for (const RawEvent& e : events) {
        const auto index = static_cast<std::size_t>(e.code);
        switch (e.kind) {
            case Kind::KeyDown:
                // A key pressed and released within one frame ends up not held, yet shows both its
                // down and its up edge.
                if (!s.keys_.test(index)) {
                    s.keys_.set(index);
                    s.keysDown_.set(index);
                }
                break;
            case Kind::KeyUp:
                if (s.keys_.test(index)) {
                    s.keys_.reset(index);
                    s.keysUp_.set(index);
                }
                break;
            case Kind::MouseButtonDown:
                if (!s.buttons_.test(index)) {
                    s.buttons_.set(index);
                    s.buttonsDown_.set(index);
                }
                break;
            case Kind::MouseButtonUp:
                if (s.buttons_.test(index)) {
                    s.buttons_.reset(index);
                    s.buttonsUp_.set(index);
                }
                break;
            case Kind::MouseMove:
                // The first known position is no motion.
                if (e.hasDelta) {
                    s.mouseDelta_ += e.delta;
                } else if (mousePositionKnown_) {
                    // Steps add up over the frame: from 10 through 14 to 20 gives 10.
                    s.mouseDelta_ += e.position - s.mousePosition_;
                }
                s.mousePosition_ = e.position;
                mousePositionKnown_ = true;
                break;
            case Kind::Scroll:
                s.scrollDelta_ += e.delta;
                break;
            case Kind::TouchDown:
            case Kind::TouchMove:
            case Kind::TouchUp:
            case Kind::TouchCancel:
                // Once one event of a finger waits, its later ones wait too, which keeps their
                // order. Down, up, down in one frame shows Began now, Ended in the next frame and
                // a new Began in the one after.
                if (Contains(blocked, e.code) || !ApplyTouch(e)) {
                    if (!Contains(blocked, e.code)) blocked.push_back(e.code);
                    deferred.push_back(e);
                }
                break;
            case Kind::ReleaseAll:
                ApplyReleaseAll(deferred, blocked);
                break;
            case Kind::Joystick:
                break;
            case Kind::GamepadConnected:
            case Kind::GamepadDisconnected:
            case Kind::GamepadButtonDown:
            case Kind::GamepadButtonUp:
            case Kind::GamepadAxis:
                ApplyGamepad(e);
                break;
        }
    }
    // Deferred events sit at the front, ahead of whatever is fed before the next frame.
    queue_ = std::move(deferred);

    // Gives the touches the order by fingerId that the snapshot promises.
    std::sort(tracks_.begin(), tracks_.end(),
              [](const TouchTrack& a, const TouchTrack& b) { return a.touch.fingerId < b.touch.fingerId; });
    s.touches_.clear();
    for (auto& t : tracks_) {
        Touch& touch = t.touch;
        // A new touch reports no motion, even if it moved within its first frame.
        if (t.began) {
            touch.deltaPosition = {};
            touch.deltaTime = 0.0f;
        } else {
            touch.deltaPosition = touch.position - t.framePosition;
            // Time since the touch last moved, not just this frame: still for two frames of 0.02
            // and moving in the third gives 0.06.
            touch.deltaTime = t.sinceChange;
            const bool moved = touch.deltaPosition.x != 0.0f || touch.deltaPosition.y != 0.0f;
            // A finished touch keeps the Ended or Canceled phase that ApplyTouch gave it.
            if (!t.finished) touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
            if (moved || t.finished) t.sinceChange = 0.0f;
        }
        s.touches_.push_back(touch);
    }

    // Runs after the events, so a key pressed this frame already pulls on its axis.
    s.horizontal_ = SmoothAxis(s.horizontal_, s.RawHorizontal(), unscaledDeltaTime);
    s.vertical_ = SmoothAxis(s.vertical_, s.RawVertical(), unscaledDeltaTime);
    s.virtualJoystick_ = pendingJoystick_;
}

} // namespace hideout
