#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hideout {

// Writes the trace: one JSON object a line, {"t":..,"frame":..,"ev":..} then the event's fields in
// their own order. Each line is flushed as it is written, so a crash keeps what came before.
// Without an open file every call does nothing.
class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Creates or truncates the file. On failure returns false and, if asked, says why.
    bool Open(const std::filesystem::path& file, std::string* error = nullptr);
    bool isOpen() const { return file_ != nullptr; }

    // t is rounded to 4 decimals; non-finite numbers are written as null. Fields named t, frame or
    // ev are dropped; fields that are not an object go under "value".
    void Write(double t, int64_t frame, std::string_view ev,
               const nlohmann::ordered_json& fields = nlohmann::ordered_json::object());

    // False once a write has failed (disk full, file gone); the text says why.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    void Close();

private:
    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    std::string error_;
};

// Every line of a trace file as JSON; a line that does not parse reads as null, a missing file as
// no lines.
// For tests and tools.
std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file);

} // namespace hideout
