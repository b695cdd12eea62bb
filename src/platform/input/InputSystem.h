#pragma once
#include "platform/core/Engine.h"
#include "platform/input/InputSnapshot.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

#include <functional>
#include <vector>

namespace hideout {

// Collects raw input events and folds them into a new snapshot once a frame. The window build
// feeds it from SDL, the headless runner from the input script. Main thread only.
//
// Each engine has its own (a new engine starts with no input held). Its frame work: in
// FramePhase::Input (order -1000, before the interface routes pointers) the events fed since the
// last frame become this frame's snapshot.
class InputSystem final : public EngineService {
public:
    // One raw event as the feed delivers it; recorded and replayed as it stands.
    enum class Kind {
        KeyDown,
        KeyUp,
        MouseMove,
        MouseButtonDown,
        MouseButtonUp,
        Scroll,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel,
        ReleaseAll,
        Joystick, // the virtual joystick's direction, in position
        GamepadConnected,
        GamepadDisconnected,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadAxis // code: the axis, position.x: the value
    };
    struct RawEvent {
        explicit RawEvent(Kind k, int c = 0, Vector2 p = {}, Vector2 d = {}, bool withDelta = false)
            : kind(k), code(c), position(p), delta(d), hasDelta(withDelta) {}
        Kind kind;
        int code;
        Vector2 position;
        Vector2 delta;
        bool hasDelta;
    };

    // The current engine's input, made on first use.
    static InputSystem& Instance();
    // The current engine's input when it has one, else null.
    static InputSystem* Find();

    // Installs the snapshot in the engine's frame.
    explicit InputSystem(Engine& engine);
    // Not part of any engine: the caller feeds it and calls NewFrame.
    InputSystem() = default;
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Raw feed; takes effect at the next NewFrame. Positions in pixels, origin bottom-left.
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void MouseMove(Vector2 position);
    // With the device's own motion, for a locked cursor whose position does not change.
    void MouseMove(Vector2 position, Vector2 delta);
    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    void Scroll(Vector2 delta);
    void TouchDown(int finger, Vector2 position);
    void TouchMove(int finger, Vector2 position);
    void TouchUp(int finger, Vector2 position);
    void TouchCancel(int finger);
    // Everything held when this is folded in is released in that frame (focus loss).
    void ReleaseAll();

    // When set, the left button's down, moves while held and up also arrive as touch finger 0.
    void SetMouseSimulatesTouch(bool simulate);
    bool MouseSimulatesTouch() const { return mouseSimulatesTouch_; }

    // Each axis clamped to -1..1; non-finite values read as 0. Seen from the next NewFrame.
    void SetVirtualJoystick(Vector2 direction);

    // Game controllers. Several plugged in act as one; disconnecting releases its buttons and
    // centres its axes. Values outside the axis range are clamped, non-finite ones read as 0.
    void GamepadConnected();
    void GamepadDisconnected();
    void GamepadButtonDown(GamepadButton button);
    void GamepadButtonUp(GamepadButton button);
    void GamepadAxisMoved(GamepadAxis axis, float value);

    // Sees every raw event as it is fed (after touch simulation), for a recording; empty to stop.
    void SetObserver(std::function<void(const RawEvent&)> observer) { observer_ = std::move(observer); }
    // Feeds a recorded event as it stands: no touch simulation, no observer.
    void Inject(const RawEvent& e);

    // Start of every frame, before any game code runs.
    void NewFrame(float unscaledDeltaTime);
    const InputSnapshot& Current() const { return current_; }

    // Drops all state and queued events; the mouse-simulates-touch setting stays.
    void Reset();

private:
    struct TouchTrack {
        Touch touch;
        Vector2 framePosition; // position at the previous frame
        float sinceChange = 0.0f;
        bool began = false;    // began in the frame being built
        bool finished = false; // ended or canceled in the frame being built
    };

    void Push(const RawEvent& e) {
        if (observer_) observer_(e);
        queue_.push_back(e);
    }
    void ApplyGamepad(const RawEvent& e);
    // False when the event has to wait for the next frame.
    bool ApplyTouch(const RawEvent& e);
    void ApplyReleaseAll(std::vector<RawEvent>& deferred, std::vector<int>& blocked);
    TouchTrack* FindTrack(int finger);
    static float SmoothAxis(float value, float raw, float dt);

    Engine* engine_ = nullptr;
    int frameHook_ = 0;
    InputSnapshot current_;
    std::vector<RawEvent> queue_;
    std::vector<TouchTrack> tracks_;
    Vector2 pendingJoystick_;
    bool mousePositionKnown_ = false;
    bool mouseSimulatesTouch_ = false;
    // Feed-side view of the mouse for touch simulation.
    Vector2 feedMousePosition_;
    bool simulatedTouchActive_ = false;
    std::function<void(const RawEvent&)> observer_;
};

} // namespace hideout
