#pragma once
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/runner/InputScript.h"

namespace hideout {

class Engine;

// Turns the actions of an input script into input events of the coming frame.
class ScriptedInput final : public ScriptSink {
public:
    explicit ScriptedInput(Engine& engine) : engine_(engine) {}

    void Tap(const std::string& target) override;
    void SetJoystick(float x, float y) override;
    void Key(const std::string& name, bool down) override;
    void Touch(int finger, ScriptAction::TouchKind kind, double x, double y) override;
    void Scroll(float amount) override;
    void Text(const std::string& utf8) override;
    void Quit() override;
    void PadButton(const std::string& name, bool down) override;
    void Replay(const ScriptAction& action) override;

    // Raise the application pause or resume, and its focus, and trace them: a script's `pause`
    // and `focus`, and the window's or the page's own, which a recording keeps as the same.
    static void RaisePause(Engine& engine, bool paused);
    static void RaiseFocus(Engine& engine, bool focused);

    // Lifts the fingers of the taps pressed for the previous frame; call once before each frame,
    // before the script advances, so that a tap is a press in one frame and a release in the next.
    void BeginFrame();
    // Set when the script asked for something impossible (a tap on a missing widget).
    const std::string& failure() const { return failure_; }

private:
    struct PressedTap {
        int finger;
        Vector2 point;
    };
    Engine& engine_;
    std::vector<PressedTap> pressed_;
    std::string failure_;
};

} // namespace hideout
