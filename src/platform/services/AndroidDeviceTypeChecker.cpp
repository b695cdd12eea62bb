/*
 * Classifies a screen as tablet or phone from its pixel size and density; the screen-reading
 * methods pass the current values to the ones that calculate.
 */
#include "platform/services/AndroidDeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Screen.h"

namespace hideout {

float AndroidDeviceTypeChecker::DiagonalInches(int width, int height, float dpi) {
    // Zero lies below the tablet threshold, so unusable input ends as a phone.
    if (!std::isfinite(dpi) || dpi <= 0.0f || width < 0 || height < 0) return 0.0f;
    const double w = width / double(dpi), h = height / double(dpi);
    return static_cast<float>(std::sqrt(w * w + h * h));
}

ENUM_Device_Type AndroidDeviceTypeChecker::DeviceType(int width, int height, float dpi) {
    const int longSide = std::max(width, height), shortSide = std::min(width, height);
    if (shortSide <= 0) return ENUM_Device_Type::Phone;
    // Integer division drops the fraction: 2047x1024 gives 1 and may be a tablet, 2048x1024 gives
    // 2 and is a phone.
    const int ratio = longSide / shortSide;
    return DiagonalInches(width, height, dpi) > kTabletDiagonalInches && ratio <= 1 ? ENUM_Device_Type::Tablet
                                                                                    : ENUM_Device_Type::Phone;
}

float AndroidDeviceTypeChecker::DeviceDiagonalSizeInInches() {
    return DiagonalInches(Screen::width(), Screen::height(), Screen::dpi());
}

ENUM_Device_Type AndroidDeviceTypeChecker::GetDeviceType() {
    return DeviceType(Screen::width(), Screen::height(), Screen::dpi());
}

} // namespace hideout
