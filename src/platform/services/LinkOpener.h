#pragma once
#include <string>
#include <string_view>

namespace hideout {

// Opens a web or store address with the system. Only https and the stores' "market://" and
// "amzn://" addresses are opened (see UrlRules::LinkRefusal); every opened link is traced as
// "link_opened". Headless
// runs and tests only trace; the window build also starts the desktop's opener directly, without
// a shell, with the address as its one argument.
class LinkOpener {
public:
    // True when the link was accepted (and, with the desktop opener, handed to it).
    static bool Open(std::string_view url);
    // `base` with key=value added to its query, both percent-encoded.
    static std::string WithQuery(std::string_view base, std::string_view key, std::string_view value);
    // The window build opens links on the desktop; off by default.
    static void UseDesktopOpener(bool use);
    static bool desktopOpening();
    // The last link accepted in this run, for tests; empty when none.
    static const std::string& LastOpened();
};

} // namespace hideout
