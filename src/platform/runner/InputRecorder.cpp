/*
 * Turns raw input and window events into JSON lines and writes them to a file frame by frame.
 * Observe, Text, Focus, Pause and ScreenSize only queue lines without a time; Frame then writes
 * its own line, stamps the queued ones and empties the queue. The order of calls is Open, Begin,
 * then the events and Frame for each frame, and End last. Begin and ScreenSize also set the screen
 * height with which positions are flipped.
 */
#include "platform/runner/InputRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/input/Gamepad.h"
#include "platform/input/KeyCode.h"

namespace hideout {
namespace {

using json = nlohmann::ordered_json;
using Kind = InputSystem::Kind;

// Scripts count y from the top of the screen.
json Point(Vector2 p, int height) { return json::array({p.x, static_cast<double>(height) - p.y}); }

} // namespace

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

bool InputRecorder::Open(const std::filesystem::path& file, std::string* error) {
    if (file_) std::fclose(file_);
    // Mode "wb" empties a file that already exists.
    file_ = std::fopen(file.c_str(), "wb");
    path_ = file;
    if (!file_) {
        if (error) *error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// Keeps only the first failure in error_, since later ones mostly follow from it, and goes on
// trying to write.
void InputRecorder::WriteLine(const json& line) {
    if (!file_) return;
    const std::string text = line.dump() + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() && error_.empty())
        error_ = "cannot write the recording " + path_.string() + ": " + std::strerror(errno);
}

void InputRecorder::Begin(uint64_t seed, const std::string& scene, int width, int height) {
    screenHeight_ = height;
    WriteLine(json{{"t", 0}, {"recording", {{"seed", seed}, {"scene", scene}, {"size", {width, height}}}}});
}

void InputRecorder::Queue(json line) {
    if (file_) pending_.push_back(std::move(line));
}

// The meaning of e.code depends on the kind: a key, a mouse button, a finger, or a gamepad button
// or axis. Positions of the mouse and of touches go through Point, so at height 720 a y of 700 is
// written as 20; deltas and stick values are written as they come.
void InputRecorder::Observe(const InputSystem::RawEvent& e) {
    if (!file_) return;
    const int h = screenHeight_;
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            Queue(json{{"key", std::string(KeyCodeName(static_cast<KeyCode>(e.code)))},
                       {"state", e.kind == Kind::KeyDown ? "down" : "up"}});
            break;
        case Kind::MouseMove:
            if (e.hasDelta)
                Queue(json{{"mouse", Point(e.position, h)}, {"delta", {e.delta.x, e.delta.y}}});
            else
                Queue(json{{"mouse", Point(e.position, h)}});
            break;
        case Kind::MouseButtonDown:
        case Kind::MouseButtonUp:
            Queue(json{{"button", e.code}, {"state", e.kind == Kind::MouseButtonDown ? "down" : "up"}});
            break;
        case Kind::Scroll:
            Queue(json{{"scroll", {e.delta.x, e.delta.y}}});
            break;
        case Kind::TouchDown:
        case Kind::TouchMove:
        case Kind::TouchUp: {
            const char* phase = e.kind == Kind::TouchDown ? "down" : e.kind == Kind::TouchMove ? "move" : "up";
            const json p = Point(e.position, h);
            Queue(json{{"touch", phase}, {"x", p[0]}, {"y", p[1]}, {"finger", e.code}});
            break;
        }
        case Kind::TouchCancel:
            Queue(json{{"touch", "cancel"}, {"x", 0}, {"y", 0}, {"finger", e.code}});
            break;
        case Kind::ReleaseAll:
            Queue(json{{"release", true}});
            break;
        case Kind::Joystick:
            Queue(json{{"joystick", {e.position.x, e.position.y}}});
            break;
        case Kind::GamepadConnected:
            Queue(json{{"gamepad", "connected"}});
            break;
        case Kind::GamepadDisconnected:
            Queue(json{{"gamepad", "disconnected"}});
            break;
        case Kind::GamepadButtonDown:
        case Kind::GamepadButtonUp:
            Queue(json{{"pad", std::string(GamepadButtonName(static_cast<GamepadButton>(e.code)))},
                       {"state", e.kind == Kind::GamepadButtonDown ? "down" : "up"}});
            break;
        case Kind::GamepadAxis:
            Queue(json{{"pad", std::string(GamepadAxisName(static_cast<GamepadAxis>(e.code)))}, {"value", e.position.x}});
            break;
    }
}

// The trial dump is made here because WriteLine does not catch: a bad string in the queue would
// throw out of Frame.
void InputRecorder::Text(const std::string& utf8) {
    // Invalid UTF-8 cannot be written as JSON; such text is dropped rather than the line.
    try {
        (void)json(utf8).dump();
    } catch (const nlohmann::json::exception&) { return; }
    Queue(json{{"text", utf8}});
}

void InputRecorder::Focus(bool focused) { Queue(json{{"focus", focused}}); }
void InputRecorder::Pause(bool paused) { Queue(json{{"pause", paused}}); }

void InputRecorder::ScreenSize(int width, int height) {
    // Points after the change count from the new top; the ones queued before keep the old one.
    Queue(json{{"screen", {width, height}}});
    // From 720 to 1080, a y of 700 is written as 20 before this line and as 380 after it.
    screenHeight_ = height;
}

// Expects the frame's input to be queued already. With start 2 and dt 0.5 the frame line gets t 2
// and its events get t 2.5.
void InputRecorder::Frame(double start, double dt) {
    if (!file_) return;
    WriteLine(json{{"t", start}, {"dt", dt}});
    const double end = start + dt;
    for (json& line : pending_) {
        // Built anew so that "t" comes first, as ordered_json keeps the order of insertion.
        json stamped{{"t", end}};
        for (auto& [key, value] : line.items()) stamped[key] = std::move(value);
        WriteLine(stamped);
    }
    pending_.clear();
    lastEnd_ = end;
    std::fflush(file_);
}

void InputRecorder::End(const std::string& reason) {
    if (!file_) return;
    WriteLine(json{{"t", lastEnd_}, {"quit", reason.empty() ? std::string("application") : reason}});
    // Closing writes out what is still buffered, so a full disk may show only here.
    if (std::fclose(file_) != 0 && error_.empty()) error_ = "cannot write the recording " + path_.string();
    // Keeps the destructor from closing the file twice and turns later calls into no-ops.
    file_ = nullptr;
}

} // namespace hideout
