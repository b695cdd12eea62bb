#pragma once

namespace hideout {

enum class ENUM_Device_Type { Tablet = 0, Phone = 1, other = 2 };

// Whether the device counts as a tablet, for the advertising layout: a diagonal above 6.5 inches
// and a long side less than twice the short one. An unknown density (0, negative, not finite) or
// a zero side gives a phone.
class AndroidDeviceTypeChecker {
public:
    static constexpr float kTabletDiagonalInches = 6.5f;

    // Of the screen (Screen::width, height and dpi).
    static float DeviceDiagonalSizeInInches();
    static ENUM_Device_Type GetDeviceType();
    // Of a screen of these pixels and density.
    static float DiagonalInches(int width, int height, float dpi);
    static ENUM_Device_Type DeviceType(int width, int height, float dpi);
};

} // namespace hideout
