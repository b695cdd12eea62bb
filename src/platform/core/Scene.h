#pragma once
#include <string>

namespace hideout {

// A loaded scene. The engine keeps the active scene and the scene of the objects that survive
// scene loads ("DontDestroyOnLoad").
struct Scene {
    std::string name;
    int buildIndex = -1;
    int handle = 0;
    bool IsValid() const { return handle != 0; }
};

} // namespace hideout
