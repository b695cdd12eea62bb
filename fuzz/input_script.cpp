// Input scripts as the runner reads them: parsed with its key-name check, then played to the end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/input/KeyCode.h"
#include "platform/runner/InputScript.h"

namespace {

struct NullSink : hideout::ScriptSink {
    void Tap(const std::string&) override {}
    void SetJoystick(float, float) override {}
    void Key(const std::string&, bool) override {}
    void Touch(int, hideout::ScriptAction::TouchKind, double, double) override {}
    void Scroll(float) override {}
    void Quit() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    Log::SetEnabled(false);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptParseResult parsed =
        ParseInputScript(text, "fuzz.jsonl", [](std::string_view key) { return KeyCodeFromName(key).has_value(); });
    if (!parsed.ok()) return 0;
    ScriptPlayer player(std::move(parsed.actions));
    NullSink sink;
    // A few steps through the script's span, the way frames would come.
    const double end = player.EndTime();
    for (int i = 0; i <= 8 && !player.Finished(); ++i) player.Advance(end * i / 8.0, sink);
    player.Advance(end + 1.0, sink);
    return 0;
}
