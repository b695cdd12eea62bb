#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Trace.h"

namespace hideout::test {

// Collects every trace event emitted while it lives.
struct TraceCapture {
    std::vector<std::pair<std::string, nlohmann::ordered_json>> events;
    TraceCapture() {
        Trace::SetSink([this](std::string_view ev, const nlohmann::ordered_json& f) { events.emplace_back(ev, f); });
    }
    ~TraceCapture() { Trace::SetSink(nullptr); }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    // Events named `ev`, and with `key` equal to `value` when a key is given.
    int Count(const std::string& ev, const std::string& key = {}, const std::string& value = {}) const {
        int n = 0;
        for (const auto& [name, f] : events)
            if (name == ev && (key.empty() || (f.contains(key) && f[key] == value))) ++n;
        return n;
    }
    std::vector<nlohmann::ordered_json> Named(const std::string& ev) const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& [name, fields] : events)
            if (name == ev) out.push_back(fields);
        return out;
    }
};

} // namespace hideout::test
