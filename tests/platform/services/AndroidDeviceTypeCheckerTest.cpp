/*
 * These tests check how a screen is sorted into tablet or phone from its pixel size and density.
 * The table passes width, height and dpi straight to the calculation, and the last test goes
 * through the calls without arguments, which read the shared Screen state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Screen.h"
#include "platform/services/AndroidDeviceTypeChecker.h"

namespace hideout {
namespace {

TEST(AndroidDeviceTypeChecker, TabletsArePlentyWideAndLargeAndUnknownScreensArePhones) {
    struct Case {
        int width, height;
        float dpi;
        ENUM_Device_Type type;
        float diagonal;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The diagonal is the pixel diagonal divided by the density: 2560 by 1600 gives about 3019
    // pixels, and at 320 dpi that is 9.434 inches. A density that is zero, negative or not a
    // number gives 0 inches and a phone.
    const Case cases[] = {
        {2560, 1600, 320, ENUM_Device_Type::Tablet, 9.434f}, // ratio 1, 9.4 inches
        {1600, 2560, 320, ENUM_Device_Type::Tablet, 9.434f}, // either way up
        {2400, 1080, 400, ENUM_Device_Type::Phone, 6.580f},  // ratio 2
        {2400, 1080, 100, ENUM_Device_Type::Phone, 26.32f},  // at any density
        {1280, 800, 320, ENUM_Device_Type::Phone, 4.717f},   // ratio 1 but small
        {1300, 1000, 200, ENUM_Device_Type::Tablet, 8.201f}, {2560, 1600, 0, ENUM_Device_Type::Phone, 0.0f}, // unknown density
        {2560, 1600, -320, ENUM_Device_Type::Phone, 0.0f},   {2560, 1600, nan, ENUM_Device_Type::Phone, 0.0f},
        {0, 1600, 320, ENUM_Device_Type::Phone, 5.0f}, // a zero side divides nothing
        {2560, 0, 320, ENUM_Device_Type::Phone, 8.0f},       {0, 0, 0, ENUM_Device_Type::Phone, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(AndroidDeviceTypeChecker::DeviceType(c.width, c.height, c.dpi), c.type);
        EXPECT_NEAR(AndroidDeviceTypeChecker::DiagonalInches(c.width, c.height, c.dpi), c.diagonal, 0.01f);
    }
}

TEST(AndroidDeviceTypeChecker, TheScreenIsAskedByDefault) {
    // Screen holds static state, so the size and density are saved here and put back at the end
    // for later tests.
    const int w = Screen::width(), h = Screen::height();
    const float dpi = Screen::dpi();
    Screen::SetSize(2560, 1600);
    Screen::SetDpi(320);
    EXPECT_EQ(AndroidDeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Tablet);
    EXPECT_NEAR(AndroidDeviceTypeChecker::DeviceDiagonalSizeInInches(), 9.434f, 0.01f);
    Screen::SetSize(2400, 1080);
    EXPECT_EQ(AndroidDeviceTypeChecker::GetDeviceType(), ENUM_Device_Type::Phone);
    Screen::SetSize(w, h);
    Screen::SetDpi(dpi);
}

} // namespace
} // namespace hideout
