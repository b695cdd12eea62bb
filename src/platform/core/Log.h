#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace hideout {

enum class LogLevel { Info, Warning, Error };

// One line per message to stderr. Output can be switched off globally; captures see lines either way.
// Lines may come from another thread than the main one (the unresponsiveness watchdog).
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Outside text made fit to quote in a message: in double quotes, control characters, quotes,
    // backslashes and malformed bytes escaped, cut after maxChars characters with the full size told.
    static std::string Quote(std::string_view text, size_t maxChars = kQuoteChars);
    // The same without the quotes, for names that stand on their own (file paths).
    static std::string Escape(std::string_view text, size_t maxChars = kQuoteChars);
    // A whole message made one terminal line: line breaks and tabs become spaces, other control
    // bytes \xNN. Every line written to stderr goes through it.
    static std::string SingleLine(std::string_view message);
    static constexpr size_t kQuoteChars = 80;

    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // A verbose run keeps the output: while kept, SetEnabled(false) does not silence it.
    static void KeepOutput(bool keep);

    struct Line {
        LogLevel level;
        std::string text;
    };

    // Collects every line written while it lives (tests). Captures nest; each sees all lines.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<Line>& Lines() const { return lines_; }
        bool Contains(std::string_view text) const;
        int Count(std::string_view text) const;
        void Clear() { lines_.clear(); }

    private:
        friend class Log;
        std::vector<Line> lines_;
    };
};

} // namespace hideout
