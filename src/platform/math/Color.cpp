/*
 * Converts colours between RGB and HSV, and between gamma-encoded and linear channels. RGBToHSV
 * picks the dominant channel and leaves the arithmetic to ToHSV, while HSVToRGB rebuilds the
 * channels from one of six hue sectors.
 */
#include "platform/math/Color.h"

namespace hideout {

namespace {

// The offset is the dominant channel's hue in sixths of a turn, and the other two shift it by at
// most 1. For (1, 0.5, 0): 0 + 0.5 / 1, then / 6, gives about 0.083.
void ToHSV(float offset, float dominant, float one, float two, float& h, float& s, float& v) {
    v = dominant;
    if (v == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    const float smallest = one > two ? two : one;
    const float diff = v - smallest;
    if (diff != 0.0f) {
        s = diff / v;
        h = offset + (one - two) / diff;
    } else {
        s = 0.0f;
        h = offset + (one - two);
    }
    h /= 6.0f;
    if (h < 0.0f) h += 1.0f;
    if (h >= 1.0f) h -= 1.0f; // a tiny negative hue rounds up to exactly 1
}

// The linear branch also keeps negative channels away from pow, which would give NaN for a
// negative base.
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : static_cast<float>(std::pow((c + 0.055) / 1.055, 2.4)); }

float ToGamma(float c) {
    return c <= 0.0031308f ? c * 12.92f : static_cast<float>(1.055 * std::pow(double(c), 1.0 / 2.4) - 0.055);
}

} // namespace

void Color::RGBToHSV(const Color& c, float& h, float& s, float& v) {
    // Ties fall through to a later branch, so greys end at offset 0 and get hue 0.
    if (c.b > c.g && c.b > c.r) {
        ToHSV(4.0f, c.b, c.r, c.g, h, s, v);
    } else if (c.g > c.r) {
        ToHSV(2.0f, c.g, c.b, c.r, h, s, v);
    } else {
        ToHSV(0.0f, c.r, c.g, c.b, h, s, v);
    }
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color out(v, v, v, 1.0f);
    if (s != 0.0f && v != 0.0f) {
        // A NaN sector could not be cast to int.
        if (!std::isfinite(h)) h = 0.0f;
        const float h6 = Mathf::Repeat(h, 1.0f) * 6.0f;
        const int sector = static_cast<int>(std::floor(h6));
        const float t = h6 - static_cast<float>(sector);
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * t);
        // Within a sector u rises from p to v while q falls from v to p.
        const float u = v * (1.0f - s * (1.0f - t));
        switch (sector) {
            case 1:
                out = {q, v, p, 1.0f};
                break;
            case 2:
                out = {p, v, u, 1.0f};
                break;
            case 3:
                out = {p, q, v, 1.0f};
                break;
            case 4:
                out = {u, p, v, 1.0f};
                break;
            case 5:
                out = {v, p, q, 1.0f};
                break;
            default:
                out = {v, u, p, 1.0f};
                break; // 0, and 6 when the hue rounds up to a full turn
        }
    }
    if (!hdr) {
        out.r = Mathf::Clamp01(out.r);
        out.g = Mathf::Clamp01(out.g);
        out.b = Mathf::Clamp01(out.b);
    }
    return out;
}

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }

Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

} // namespace hideout
