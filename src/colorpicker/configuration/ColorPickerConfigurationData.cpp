/*
 * Implements equality, hashing and copying for the picker's configuration records. The four drawer
 * and selector records compare and hash their fields directly, while OtherData sends both jobs
 * through one visitor, ForFieldsInUse, so the two cover the same list of fields.
 * ColorPickerConfigurationData combines the results of its parts. Colours are compared with a
 * small tolerance, numbers and strings exactly.
 */
#include "colorpicker/configuration/ColorPickerConfigurationData.h"

#include <functional>

namespace hideout {

namespace {
template <class T>
std::size_t H(const T& v) {
    return std::hash<T>{}(v);
}
// Overload resolution prefers this non-template version for a Color, so the hash sums below can
// write H(field) whatever the field's type.
std::size_t H(const Color& c) { return PickerConfig::ColorHash(c); }
} // namespace

bool PickerConfig::ColorsEqual(const Color& a, const Color& b) {
    // Widened to double before subtracting, so small differences are not lost to float rounding.
    const double dr = double(a.r) - b.r, dg = double(a.g) - b.g, db = double(a.b) - b.b, da = double(a.a) - b.a;
    // With one channel differing, the limit is a gap of about 0.00001. One byte step, 1/255,
    // squares to about 0.000015 and is well above it.
    return dr * dr + dg * dg + db * db + da * da < 1e-10;
}

std::size_t PickerConfig::ColorHash(const Color& c) { return H(c.r) ^ (H(c.g) << 2) ^ (H(c.b) >> 2) ^ (H(c.a) >> 1); }

HueDrawerData HueDrawerData::Default() { return HueDrawerData(); }

bool HueDrawerData::Equals(const HueDrawerData& o) const {
    // Besides saving work, this makes a record equal to itself even when a float field is NaN,
    // which == would deny.
    if (this == &o) return true;
    return textureSize == o.textureSize && drawerSize == o.drawerSize && innerCircleSize == o.innerCircleSize &&
           rotation == o.rotation && alpha == o.alpha && PickerConfig::ColorsEqual(outsideColor, o.outsideColor) &&
           PickerConfig::ColorsEqual(insideColor, o.insideColor);
}

std::size_t HueDrawerData::GetHashCode() const {
    // The size_t hashes make the arithmetic unsigned, so overflow wraps. Distinct multipliers make
    // a value's contribution depend on which field holds it.
    return 2 * H(textureSize) + 3 * H(drawerSize) + 5 * H(innerCircleSize) + 7 * H(rotation) + 11 * H(alpha) +
           13 * H(outsideColor) + 17 * H(insideColor);
}

HueSelectorData HueSelectorData::Default() { return HueSelectorData(); }

bool HueSelectorData::Equals(const HueSelectorData& o) const {
    if (this == &o) return true;
    return textureSize == o.textureSize && selectorSize == o.selectorSize && innerCircleSize == o.innerCircleSize &&
           PickerConfig::ColorsEqual(color, o.color);
}

std::size_t HueSelectorData::GetHashCode() const {
    // The multipliers carry on from HueDrawerData's, so a hue selector and an SV selector holding
    // the same values are weighted differently.
    return 19 * H(textureSize) + 23 * H(selectorSize) + 29 * H(innerCircleSize) + 31 * H(color);
}

SVDrawerData SVDrawerData::Default() { return SVDrawerData(); }

bool SVDrawerData::Equals(const SVDrawerData& o) const {
    if (this == &o) return true;
    return textureSize == o.textureSize && drawerSize == o.drawerSize && alpha == o.alpha;
}

std::size_t SVDrawerData::GetHashCode() const { return 37 * H(textureSize) + 41 * H(drawerSize) + 43 * H(alpha); }

SVSelectorData SVSelectorData::Default() { return SVSelectorData(); }

bool SVSelectorData::Equals(const SVSelectorData& o) const {
    if (this == &o) return true;
    return textureSize == o.textureSize && selectorSize == o.selectorSize && innerCircleSize == o.innerCircleSize &&
           PickerConfig::ColorsEqual(color, o.color);
}

std::size_t SVSelectorData::GetHashCode() const {
    return 47 * H(textureSize) + 53 * H(selectorSize) + 59 * H(innerCircleSize) + 61 * H(color);
}

OtherData OtherData::Default() { return OtherData(); }

namespace {
// Walks the fields of OtherData that are in use, in order, under the conditions of the left side.
// `visit(prime, equal, hash)` is called for each.
template <class Visit>
void ForFieldsInUse(const OtherData& a, const OtherData& b, Visit visit) {
    using PickerConfig::ColorsEqual;
    // The hash handed to visit is that of the left value; the right one matters just for the
    // equality flag.
    auto flag = [&](int prime, bool x, bool y) { visit(prime, x == y, H(x)); };
    auto color = [&](int prime, const Color& x, const Color& y) { visit(prime, ColorsEqual(x, y), H(x)); };

    // Lower panel.
    visit(67, a.IncludeLowerPanel() == b.IncludeLowerPanel(), H(a.includeLowerPanel));
    // With the panel switched off its contents are skipped, so two records that both have it off
    // can differ in swatches or label colours and still be equal.
    if (a.includeLowerPanel) {
        color(71, a.lowerPanelColor, b.lowerPanelColor);
        flag(73, a.includeSwatches, b.includeSwatches);
        flag(79, a.includeHexadecimalInput, b.includeHexadecimalInput);
        // A label colour counts while its input is switched on; the switch itself is visited
        // first, so a difference there is still seen.
        if (a.includeHexadecimalInput) color(83, a.hexadecimalLabelColor, b.hexadecimalLabelColor);
        flag(89, a.includeAlphaInput, b.includeAlphaInput);
        if (a.includeAlphaInput) color(97, a.alphaLabelColor, b.alphaLabelColor);
        flag(101, a.includeColorInput, b.includeColorInput);
        if (a.includeColorInput) {
            flag(103, a.includeRGB0_255, b.includeRGB0_255);
            flag(107, a.includeRGB0_1, b.includeRGB0_1);
            // Both RGB ranges share the three labels, so either one keeps these colours in use.
            if (a.includeRGB0_255 || a.includeRGB0_1) {
                color(109, a.rLabelColor, b.rLabelColor);
                color(113, a.gLabelColor, b.gLabelColor);
                color(127, a.bLabelColor, b.bLabelColor);
            }
            flag(131, a.includeHSV, b.includeHSV);
            if (a.includeHSV) {
                color(137, a.hLabelColor, b.hLabelColor);
                color(139, a.sLabelColor, b.sLabelColor);
                color(149, a.vLabelColor, b.vLabelColor);
            }
        }
        // Stands outside the colour input block because the alpha input alone is enough to bring
        // these two fields into use.
        if (a.includeColorInput || a.includeAlphaInput) {
            flag(151, a.includeInputFields, b.includeInputFields);
            visit(157, a.colorSliderTextureSize == b.colorSliderTextureSize, H(a.colorSliderTextureSize));
        }
    }
    // Upper panel.
    visit(163, a.IncludeUpperPanel() == b.IncludeUpperPanel(), H(a.includeUpperPanel));
    if (a.includeUpperPanel) {
        color(167, a.upperPanelColor, b.upperPanelColor);
        flag(173, a.includeColorPicker, b.includeColorPicker);
        // The background colour belongs to the colour picker switch, so it is left out when that
        // is off, even if memory swatches keep the panel.
        if (a.includeColorPicker) color(179, a.pixelatedDisplayBackgroundColor, b.pixelatedDisplayBackgroundColor);
        flag(181, a.includeMemorySwatches, b.includeMemorySwatches);
    }
    // Title panel.
    visit(191, a.IncludeTitlePanel() == b.IncludeTitlePanel(), H(a.includeTitlePanel));
    if (a.includeTitlePanel) {
        color(193, a.titlePanelColor, b.titlePanelColor);
        flag(197, a.includeTitle, b.includeTitle);
        // A changed title has no effect on equality or hash while includeTitle is off.
        if (a.includeTitle) visit(199, a.title == b.title, H(a.title));
        flag(211, a.includeCloseButton, b.includeCloseButton);
    }
}
} // namespace

bool OtherData::Equals(const OtherData& o) const {
    if (this == &o) return true;
    bool equal = true;
    // Once false, equal stays false; the walk still visits the remaining fields, as the visitor
    // has no way to stop it.
    ForFieldsInUse(*this, o, [&](int, bool same, std::size_t) { equal = equal && same; });
    return equal;
}

std::size_t OtherData::GetHashCode() const {
    std::size_t hash = 0;
    // Passing the record as both sides makes the equality flags irrelevant and leaves the hashes.
    // Skipped fields add nothing, so changing a switched-off label colour keeps the hash.
    ForFieldsInUse(*this, *this, [&](int prime, bool, std::size_t h) { hash += static_cast<std::size_t>(prime) * h; });
    return hash;
}

ColorPickerConfigurationData ColorPickerConfigurationData::Default() { return ColorPickerConfigurationData(); }

ColorPickerConfigurationData ColorPickerConfigurationData::Clone() const {
    // Aggregate initialisation goes by position: these must stay in the order in which the struct
    // declares its members.
    return {hueDrawerData.Clone(), hueSelectorData.Clone(), svDrawerData.Clone(), svSelectorData.Clone(), otherData.Clone()};
}

bool ColorPickerConfigurationData::Equals(const ColorPickerConfigurationData& o) const {
    if (this == &o) return true;
    // The cheaper drawer and selector records come first, so a difference there spares the field
    // walk in otherData.
    return hueDrawerData.Equals(o.hueDrawerData) && hueSelectorData.Equals(o.hueSelectorData) &&
           svDrawerData.Equals(o.svDrawerData) && svSelectorData.Equals(o.svSelectorData) && otherData.Equals(o.otherData);
}

std::size_t ColorPickerConfigurationData::GetHashCode() const {
    // Two configurations that differ just in otherData get the same hash, so a hashed lookup
    // relies on Equals to tell them apart.
    return 193 * hueDrawerData.GetHashCode() + 197 * hueSelectorData.GetHashCode() + 199 * svDrawerData.GetHashCode() +
           211 * svSelectorData.GetHashCode();
}

} // namespace hideout
