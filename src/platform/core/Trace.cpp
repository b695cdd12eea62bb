/*
 * Hands trace events to one replaceable sink and rounds the numbers meant for them. Without a sink
 * Emit does nothing, so setting an empty one turns tracing off.
 */
#include "platform/core/Trace.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace hideout {
namespace {
Trace::Sink& CurrentSink() {
    static Trace::Sink sink;
    return sink;
}
} // namespace

void Trace::Emit(std::string_view ev, const nlohmann::ordered_json& fields) {
    auto& sink = CurrentSink();
    if (!sink) return;
    try {
        sink(ev, fields);
    } catch (const std::exception& e) { Log::Error(std::string("Trace failed: ") + e.what()); }
}

bool Trace::enabled() { return static_cast<bool>(CurrentSink()); }

void Trace::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

double Trace::Round(double v, int decimals) {
    static constexpr double kScale[] = {1.0, 10.0, 100.0, 1000.0, 10000.0, 100000.0, 1000000.0};
    // Decimals outside 0 to 6 are clamped to keep the index within the table. For 1.23456 and 2
    // decimals, 123.456 rounds to 123 and gives 1.23.
    const double scale = kScale[std::clamp(decimals, 0, 6)];
    return std::round(v * scale) / scale;
}

nlohmann::ordered_json Trace::Position(const Vector3& p, int decimals) {
    return {Round(p.x, decimals), Round(p.y, decimals), Round(p.z, decimals)};
}

} // namespace hideout
