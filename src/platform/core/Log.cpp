/*
 * Prints messages to stderr and makes outside text fit to stand inside them. The level functions
 * all end in Write, which holds one mutex while it copies the raw message to each registered
 * capture and then, if output is on, prints it as a single line. Quote and Escape share one
 * escaping routine. A capture registers itself on construction and leaves the list on destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "platform/core/Utf8.h"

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

void AppendHex(std::string& out, unsigned value, int digits) {
    static constexpr char kHex[] = "0123456789abcdef";
    // Goes from the highest digit down: 0x1b with two digits takes shift 4 for "1", then shift 0
    // for "b".
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += kHex[(value >> shift) & 0xF];
}

// C0, DEL and C1 controls: a terminal may act on any of them.
bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0); }

// Appends at most maxChars characters of the text, escaped; true when it was cut.
bool EscapeInto(std::string& out, std::string_view text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++chars) {
        // Checked only while input remains, so a text of exactly maxChars characters is not
        // reported as cut.
        if (chars == maxChars) return true;
        char32_t cp = 0;
        const size_t n = Utf8::SequenceAt(text, i, cp);
        // Zero means no valid sequence starts here; only this one byte is escaped and decoding
        // resumes at the next.
        if (n == 0) {
            out += "\\x";
            AppendHex(out, static_cast<unsigned char>(text[i]), 2);
            ++i;
            continue;
        }
        if (cp == '\n')
            out += "\\n";
        else if (cp == '\t')
            out += "\\t";
        else if (cp == '\r')
            out += "\\r";
        else if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (IsControl(cp)) {
            out += "\\u";
            AppendHex(out, static_cast<unsigned>(cp), 4);
        } else
            out.append(text.substr(i, n));
        i += n;
    }
    return false;
}

} // namespace

std::string Log::Quote(std::string_view text, size_t maxChars) {
    std::string out = "\"";
    const bool cut = EscapeInto(out, text, maxChars);
    out += '"';
    if (cut) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Log::Escape(std::string_view text, size_t maxChars) {
    std::string out;
    if (EscapeInto(out, text, maxChars)) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string Log::SingleLine(std::string_view message) {
    std::string line;
    line.reserve(message.size());
    for (char c : message) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes;
        // unsigned, they fall through and UTF-8 text stays intact.
        const auto b = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r' || c == '\t')
            line += ' ';
        else if (b < 0x20 || b == 0x7f) {
            line += "\\x";
            AppendHex(line, b, 2);
        } else
            line += c;
    }
    return line;
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    // Captures store the message before it is flattened, so line breaks are still in it.
    for (Capture* capture : Captures()) capture->lines_.push_back({level, std::string(message)});
    if (!g_enabled) return;
    std::fprintf(stderr, "[%s] %s\n", Prefix(level), SingleLine(message).c_str());
}

void Log::SetEnabled(bool enabled) { g_enabled = enabled || g_kept; }
bool Log::IsEnabled() { return g_enabled; }

void Log::KeepOutput(bool keep) {
    g_kept = keep;
    // Ending the keep does not turn output off; it only lets a later SetEnabled(false) work again.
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
    // The whole message must equal the text; a message that merely contains it is not counted.
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

} // namespace hideout
