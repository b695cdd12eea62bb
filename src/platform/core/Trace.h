#pragma once
#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/math/Vector3.h"

namespace hideout {

// What happened in a run, for scripted matches and tests. Game code emits events; the runner
// writes them as JSON lines with the run time and frame. Without a sink nothing is written.
class Trace {
public:
    using Sink = std::function<void(std::string_view ev, const nlohmann::ordered_json& fields)>;

    static void Emit(std::string_view ev, const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());
    static bool enabled();
    static void SetSink(Sink sink);

    // A number for a field, rounded to `decimals` places (0 to 6), so that a trace shows what
    // happened and not a float's last bits.
    static double Round(double v, int decimals = 3);
    // A position as [x, y, z], each rounded like Round.
    static nlohmann::ordered_json Position(const Vector3& p, int decimals = 3);
};

} // namespace hideout
