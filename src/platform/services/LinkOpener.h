#pragma once
#include <string>
#include <string_view>

namespace hideout {

// Opens web and store links with the system. Only https links with a host and the store schemes
// ("market", "amzn") are opened, and only when made of printable ASCII without spaces. Every
// opened link is traced as "link_opened"; the desktop's opener is started directly (no shell) only
// where the runner allows it (the window build), so a headless run only traces.
class LinkOpener {
public:
    // Why the link may not be opened; empty when it may.
    static std::string Refusal(std::string_view url);
    // Opens the link; false (logged) when it was refused or the opener could not be started.
    static bool Open(std::string_view url);

    // `base` with key=value added to its query, the value percent-encoded.
    static std::string WithQuery(std::string_view base, std::string_view key, std::string_view value);
    // Every byte but the unreserved ones (letters, digits, "-._~") as %XX.
    static std::string EncodeQueryValue(std::string_view value);

    // Whether links reach the desktop's opener (the window build sets it).
    static void SetDesktopOpening(bool on) { desktop_ = on; }
    static bool desktopOpening() { return desktop_; }

private:
    inline static bool desktop_ = false;
};

} // namespace hideout
