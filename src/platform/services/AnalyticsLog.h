#pragma once
#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hideout {

// The simulated analytics and attribution packages write what they receive here: one JSON object
// a line ({"t": run seconds, "event": name, "params": {...}}) in analytics/<package>.jsonl of the
// data folder. Lines are appended whole: one write of the complete line, cut back if it comes
// short, and a half line left by an earlier crash is dropped before the next append, so a reader
// never meets a broken line.
class AnalyticsLog {
public:
    static std::filesystem::path FileFor(std::string_view package);
    // Appends {"t","event","params"} to the package's file; false (logged) when it cannot.
    static bool Record(std::string_view package, std::string_view event,
                       const nlohmann::ordered_json& params = nlohmann::ordered_json::object());
    // Appends one line (without its newline) to `file`.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line);
};

} // namespace hideout
