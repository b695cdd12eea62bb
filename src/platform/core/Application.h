#pragma once
#include <string>

namespace hideout {

// Application-wide facts and requests, over the current engine.
class Application {
public:
    static void Quit();
    static bool isFocused();
    static std::string persistentDataPath();
};

} // namespace hideout
