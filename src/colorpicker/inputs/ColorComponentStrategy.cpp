/*
 * Reads and changes one component of an HSV colour in the units of the chosen mode, with one
 * strategy for each slot. RGB modes go through the shared channel helpers, which convert to RGB
 * and back, while HSV mode scales the stored fraction directly. GetColorIfComponentValueIs applies
 * a change to a copy and returns the resulting colour, so a caller can see a value's effect
 * without altering the current one.
 */
#include "colorpicker/inputs/ColorComponentStrategy.h"

#include <cmath>

namespace hideout {

namespace {
bool IsRgb(ColorMode m) { return m == ColorMode::RGB0_255 || m == ColorMode::RGB0_1; }
float Channel(const Color& c, int i) { return i == 0 ? c.r : (i == 1 ? c.g : c.b); }
// Percent (or degrees over 360) to a fraction, nullopt outside [0, 1] or non-finite.
bool InUnit(float v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }
} // namespace

// These limits suit every component except hue, for which the red/hue strategy substitutes 360.
float ColorComponentStrategy::GetComponentUpperBoundary(ColorMode mode) const {
    switch (mode) {
        case ColorMode::RGB0_255:
            return 255.0f;
        case ColorMode::RGB0_1:
            return 1.0f;
        case ColorMode::HSV:
            return 100.0f;
    }
    return 0.0f;
}

Color ColorComponentStrategy::GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const {
    Color c = ChangeComponentInTheColor(value, current, mode).ToRGB();
    // Forces an opaque result whatever the current alpha is; the alpha strategy has its own
    // version without this step.
    c.a = 1.0f;
    return c;
}

float ColorComponentStrategy::RgbChannel(int channel, const HSVColor& color, ColorMode mode) {
    const float c = Channel(color.ToRGB(), channel);
    // The scaled value is not rounded: a channel of 0.5 reads as 127.5.
    return mode == ColorMode::RGB0_255 ? c * 255.0f : c;
}

// Goes to RGB, replaces one channel and comes back, so hue, saturation and value may all shift. In
// RGB0_255 mode a value of 51 becomes 0.2.
HSVColor ColorComponentStrategy::ChangeRgbChannel(int channel, float value, const HSVColor& current, ColorMode mode) {
    if (!std::isfinite(value)) return current;
    Color rgb = current.ToRGB();
    const float v = mode == ColorMode::RGB0_255 ? value / 255.0f : value;
    (channel == 0 ? rgb.r : (channel == 1 ? rgb.g : rgb.b)) = v;
    HSVColor out = HSVColor::FromRGB(rgb);
    // Alpha is taken from the current colour, so editing a channel cannot change it.
    out.a = current.a;
    return out;
}

// Creates a new strategy, owned by the caller, on each call. A number outside the enum falls
// through to the alpha strategy, so the result is never null.
std::unique_ptr<ColorComponentStrategy> ColorComponentStrategy::For(ColorComponent component) {
    switch (component) {
        case ColorComponent::RH:
            return std::make_unique<RHColorComponentStrategy>();
        case ColorComponent::GS:
            return std::make_unique<GSColorComponentStrategy>();
        case ColorComponent::BV:
            return std::make_unique<BVColorComponentStrategy>();
        case ColorComponent::A:
            return std::make_unique<AlphaColorComponentStrategy>();
    }
    return std::make_unique<AlphaColorComponentStrategy>();
}

// Red or hue.
float RHColorComponentStrategy::GetColorComponent(const HSVColor& color, ColorMode mode) const {
    if (IsRgb(mode)) return RgbChannel(0, color, mode);
    return mode == ColorMode::HSV ? color.h * 360.0f : 0.0f;
}

HSVColor RHColorComponentStrategy::ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const {
    if (IsRgb(mode)) return ChangeRgbChannel(0, value, current, mode);
    HSVColor out = current;
    // 180 degrees is stored as 0.5. A value such as 400 fails the range check and leaves the
    // current hue in place.
    if (mode == ColorMode::HSV && InUnit(value / 360.0f)) out.h = value / 360.0f;
    return out;
}

Color RHColorComponentStrategy::GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const {
    if (mode != ColorMode::HSV) return ColorComponentStrategy::GetColorIfComponentValueIs(value, current, mode);
    const float h = value / 360.0f;
    // Shows the pure hue at full saturation and value, since the current colour may be grey or
    // black and would hide it. An out-of-range hue falls back to 0, which is red.
    return HSVColor(InUnit(h) ? h : 0.0f, 1.0f, 1.0f, 1.0f).ToRGB();
}

float RHColorComponentStrategy::GetComponentUpperBoundary(ColorMode mode) const {
    return mode == ColorMode::HSV ? 360.0f : ColorComponentStrategy::GetComponentUpperBoundary(mode);
}

// Green or saturation.
float GSColorComponentStrategy::GetColorComponent(const HSVColor& color, ColorMode mode) const {
    if (IsRgb(mode)) return RgbChannel(1, color, mode);
    return mode == ColorMode::HSV ? color.s * 100.0f : 0.0f;
}

HSVColor GSColorComponentStrategy::ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const {
    if (IsRgb(mode)) return ChangeRgbChannel(1, value, current, mode);
    HSVColor out = current;
    // 25 percent is stored as 0.25; values outside 0 to 100 leave the saturation unchanged.
    if (mode == ColorMode::HSV && InUnit(value / 100.0f)) out.s = value / 100.0f;
    return out;
}

Color GSColorComponentStrategy::GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const {
    if (mode != ColorMode::HSV || current.v >= 0.2f)
        return ColorComponentStrategy::GetColorIfComponentValueIs(value, current, mode);
    // A saturation gradient over black would be all black.
    HSVColor lit = current;
    // Only the copy is brightened: a current value of 0.1 is shown as 0.2, while the caller's
    // colour keeps 0.1.
    lit.v = 0.2f;
    return ColorComponentStrategy::GetColorIfComponentValueIs(value, lit, mode);
}

// Blue or value.
float BVColorComponentStrategy::GetColorComponent(const HSVColor& color, ColorMode mode) const {
    if (IsRgb(mode)) return RgbChannel(2, color, mode);
    return mode == ColorMode::HSV ? color.v * 100.0f : 0.0f;
}

HSVColor BVColorComponentStrategy::ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const {
    if (IsRgb(mode)) return ChangeRgbChannel(2, value, current, mode);
    HSVColor out = current;
    // Same scale and same refusal as saturation, so 100 gives 1.0 and 101 changes nothing.
    if (mode == ColorMode::HSV && InUnit(value / 100.0f)) out.v = value / 100.0f;
    return out;
}

// Alpha.
float AlphaColorComponentStrategy::GetColorComponent(const HSVColor& color, ColorMode mode) const {
    switch (mode) {
        case ColorMode::RGB0_255:
            return color.a * 255.0f;
        case ColorMode::RGB0_1:
            return color.a;
        case ColorMode::HSV:
            return color.a * 100.0f;
    }
    return 0.0f;
}

HSVColor AlphaColorComponentStrategy::ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const {
    HSVColor out = current;
    // Starts outside the unit range, so a mode that matches no case fails the check below and
    // alpha stays as it was.
    float a = -1.0f;
    switch (mode) {
        case ColorMode::RGB0_255:
            a = value / 255.0f;
            break;
        case ColorMode::RGB0_1:
            a = value;
            break;
        case ColorMode::HSV:
            // Each mode has its own scale for the same alpha: 0.5 is reached by 127.5, 0.5 or 50.
            a = value / 100.0f;
            break;
    }
    if (InUnit(a)) out.a = a;
    return out;
}

Color AlphaColorComponentStrategy::GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const {
    // Does not set alpha to 1 as the base version does, because alpha is the very component being
    // varied here.
    return ChangeComponentInTheColor(value, current, mode).ToRGB();
}

} // namespace hideout
