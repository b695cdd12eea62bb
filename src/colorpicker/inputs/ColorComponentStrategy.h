#pragma once
#include <memory>

#include "colorpicker/inputs/ColorMode.h"
#include "colorpicker/colormath/HSVColor.h"

namespace hideout {

// Reads and writes one component of a colour in the units of a colour mode: 0..255, 0..1, or for
// HSV the hue in degrees and the rest in percent. A mode outside the three gives 0, boundary 0
// and an unchanged colour.
class ColorComponentStrategy {
public:
    virtual ~ColorComponentStrategy() = default;
    virtual float GetColorComponent(const HSVColor& color, ColorMode mode) const = 0;
    // The colour with the component set to `value` (in the mode's units).
    virtual HSVColor ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const = 0;
    // What the change would give, as RGB with alpha 1 (for the slider gradients).
    virtual Color GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const;
    virtual float GetComponentUpperBoundary(ColorMode mode) const;

    static std::unique_ptr<ColorComponentStrategy> For(ColorComponent component);

protected:
    // An RGB mode with channel `channel` (0 r, 1 g, 2 b) replaced by value (scaled to 0..1).
    static HSVColor ChangeRgbChannel(int channel, float value, const HSVColor& current, ColorMode mode);
    static float RgbChannel(int channel, const HSVColor& color, ColorMode mode);
};

class RHColorComponentStrategy : public ColorComponentStrategy {
public:
    float GetColorComponent(const HSVColor& color, ColorMode mode) const override;
    HSVColor ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const override;
    Color GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const override;
    float GetComponentUpperBoundary(ColorMode mode) const override;
};

class GSColorComponentStrategy : public ColorComponentStrategy {
public:
    float GetColorComponent(const HSVColor& color, ColorMode mode) const override;
    HSVColor ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const override;
    Color GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const override;
};

class BVColorComponentStrategy : public ColorComponentStrategy {
public:
    float GetColorComponent(const HSVColor& color, ColorMode mode) const override;
    HSVColor ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const override;
};

class AlphaColorComponentStrategy : public ColorComponentStrategy {
public:
    float GetColorComponent(const HSVColor& color, ColorMode mode) const override;
    HSVColor ChangeComponentInTheColor(float value, const HSVColor& current, ColorMode mode) const override;
    Color GetColorIfComponentValueIs(float value, const HSVColor& current, ColorMode mode) const override;
};

} // namespace hideout
