/*
 * Writes analytics events as JSON lines, one file per package under the data folder. Record shapes
 * an event into a line and AppendLine adds it, first cutting off an unfinished last line. The file
 * is opened and closed on each call, with no state kept in between, and a failure comes back as
 * false.
 */
#include "platform/services/AnalyticsLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "platform/core/DataFolder.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace hideout {
namespace {

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// The length of the file up to and with its last newline: a crash mid-line leaves a tail after it.
off_t WholeLinesLength(int fd, off_t size) {
    char buffer[4096];
    // Reads backwards in blocks of 4096 bytes. With 10,000 bytes and the last newline at offset
    // 5,000, the first block starts at 5,904 and has none, the second starts at 1,808 and gives
    // 5,001. The result is 0 without a newline and -1 when a read fails.
    off_t end = size;
    while (end > 0) {
        const off_t start = end > off_t(sizeof buffer) ? end - off_t(sizeof buffer) : 0;
        const ssize_t n = pread(fd, buffer, size_t(end - start), start);
        if (n <= 0) return -1;
        for (ssize_t i = n - 1; i >= 0; --i)
            if (buffer[i] == '\n') return start + i + 1;
        end = start;
    }
    return 0;
}

} // namespace

std::filesystem::path AnalyticsLog::FileFor(std::string_view package) {
    return DataFolder::Path() / "analytics" / (std::string(package) + ".jsonl");
}

bool AnalyticsLog::AppendLine(const std::filesystem::path& file, std::string_view line) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Read access is needed for the tail scan, and O_APPEND puts each write at the end left by a
    // truncation.
    Fd f{open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644)};
    if (f.fd < 0) {
        Log::Warning("AnalyticsLog: cannot open " + file.string());
        return false;
    }
    struct stat st {};
    if (fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    off_t size = st.st_size;
    if (size > 0) {
        const off_t whole = WholeLinesLength(f.fd, size);
        if (whole < 0) return false;
        // A leftover tail would run into the new line and spoil both. size is also the length to
        // return to if the write fails.
        if (whole != size) {
            if (ftruncate(f.fd, whole) != 0) return false;
            size = whole;
        }
    }
    // A line break inside the text would split one record into two.
    std::string text(line);
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    text.push_back('\n');
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(f.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Nothing of a line that could not be written whole stays behind.
            if (ftruncate(f.fd, size) != 0) Log::Warning("AnalyticsLog: cannot cut back " + file.string());
            Log::Warning("AnalyticsLog: cannot write " + file.string());
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool AnalyticsLog::Record(std::string_view package, std::string_view event, const nlohmann::ordered_json& params) {
    const double t = Engine::TryCurrent() ? Trace::Round(Time::unscaledTimeAsDouble(), 4) : 0.0;
    nlohmann::ordered_json line = {
        {"t", t}, {"event", event}, {"params", params.is_object() ? params : nlohmann::ordered_json::object()}};
    // The replace handler swaps invalid UTF-8 for U+FFFD, where the default would throw.
    return AppendLine(FileFor(package), line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace hideout
