#pragma once
#include <string>

namespace hideout {

// Hands a checked link to the system: the desktop's opener (xdg-open), or a new browser tab on
// the web. False when it could not be handed on.
class SystemOpener {
public:
    static bool Open(const std::string& url);
};

} // namespace hideout
