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
