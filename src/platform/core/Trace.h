#pragma once
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideout {

// What happened in a run, for scripted matches and tests. Game code emits events; the runner
// writes them as JSON lines with the run time and frame. Without a sink nothing is written.
class Trace {
public:
    using Sink = std::function<void(std::string_view ev, const nlohmann::ordered_json& fields)>;

    static void Emit(std::string_view ev, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    static bool enabled();
    static void SetSink(Sink sink);
};

} // namespace hideout
