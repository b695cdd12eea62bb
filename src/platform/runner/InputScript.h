#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

// One timed action of an input script. Coordinates are pixels from the top-left of the screen.
struct ScriptAction {
    enum class Kind {
        Tap,
        Joystick,
        Key,
        Touch,
        Drag,
        Scroll,
        Text, // text typed into the focused field, in target
        Quit,
        // What a recording adds: raw input of the window, as it arrived.
        Mouse,   // pointer moved to (x, y), by (x1, y1) when hasDelta
        Button,  // mouse button `finger` down or up (state)
        Release, // everything held is let go (the window lost the focus)
        Pad,     // gamepad button `target` (tap, "for" or state) or axis `target` at `value`
        Gamepad, // a game controller plugged in (state Down) or out (state Up)
        Screen,  // the screen became (x, y) pixels
        Focus,   // the window gained (state Down) or lost (state Up) the focus
        Pause    // the application was paused (state Down) or resumed (state Up)
    };
    enum class TouchKind { Down, Move, Up, Cancel };
    // A key or button pressed and released (Tap) or only pressed or released.
    enum class State { Tap, Down, Up };

    double t = 0; // game seconds
    Kind kind = Kind::Tap;
    std::string target; // tap: object name; key: key name; text: the text typed
    // joystick: (x, y); touch: the point; drag: from (x, y) to (x1, y1)
    double x = 0, y = 0, x1 = 0, y1 = 0;
    // Seconds held (joystick, key) or taken (drag). A joystick without "for" is held until the
    // next joystick action: infinity.
    double duration = 0;
    int finger = 0;
    TouchKind touch = TouchKind::Down;
    float scroll = 0;
    float scrollX = 0;
    State state = State::Tap;
    bool hasDelta = false;
    bool padAxis = false; // a Pad action on an axis
    double value = 0;     // the axis value of a Pad action
    int line = 0;         // 1-based line in the script
};

// The first line of a recording: how the run began.
struct RecordingHeader {
    uint64_t seed = 0;
    std::string scene;
    int width = 0, height = 0;
};

struct ScriptParseResult {
    // Sorted by t; actions with equal t keep their file order. Empty on error.
    std::vector<ScriptAction> actions;
    // A recording's frame times, in order ("dt" lines); empty for a hand-written script.
    std::vector<double> frameSteps;
    std::optional<RecordingHeader> recording;
    // "script.jsonl:12: ..." for the first bad line; empty on success.
    std::string error;
    bool ok() const { return error.empty(); }
};

using KeyNameCheck = std::function<bool(std::string_view)>;

// JSON lines; blank lines and lines starting with '#' or '//' are skipped. Without isKnownKey any
// non-empty key name is taken.
ScriptParseResult ParseInputScript(std::string_view text, std::string_view sourceName, const KeyNameCheck& isKnownKey = {});
ScriptParseResult ParseInputScriptFile(const std::filesystem::path& file, const KeyNameCheck& isKnownKey = {});

// Receives the script's input. Coordinates as in the script (top-left origin).
struct ScriptSink {
    virtual ~ScriptSink() = default;
    virtual void Tap(const std::string& target) = 0;
    virtual void SetJoystick(float x, float y) = 0;
    virtual void Key(const std::string& name, bool down) = 0;
    virtual void Touch(int finger, ScriptAction::TouchKind kind, double x, double y) = 0;
    virtual void Scroll(float amount) = 0;
    // Text typed into the focused field.
    virtual void Text(const std::string& /*utf8*/) {}
    virtual void Quit() = 0;
    // A gamepad button pressed or released.
    virtual void PadButton(const std::string& /*name*/, bool /*down*/) {}
    // The recorded raw actions that need no expanding: Mouse, Button, Release, Pad on an axis,
    // Gamepad, Screen, Focus, Pause, and keys and touches given with a state.
    virtual void Replay(const ScriptAction& /*action*/) {}
};

// Plays parsed actions against game time. Held and moving actions are expanded here: a joystick
// is released when its time is up, a key goes up after "for" (for 0: on the next Advance), a drag
// goes down, moves each Advance along the straight line and goes up at its end point. A release
// or lift never comes in the same Advance as its press. After Quit nothing more is delivered.
class ScriptPlayer {
public:
    ScriptPlayer() = default;
    // Actions are sorted by t (stable) in case they did not come from the parser.
    explicit ScriptPlayer(std::vector<ScriptAction> actions);

    // Delivers everything due at gameTime: first the ends and moves of what earlier Advances
    // started, then the actions with t <= gameTime in order.
    void Advance(double gameTime, ScriptSink& sink);

    // True once every action has been delivered and nothing is held or moving, or after Quit.
    bool Finished() const;

    // When the last action ends (t plus a finite duration); 0 for an empty script.
    double EndTime() const;

    const std::vector<ScriptAction>& actions() const { return actions_; }
    // The reason a delivered quit action gave ("quit":"window closed"); empty otherwise.
    const std::string& quitReason() const { return quitReason_; }

private:
    // A joystick, key or drag that has started and not yet ended.
    struct Active {
        size_t index; // into actions_
        double end;   // game time at which it ends
    };

    // True when the action has ended.
    bool Step(const Active& a, double gameTime, ScriptSink& sink) const;
    void Start(size_t index, ScriptSink& sink);

    std::vector<ScriptAction> actions_;
    std::vector<Active> active_;
    size_t next_ = 0;
    bool quit_ = false;
    std::string quitReason_;
};

} // namespace hideout
