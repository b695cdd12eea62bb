#include "platform/core/Trace.h"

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

} // namespace hideout
