/*
 * Builds each trace record as a JSON object, writes it as one line and reads such files back. The
 * first error is kept in error_ until the next Open, and the runner polls it through ok() after
 * each frame and once more after Close, because closing can fail too.
 */
#include "platform/runner/TraceWriter.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <system_error>

namespace hideout {
namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

nlohmann::ordered_json TimeValue(double t) {
    if (!std::isfinite(t)) return nullptr;
    // 1.23456 becomes 12346 / 10000 = 1.2346. Below 1e11 the scaled value stays under 1e15, where
    // a double still holds whole numbers exactly; larger times are left unrounded.
    if (std::fabs(t) < 1e11) t = std::round(t * 1e4) / 1e4 + 0.0; // + 0.0 turns -0 into 0
    return t;
}

} // namespace

TraceWriter::~TraceWriter() { Close(); }

bool TraceWriter::Open(const std::filesystem::path& file, std::string* error) {
    // The old file is closed before the error is cleared, so a failure in closing it does not
    // count against the new one.
    Close();
    error_.clear();
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error_ = "cannot write the trace " + file.string() + ": " + ErrnoText(errno);
        if (error) *error = error_;
        return false;
    }
    path_ = file;
    return true;
}

void TraceWriter::Write(double t, int64_t frame, std::string_view ev, const nlohmann::ordered_json& fields) {
    if (!file_) return;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["t"] = TimeValue(t);
    line["frame"] = frame;
    line["ev"] = std::string(ev);
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) {
            // The event's own fields must not overwrite the three set above.
            if (key == "t" || key == "frame" || key == "ev") continue;
            line[key] = value;
        }
    } else if (!fields.is_null()) {
        line["value"] = fields;
    }
    // Bad UTF-8 in a name must not throw out of the game loop; it is replaced.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    // The flush is tried only after a complete write. On failure the file stays open and later
    // events are still attempted, but the first reason is the one kept.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0) {
        if (error_.empty()) error_ = "cannot write the trace " + path_.string() + ": " + ErrnoText(errno);
    }
}

void TraceWriter::Close() {
    if (!file_) return;
    if (std::fclose(file_) != 0 && error_.empty()) error_ = "cannot write the trace " + path_.string() + ": " + ErrnoText(errno);
    // Cleared even when fclose fails, since the stream may not be used again; this also makes a
    // second Close harmless.
    file_ = nullptr;
}

std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file, std::ios::binary);
    std::string text;
    while (std::getline(in, text)) {
        if (text.empty()) continue;
        // With exceptions off, a bad line gives a discarded value, which is swapped for null
        // below. Blank lines are skipped, so an index here can differ from the line's position in
        // the file.
        lines.push_back(nlohmann::json::parse(text, nullptr, false));
        if (lines.back().is_discarded()) lines.back() = nullptr;
    }
    return lines;
}

} // namespace hideout
