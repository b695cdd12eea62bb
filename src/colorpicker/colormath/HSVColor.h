#pragma once
#include <cstddef>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Color32.h"

namespace hideout {

// Hue (fraction of a turn, red at 0), saturation, value and alpha, each kept in [0, 1]: the
// constructor turns a component outside that range (or NaN) into 0, the setters ignore one.
class HSVColor {
public:
    float h = 0.0f, s = 0.0f, v = 0.0f, a = 0.0f;

    HSVColor() = default;
    HSVColor(float h, float s, float v, float a);

    float H() const { return h; }
    float S() const { return s; }
    float V() const { return v; }
    float Alpha() const { return a; }
    void SetH(float value) { AssignIfValid(h, value); }
    void SetS(float value) { AssignIfValid(s, value); }
    void SetV(float value) { AssignIfValid(v, value); }
    void SetAlpha(float value) { AssignIfValid(a, value); }

    static bool IsValid(float value) { return value >= 0.0f && value <= 1.0f; }
    // component = value when value lies in [0, 1].
    static void AssignIfValid(float& component, float value);

    // Hexcone RGB to HSV, then the constructor rule on all four components.
    static HSVColor FromRGB(const Color& rgb);
    static HSVColor FromRGB(const Color32& rgb);
    Color ToRGB() const;
    // ToRGB clamped to [0, 1] and rounded half to even into bytes.
    Color32 ToRGB32() const;
    HSVColor Inverse() const;

    bool operator==(const HSVColor& o) const { return h == o.h && s == o.s && v == o.v && a == o.a; }
    bool operator!=(const HSVColor& o) const { return !(*this == o); }
    std::size_t Hash() const;
    // "H : 0.00, S : 1.00, V : 1.00, A : 1.00".
    std::string ToString() const;
};

} // namespace hideout
