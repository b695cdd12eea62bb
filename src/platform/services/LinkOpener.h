#pragma once
#include <string>
#include <string_view>

namespace hideout {

// Opens a web or store address with the system. Only https and the store's "market://" addresses
// are opened (see UrlRules::LinkRefusal); every opened link is traced as "link_opened". Headless
// runs and tests only trace; the window build also starts the desktop's opener directly, without
// a shell, with the address as its one argument.
class LinkOpener {
public:
    // True when the link was accepted (and, with the desktop opener, handed to it).
    static bool Open(std::string_view url);
    // The window build opens links on the desktop; off by default.
    static void UseDesktopOpener(bool use);
    // The last link accepted, for tests; empty when none.
    static const std::string& LastOpened();
    static void ResetForTests();
};

} // namespace hideout
