/*
 * Reads input scripts, texts with one JSON object per line, into timed actions, and plays those
 * actions into a sink as game time moves on. Each line passes from ParseLine through ReadLine to a
 * reader for its kind; these return an empty string on success or the error text. A LineContext
 * carried from line to line remembers whether a recording header came before, which frame times
 * need and which widens the finger range. The player walks the actions in time order with one
 * index and keeps those that last, such as held keys and drags, in a list of active entries until
 * their end. Advance must therefore be called with game times that do not go back.
 */
#include "platform/runner/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/input/Gamepad.h"
#include "platform/core/Ascii.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"
#include "platform/runner/RunLimits.h"

namespace hideout {
namespace {

using json = nlohmann::json;
using Kind = ScriptAction::Kind;

// The error text for a file over this limit spells out 16 MiB, so the two have to change together.
constexpr std::uintmax_t kMaxScriptBytes = 16ull * 1024 * 1024;
constexpr int kMaxFinger = 9;
constexpr size_t kMaxTextBytes = 1024;
// A recording also holds the taps' finger and the device's further fingers.
constexpr int kMaxRecordedFinger = 15;
// Bounds both sides of the header's "size" and of "screen" actions.
constexpr int kMaxSide = 8192;
constexpr double kMaxFrameStep = 3600;
// Game time is a sum of frame times; this much early still counts as due.
constexpr double kTimeSlack = 1e-6;
// The UTF-8 byte-order mark. It is skipped at the start of the text and refused at the start of a
// later line.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Ties the JSON member that names an action to its kind. The optional members are listed so that a
// misspelt one is reported instead of ignored.
struct ActionKey {
    const char* name;
    Kind kind;
    std::initializer_list<const char*> members; // allowed besides "t" and the action key
};

// FindAction scans this table in order, so an error about two actions names them in table order,
// not in the order on the line. A new kind needs a row here, a case in ReadAction and one in
// ScriptPlayer::Start; if it lasts, it also needs one in Step.
const ActionKey kActionKeys[] = {
    {"tap", Kind::Tap, {}},
    {"joystick", Kind::Joystick, {"for"}},
    {"key", Kind::Key, {"for", "state"}},
    {"touch", Kind::Touch, {"x", "y", "finger"}},
    {"drag", Kind::Drag, {"for", "finger"}},
    {"scroll", Kind::Scroll, {}},
    {"text", Kind::Text, {}},
    {"quit", Kind::Quit, {}},
    {"mouse", Kind::Mouse, {"delta"}},
    {"button", Kind::Button, {"state"}},
    {"release", Kind::Release, {}},
    {"pad", Kind::Pad, {"for", "state", "value"}},
    {"gamepad", Kind::Gamepad, {}},
    {"screen", Kind::Screen, {}},
    {"focus", Kind::Focus, {}},
    {"pause", Kind::Pause, {}},
};

// Lines that are not actions: a recording's header and its frame times.
constexpr const char* kRecordingKey = "recording";
constexpr const char* kFrameKey = "dt";

std::string Q(std::string_view name) { return Log::Quote(name); }

// Seconds runs from 0 to RunLimits::kMaxSeconds and Unit from -1 to 1. Float takes any value whose
// size fits a float, so a later narrowing cast stays in range.
enum class Range { Seconds, Unit, Float };

// Reads a finite number in the range into out; "" or an error.
std::string Number(const json& v, std::string_view what, Range range, double& out) {
    if (!v.is_number()) return Q(what) + " must be a number";
    const double d = v.get<double>();
    // This comes before the range tests because a NaN compares false with both bounds and would
    // pass them.
    if (!std::isfinite(d)) return Q(what) + " must be a finite number";
    switch (range) {
        case Range::Seconds:
            if (d < 0) return Q(what) + " must not be negative";
            if (d > RunLimits::kMaxSeconds) return Q(what) + " must be at most 1e9 seconds";
            break;
        case Range::Unit:
            if (d < -1 || d > 1) return Q(what) + " must be from -1 to 1";
            break;
        case Range::Float:
            if (std::fabs(d) > FLT_MAX) return Q(what) + " is out of range";
            break;
    }
    // Written only after the checks, so on an error the caller's value stays as it was.
    out = d;
    return {};
}

// [x, y] with both in range.
std::string Point(const json& v, std::string_view what, Range range, double& x, double& y) {
    if (!v.is_array() || v.size() != 2) return Q(what) + " must be [x, y]";
    // Both coordinates are reported under the same name. When y is bad, x has already been
    // written, so callers must not use the point after an error.
    std::string err = Number(v[0], what, range, x);
    if (err.empty()) err = Number(v[1], what, range, y);
    return err;
}

// What one line is besides an action.
struct LineContext {
    bool recording = false; // a header was read: the recorded forms are allowed
    bool isFrame = false;   // this line was a frame time
    double frameStep = 0;
    std::optional<RecordingHeader> header; // this line was the header
};

std::string ReadHeader(const json& obj, RecordingHeader& h) {
    for (const auto& [name, value] : obj.items()) {
        (void)value;
        // A "t" is tolerated beside the header, but its value is not read.
        if (name != "t" && name != kRecordingKey) return "unknown member " + Q(name) + " beside \"recording\"";
    }
    const json& r = obj[kRecordingKey];
    if (!r.is_object()) return "\"recording\" must be an object";
    for (const auto& [name, value] : r.items()) {
        (void)value;
        if (name != "seed" && name != "scene" && name != "size") return "unknown member " + Q(name) + " in \"recording\"";
    }
    // The JSON reader stores whole numbers without a minus sign as unsigned, so -1 and 1.0 are
    // both refused while the full 64-bit range of seeds is kept.
    if (!r.contains("seed") || !r["seed"].is_number_unsigned()) return "\"recording\" needs a \"seed\", a whole number >= 0";
    h.seed = r["seed"].get<uint64_t>();
    if (!r.contains("scene") || !r["scene"].is_string() || r["scene"].get_ref<const std::string&>().empty())
        return "\"recording\" needs a \"scene\" name";
    h.scene = r["scene"].get<std::string>();
    const json* size = r.contains("size") ? &r["size"] : nullptr;
    if (!size || !size->is_array() || size->size() != 2 || !(*size)[0].is_number_integer() || !(*size)[1].is_number_integer())
        return "\"recording\" needs a \"size\", [width, height]";
    h.width = (*size)[0].get<int>();
    h.height = (*size)[1].get<int>();
    if (h.width < 1 || h.width > kMaxSide || h.height < 1 || h.height > kMaxSide) return "\"size\" is out of range";
    return {};
}

// "down" or "up" into state.
std::string ReadState(const json& obj, ScriptAction& a, bool required) {
    // When "state" is optional and absent, a.state keeps its default. ScriptPlayer::Start tells a
    // timed press from a plain down or up by that field.
    if (!obj.contains("state")) return required ? std::string("missing \"state\" (\"down\" or \"up\")") : std::string();
    const json& v = obj["state"];
    // A value that is not a string becomes an empty word and falls through to the same error as a
    // wrong word.
    const std::string word = v.is_string() ? v.get<std::string>() : std::string();
    if (word == "down")
        a.state = ScriptAction::State::Down;
    else if (word == "up")
        a.state = ScriptAction::State::Up;
    else
        return "\"state\" must be \"down\" or \"up\"";
    // An explicit down or up is one event without a length; a timed press is written with "for"
    // alone.
    if (obj.contains("for")) return "\"state\" and \"for\" cannot be used together";
    return {};
}

// The recording header line, allowed once.
std::string ReadHeaderLine(const json& obj, LineContext& context) {
    // The flag stays set for the rest of the text, so a second header is caught however far down
    // it stands.
    if (context.recording) return "a second \"recording\" header";
    RecordingHeader h;
    if (auto err = ReadHeader(obj, h); !err.empty()) return err;
    context.header = h;
    context.recording = true;
    return {};
}

// A recording's frame time.
std::string ReadFrameLine(const json& obj, LineContext& context) {
    if (!context.recording) return "\"dt\" lines belong to a recording, after its \"recording\" header";
    for (const auto& [name, value] : obj.items()) {
        (void)value;
        if (name != "t" && name != kFrameKey) return "unknown member " + Q(name) + " beside \"dt\"";
    }
    double dt = 0;
    // Number lets 0 and up to 1e9 seconds through; the check after it narrows that to what one
    // frame may take.
    if (auto err = Number(obj[kFrameKey], "dt", Range::Seconds, dt); !err.empty()) return err;
    // A window's frame may stall for seconds (a scene load), never for an hour.
    if (dt <= 0 || dt > kMaxFrameStep) return "\"dt\" must be above 0 and at most 3600 seconds";
    context.isFrame = true;
    context.frameStep = dt;
    return {};
}

// The line's one action key, with no members the action does not take.
std::string FindAction(const json& obj, const ActionKey*& action) {
    // On success this always ends up pointing into kActionKeys, so the caller can use it whenever
    // the error is empty.
    action = nullptr;
    for (const ActionKey& k : kActionKeys) {
        if (!obj.contains(k.name)) continue;
        if (action) return "two actions on one line: " + Q(action->name) + " and " + Q(k.name);
        action = &k;
    }
    if (!action)
        return "no action: expected one of \"tap\", \"joystick\", \"key\", \"touch\", \"drag\", \"scroll\", \"text\", \"pad\", "
               "\"quit\" (or a recorded one)";
    // Only surplus members are caught here. Missing ones, such as the "x" of a touch, are reported
    // by the reader of that action.
    for (const auto& item : obj.items()) {
        const std::string& name = item.key();
        const bool allowed =
            name == "t" || name == action->name ||
            std::any_of(action->members.begin(), action->members.end(), [&](const char* m) { return name == m; });
        if (!allowed) return "unknown member " + Q(name) + " for a " + action->name + " action";
    }
    return {};
}

std::string ReadDuration(const json& obj, ScriptAction& a) {
    // Without "for" the duration is left as it was, which lets ReadAction set a different default
    // for the joystick beforehand.
    return obj.contains("for") ? Number(obj["for"], "for", Range::Seconds, a.duration) : std::string();
}

std::string ReadFinger(const json& obj, ScriptAction& a, bool recording) {
    if (!obj.contains("finger")) return {};
    const json& f = obj["finger"];
    // With a header read earlier, "finger": 12 is accepted; in a script without one the same line
    // fails because 12 is above 9.
    const int maxFinger = recording ? kMaxRecordedFinger : kMaxFinger;
    if (!f.is_number_integer() || f.get<int64_t>() < 0 || f.get<int64_t>() > maxFinger)
        return "\"finger\" must be a whole number from 0 to " + std::to_string(maxFinger);
    a.finger = f.get<int>();
    return {};
}

std::string ReadKey(const json& obj, const json& v, const KeyNameCheck& isKnownKey, ScriptAction& a) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return "\"key\" must be a key name";
    a.target = v.get<std::string>();
    // An empty checker accepts any name that is not empty.
    if (isKnownKey && !isKnownKey(a.target)) return "unknown key " + Q(a.target);
    // ReadState goes first because it refuses "state" together with "for"; a duration is thus read
    // only for a press without an explicit state.
    if (auto err = ReadState(obj, a, false); !err.empty()) return err;
    return ReadDuration(obj, a);
}

std::string ReadTouch(const json& obj, const json& v, ScriptAction& a, bool recording) {
    const std::string kind = v.is_string() ? v.get<std::string>() : std::string();
    if (kind == "down")
        a.touch = ScriptAction::TouchKind::Down;
    else if (kind == "move")
        a.touch = ScriptAction::TouchKind::Move;
    else if (kind == "up")
        a.touch = ScriptAction::TouchKind::Up;
    else if (kind == "cancel")
        a.touch = ScriptAction::TouchKind::Cancel;
    else
        return "\"touch\" must be \"down\", \"move\", \"up\" or \"cancel\"";
    if (!obj.contains("x") || !obj.contains("y")) return "a touch needs \"x\" and \"y\"";
    if (auto err = Number(obj["x"], "x", Range::Float, a.x); !err.empty()) return err;
    if (auto err = Number(obj["y"], "y", Range::Float, a.y); !err.empty()) return err;
    return ReadFinger(obj, a, recording);
}

// The start point goes into x and y, the end point into x1 and y1. ScriptPlayer::Step interpolates
// between the two.
std::string ReadDrag(const json& obj, const json& v, ScriptAction& a, bool recording) {
    if (!v.is_array() || v.size() != 2) return "\"drag\" must be [[x0, y0], [x1, y1]]";
    if (auto err = Point(v[0], "drag", Range::Float, a.x, a.y); !err.empty()) return err;
    if (auto err = Point(v[1], "drag", Range::Float, a.x1, a.y1); !err.empty()) return err;
    if (auto err = ReadDuration(obj, a); !err.empty()) return err;
    return ReadFinger(obj, a, recording);
}

// An amount down, or [sideways, down].
std::string ReadScroll(const json& v, ScriptAction& a) {
    // A plain number scrolls vertically and leaves sideways at 0. For [2, -3], scrollX becomes 2
    // and scroll becomes -3.
    double amount = 0, sideways = 0;
    if (v.is_array()) {
        if (auto err = Point(v, "scroll", Range::Float, sideways, amount); !err.empty()) return err;
    } else if (auto err = Number(v, "scroll", Range::Float, amount); !err.empty()) {
        // Extends Number's message, which on its own would not mention that a pair is also
        // accepted.
        return err + " or [x, y]";
    }
    a.scroll = static_cast<float>(amount);
    a.scrollX = static_cast<float>(sideways);
    return {};
}

// A gamepad axis with its value, or a button pressed like a key.
std::string ReadPad(const json& obj, const json& v, ScriptAction& a) {
    if (!v.is_string()) return "\"pad\" must be a gamepad button or axis name";
    a.target = v.get<std::string>();
    // Axis names are tried before button names, so a name known as both would be read as an axis.
    if (GamepadAxisFromName(a.target)) {
        a.padAxis = true;
        if (obj.contains("state") || obj.contains("for")) return "a gamepad axis takes \"value\", not \"state\" or \"for\"";
        if (!obj.contains("value")) return "a gamepad axis needs a \"value\" from -1 to 1";
        return Number(obj["value"], "value", Range::Unit, a.value);
    }
    if (!GamepadButtonFromName(a.target)) return "unknown gamepad button or axis " + Q(a.target);
    if (obj.contains("value")) return "a gamepad button takes \"state\" or \"for\", not \"value\"";
    if (auto err = ReadState(obj, a, false); !err.empty()) return err;
    return ReadDuration(obj, a);
}

std::string ReadScreen(const json& v, ScriptAction& a) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        return "\"screen\" must be [width, height]";
    // Read as 64-bit values so that the range test sees the number before it is narrowed.
    const int64_t w = v[0].get<int64_t>(), h = v[1].get<int64_t>();
    if (w < 1 || w > kMaxSide || h < 1 || h > kMaxSide) return "\"screen\" is out of range";
    // The screen size travels in the action's x and y, as it has no fields of its own.
    a.x = static_cast<double>(w);
    a.y = static_cast<double>(h);
    return {};
}

// The action's value and members, by its kind.
std::string ReadAction(const json& obj, const ActionKey& action, const KeyNameCheck& isKnownKey, bool recording,
                       ScriptAction& a) {
    a.kind = action.kind;
    // FindAction has already found this member. Indexing a const JSON object by a missing key is
    // undefined, so this must not run without that check.
    const json& v = obj[action.name];
    switch (a.kind) {
        case Kind::Tap:
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) return "\"tap\" must be an object name";
            a.target = v.get<std::string>();
            return {};
        case Kind::Joystick:
            // Set before ReadDuration, so a joystick line without "for" holds its direction until
            // another joystick action replaces it. Start recognises the infinite value and
            // schedules no release.
            a.duration = std::numeric_limits<double>::infinity();
            if (auto err = Point(v, "joystick", Range::Unit, a.x, a.y); !err.empty()) return err;
            return ReadDuration(obj, a);
        case Kind::Key:
            return ReadKey(obj, v, isKnownKey, a);
        case Kind::Touch:
            return ReadTouch(obj, v, a, recording);
        case Kind::Drag:
            return ReadDrag(obj, v, a, recording);
        case Kind::Scroll:
            return ReadScroll(v, a);
        case Kind::Text:
            // The limit counts bytes, not characters, so text outside ASCII reaches it sooner.
            if (!v.is_string() || v.get_ref<const std::string&>().empty() ||
                v.get_ref<const std::string&>().size() > kMaxTextBytes)
                return "\"text\" must be a text of 1 to " + std::to_string(kMaxTextBytes) + " bytes";
            a.target = v.get<std::string>();
            return {};
        case Kind::Quit:
            // A string that is not empty is kept as the reason. Otherwise only true is accepted,
            // so false and "" are both errors.
            if (v.is_string() && !v.get_ref<const std::string&>().empty()) {
                a.target = v.get<std::string>();
                return {};
            }
            if (v != json(true)) return "\"quit\" must be true or the reason the run ended";
            return {};
        case Kind::Mouse:
            if (auto err = Point(v, "mouse", Range::Float, a.x, a.y); !err.empty()) return err;
            if (!obj.contains("delta")) return {};
            // Marks x1 and y1 as a movement given by the script, which tells an explicit [0, 0]
            // from no "delta" at all.
            a.hasDelta = true;
            return Point(obj["delta"], "delta", Range::Float, a.x1, a.y1);
        case Kind::Button:
            if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 4)
                return "\"button\" must be a whole number from 0 to 4";
            // The mouse button's number is stored in the finger field, and its "state" is required
            // because a button has no timed press here.
            a.finger = v.get<int>();
            return ReadState(obj, a, true);
        case Kind::Release:
        case Kind::Focus:
        case Kind::Pause:
            if (!v.is_boolean()) return Q(action.name) + " must be true or false";
            if (a.kind == Kind::Release && !v.get<bool>()) return "\"release\" must be true";
            // These switches reuse the key state: true is stored as Down and false as Up.
            // "gamepad" does the same with connected and disconnected.
            a.state = v.get<bool>() ? ScriptAction::State::Down : ScriptAction::State::Up;
            return {};
        case Kind::Pad:
            return ReadPad(obj, v, a);
        case Kind::Gamepad: {
            const std::string word = v.is_string() ? v.get<std::string>() : std::string();
            if (word != "connected" && word != "disconnected") return "\"gamepad\" must be \"connected\" or \"disconnected\"";
            a.state = word == "connected" ? ScriptAction::State::Down : ScriptAction::State::Up;
            return {};
        }
        case Kind::Screen:
            return ReadScreen(v, a);
    }
    return {};
}

// One parsed line: a recording's header or frame time, or an action at its time.
std::string ReadLine(const json& obj, const KeyNameCheck& isKnownKey, ScriptAction& a, LineContext& context) {
    if (!obj.is_object()) return "each line must be one JSON object";
    // The header and frame keys are looked for before the actions, so a line with both "dt" and
    // "tap" is reported as having an unknown member beside "dt". Neither of these lines needs a
    // "t".
    if (obj.contains(kRecordingKey)) return ReadHeaderLine(obj, context);
    if (obj.contains(kFrameKey)) return ReadFrameLine(obj, context);
    const ActionKey* action = nullptr;
    if (auto err = FindAction(obj, action); !err.empty()) return err;
    if (!obj.contains("t")) return "missing \"t\"";
    if (auto err = Number(obj["t"], "t", Range::Seconds, a.t); !err.empty()) return err;
    return ReadAction(obj, *action, isKnownKey, context.recording, a);
}

// A line that is the start of a JSON text, not the whole of it: what a run stopped mid-write leaves.
bool EndsCutShort(std::string_view line) {
    try {
        // The reader counts the end of input as one byte past the text. The five bytes {"dt" fail
        // at byte 6, which is past the end, so the line is cut short; a syntax error within the
        // line has a byte no greater than its size.
        return json::parse(line).is_discarded(); // whole: false
    } catch (const json::parse_error& e) { return e.byte > line.size(); } catch (const json::exception&) {
        return false;
    }
}

// Parses one line; the same member twice is an error rather than the last one winning.
std::string ParseLine(std::string_view line, size_t column0, const KeyNameCheck& isKnownKey, ScriptAction& a,
                      LineContext& context) {
    std::string duplicate;
    std::vector<std::string> seen;
    auto callback = [&](int depth, json::parse_event_t event, json& parsed) {
        // Depth 1 is the members of the line's outer object. The first repeated name is kept, and
        // the error waits until the parse is over, so invalid JSON is reported first.
        if (depth == 1 && event == json::parse_event_t::key && duplicate.empty()) {
            const std::string& name = parsed.get_ref<const std::string&>();
            if (std::find(seen.begin(), seen.end(), name) != seen.end()) duplicate = name;
            seen.push_back(name);
        }
        return true;
    };
    // The JSON reader takes a NUL byte as the end of its input, so whatever followed it would be
    // dropped without an error. The position found counts from 0, hence the + 1.
    if (const size_t nul = line.find('\0'); nul != std::string_view::npos)
        return "a NUL byte at column " + std::to_string(column0 + nul + 1);
    // The JSON reader would skip a byte-order mark here; only the file's first bytes may be one.
    if (line.rfind(kBom, 0) == 0) return "a byte-order mark is allowed only at the start of the file";
    json obj;
    try {
        obj = json::parse(line, callback);
    } catch (const json::parse_error& e) {
        // The reader's byte position already counts from 1. With an indent of 2 and an error at
        // byte 5, the column is 7.
        return "invalid JSON at column " + std::to_string(column0 + e.byte);
    } catch (const json::out_of_range&) { return "number out of range"; } catch (const json::exception&) {
        return "invalid JSON";
    }
    if (!duplicate.empty()) return Q(duplicate) + " given twice";
    return ReadLine(obj, isKnownKey, a, context);
}

} // namespace

// Parses the whole text or nothing: an error returns no actions, frame times or header. The
// exception is a recording whose last line was cut off.
ScriptParseResult ParseInputScript(std::string_view text, std::string_view sourceName, const KeyNameCheck& isKnownKey) {
    ScriptParseResult result;
    LineContext context;
    int lineNo = 0;
    size_t pos = text.rfind(kBom, 0) == 0 ? kBom.size() : 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // After a last line without a line break this lands past the end of the text, which ends
        // the loop.
        pos = end + 1;
        // Blank lines and comments are counted too, so the number in a message matches the one in
        // an editor.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) continue;
        const std::string_view body = line.substr(first);
        if (body.front() == '#' || body.rfind("//", 0) == 0) continue;

        ScriptAction a;
        std::string err;
        // The frame mark and the header belong to one line and are cleared here, while
        // context.recording has to survive from line to line.
        context.isFrame = false;
        context.header.reset();
        try {
            err = ParseLine(body, first, isKnownKey, a, context);
        } catch (const std::exception& e) { err = e.what(); }
        // ReadHeaderLine cannot see the results so far, so the rule that nothing but blanks and
        // comments precedes the header is checked here.
        if (err.empty() && context.header && (!result.actions.empty() || !result.frameSteps.empty()))
            err = "the \"recording\" header must come first";
        // Forgiven only when a header was accepted earlier, the line has no line break after it,
        // and its JSON stops at the end of the text. A complete last line with a wrong value still
        // fails.
        if (!err.empty() && result.recording && end == text.size() && EndsCutShort(body)) {
            // A run that stopped while writing its recording leaves the last line cut short: the
            // recording replays up to the line before.
            Log::Warning(Log::Escape(sourceName, 200) + ":" + std::to_string(lineNo) +
                         ": the recording ends in a line cut short (the run stopped while writing it); replayed up to it");
            break;
        }
        if (!err.empty()) {
            result.actions.clear();
            result.frameSteps.clear();
            result.recording.reset();
            result.error = Log::Escape(sourceName, 200) + ":" + std::to_string(lineNo) + ": " + err;
            return result;
        }
        if (context.header) {
            result.recording = *context.header;
            continue;
        }
        if (context.isFrame) {
            result.frameSteps.push_back(context.frameStep);
            continue;
        }
        a.line = lineNo;
        result.actions.push_back(std::move(a));
    }
    // A stable sort keeps actions with equal times in file order, so a "down" written before an
    // "up" at the same "t" stays first. Frame times are not sorted; their order in the file is
    // their meaning.
    std::stable_sort(result.actions.begin(), result.actions.end(),
                     [](const ScriptAction& l, const ScriptAction& r) { return l.t < r.t; });
    return result;
}

ScriptParseResult ParseInputScriptFile(const std::filesystem::path& file, const KeyNameCheck& isKnownKey) {
    ScriptParseResult result;
    const std::string name = Log::Escape(file.string(), 200);
    FileUtil::ReadError error;
    const std::optional<std::string> text = FileUtil::ReadFile(file, kMaxScriptBytes, &error);
    if (!text) {
        switch (error.failure) {
            case FileUtil::ReadFailure::Missing:
                result.error = name + ": no such input script";
                break;
            case FileUtil::ReadFailure::NotAFile:
                result.error = name + ": the input script must be a regular file (" + error.message + ")";
                break;
            case FileUtil::ReadFailure::TooLarge:
                result.error = name + ": input script larger than 16 MiB";
                break;
            case FileUtil::ReadFailure::Unreadable:
                result.error = name + ": cannot read the input script: " + error.message;
                break;
        }
        return result;
    }
    // The raw path is passed on because ParseInputScript escapes the name itself.
    return ParseInputScript(*text, file.string(), isKnownKey);
}

// Player

ScriptPlayer::ScriptPlayer(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {
    // Advance stops at the first action that is not yet due, so the list must be in time order
    // whoever built it. A list that is already sorted is left unchanged.
    std::stable_sort(actions_.begin(), actions_.end(), [](const ScriptAction& l, const ScriptAction& r) { return l.t < r.t; });
}

// Ends or moves on what is active, then starts the actions that have come due. One call may start
// several if game time took a large step, and after a quit further calls do nothing.
void ScriptPlayer::Advance(double gameTime, ScriptSink& sink) {
    if (quit_) return;
    // Only what earlier Advances started is stepped here, so no release shares a press's Advance.
    std::erase_if(active_, [&](const Active& a) { return Step(a, gameTime, sink); });
    // If summed frame times give 0.9999995 where the script says 1.0, the slack of 0.000001 lets
    // the action start in this frame instead of the next.
    while (next_ < actions_.size() && actions_[next_].t <= gameTime + kTimeSlack) {
        Start(next_++, sink);
        if (quit_) {
            // Pending releases are dropped rather than sent, and actions after the quit are not
            // started, even those with the same time.
            active_.clear();
            return;
        }
    }
}

// Returns true when the entry is finished and should leave the active list. It sends to the sink
// as a side effect, so it must run once per entry in each Advance.
bool ScriptPlayer::Step(const Active& a, double gameTime, ScriptSink& sink) const {
    const ScriptAction& s = actions_[a.index];
    const bool due = gameTime + kTimeSlack >= a.end;
    switch (s.kind) {
        case Kind::Joystick:
            if (due) sink.SetJoystick(0.0f, 0.0f);
            return due;
        case Kind::Key:
            if (due) sink.Key(s.target, false);
            return due;
        case Kind::Pad:
            if (due) sink.PadButton(s.target, false);
            return due;
        case Kind::Drag: {
            if (due) {
                // The finger lifts exactly at the end point, however far the last move had got.
                sink.Touch(s.finger, ScriptAction::TouchKind::Up, s.x1, s.y1);
                return true;
            }
            // A drag from x 100 to 300 that starts at 2 and lasts 0.5 gives f = 0.5 and x = 200 at
            // time 2.25. The clamp covers a drag started slightly early through the slack, and the
            // test on the duration avoids dividing by zero.
            const double f = s.duration > 0 ? std::clamp((gameTime - s.t) / s.duration, 0.0, 1.0) : 1.0;
            sink.Touch(s.finger, ScriptAction::TouchKind::Move, s.x + (s.x1 - s.x) * f, s.y + (s.y1 - s.y) * f);
            return false;
        }
        default:
            return true;
    }
}

// Sends an action's first event, and for one that lasts adds an entry whose end counts from the
// scripted time, not from the frame that started it. A late frame thus does not lengthen a press.
void ScriptPlayer::Start(size_t index, ScriptSink& sink) {
    const ScriptAction& s = actions_[index];
    switch (s.kind) {
        case Kind::Tap:
            sink.Tap(s.target);
            break;
        case Kind::Joystick:
            // A new direction replaces the old one and its pending release.
            std::erase_if(active_, [&](const Active& a) { return actions_[a.index].kind == Kind::Joystick; });
            sink.SetJoystick(static_cast<float>(s.x), static_cast<float>(s.y));
            if (std::isfinite(s.duration)) active_.push_back({index, s.t + s.duration});
            break;
        case Kind::Key: {
            // An explicit down or up is passed straight on without an active entry, so a key put
            // down this way stays down until the script sends its "up".
            if (s.state != ScriptAction::State::Tap) {
                sink.Key(s.target, s.state == ScriptAction::State::Down);
                break;
            }
            // Pressing a held key keeps it down until the later of the two ends.
            auto held = std::find_if(active_.begin(), active_.end(), [&](const Active& a) {
                return actions_[a.index].kind == Kind::Key && AsciiEqualsIgnoreCase(actions_[a.index].target, s.target);
            });
            if (held != active_.end()) {
                // A press at 1 for 2 seconds ends at 3. Another at 2 for 0.5 would end at 2.5, so
                // 3 stays; with 3 seconds the end moves to 5. The sink gets no second press.
                held->end = std::max(held->end, s.t + s.duration);
            } else {
                sink.Key(s.target, true);
                active_.push_back({index, s.t + s.duration});
            }
            break;
        }
        case Kind::Touch:
            sink.Touch(s.finger, s.touch, s.x, s.y);
            break;
        case Kind::Drag:
            sink.Touch(s.finger, ScriptAction::TouchKind::Down, s.x, s.y);
            // Moves begin with the next Advance, so even a drag of zero length has its down and up
            // in separate calls.
            active_.push_back({index, s.t + s.duration});
            break;
        case Kind::Scroll:
            // The sink's Scroll takes one amount, so an action with a sideways part is handed over
            // whole.
            if (s.scrollX != 0.0f)
                sink.Replay(s);
            else
                sink.Scroll(s.scroll);
            break;
        case Kind::Text:
            sink.Text(s.target);
            break;
        case Kind::Quit:
            // The flag and the reason are set before the sink is told, so the player already
            // counts as finished during that call.
            quit_ = true;
            quitReason_ = s.target;
            sink.Quit();
            break;
        case Kind::Pad: {
            // Axis values go out whole as a single event. Buttons with an explicit state are not
            // tracked, and timed presses below merge as they do for keys.
            if (s.padAxis || s.state != ScriptAction::State::Tap) {
                if (s.padAxis)
                    sink.Replay(s);
                else
                    sink.PadButton(s.target, s.state == ScriptAction::State::Down);
                break;
            }
            auto held = std::find_if(active_.begin(), active_.end(), [&](const Active& a) {
                return actions_[a.index].kind == Kind::Pad && AsciiEqualsIgnoreCase(actions_[a.index].target, s.target);
            });
            if (held != active_.end()) {
                held->end = std::max(held->end, s.t + s.duration);
            } else {
                sink.PadButton(s.target, true);
                active_.push_back({index, s.t + s.duration});
            }
            break;
        }
        case Kind::Mouse:
        case Kind::Button:
        case Kind::Release:
        case Kind::Gamepad:
        case Kind::Screen:
        case Kind::Focus:
        case Kind::Pause:
            // Events without a duration: the sink gets the whole action and nothing is left to
            // release.
            sink.Replay(s);
            break;
    }
}

// An empty script is finished at once. A joystick direction without "for" or a key put down
// explicitly has no active entry and does not hold this back.
bool ScriptPlayer::Finished() const { return quit_ || (next_ == actions_.size() && active_.empty()); }

// The latest end need not belong to the last action: a key at 1 for 3 seconds and a tap at 2 give
// 4. An endless joystick counts only with its start, and an empty script gives 0.
double ScriptPlayer::EndTime() const {
    double end = 0;
    for (const ScriptAction& s : actions_) end = std::max(end, s.t + (std::isfinite(s.duration) ? s.duration : 0.0));
    return end;
}

} // namespace hideout
