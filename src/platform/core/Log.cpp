#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace hideout {
namespace {

// Lines may come from a supervising thread besides the main one.
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_kept{false};
std::vector<Log::Capture*>& Captures() {
    static std::vector<Log::Capture*> captures;
    return captures;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

} // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    for (Capture* capture : Captures()) capture->lines_.push_back({level, std::string(message)});
    if (!g_enabled) return;
    // Keep one message on one line, whatever it holds.
    std::string line(message);
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.c_str());
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled || g_kept; }
bool Log::IsEnabled() { return g_enabled; }

void Log::KeepOutput(bool keep) {
    g_kept = keep;
    if (keep) g_enabled = true;
}

Log::Capture::Capture() {
    std::lock_guard lock(LogMutex());
    Captures().push_back(this);
}
Log::Capture::~Capture() {
    std::lock_guard lock(LogMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool Log::Capture::Contains(std::string_view text) const { return Count(text) > 0; }

int Log::Capture::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

} // namespace hideout
