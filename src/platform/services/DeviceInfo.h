#pragma once
#include <optional>

namespace hideout {

// Facts about the device the game runs on. Tests set them.
class DeviceInfo {
public:
    // The system memory in megabytes (the machine's own unless set).
    static int systemMemoryMegabytes();
    static void SetSystemMemoryMegabytes(std::optional<int> megabytes);
    // A tablet rather than a phone when a test or tool says so; false unless set.
    static bool isTablet();
    static void SetTablet(std::optional<bool> tablet);
    // What SetTablet said, if anything (the game's tablet rule answers otherwise).
    static std::optional<bool> tabletOverride();
};

} // namespace hideout
