/*
 * Defines the plain records that describe a colour picker, with their defaults written as member
 * initialisers. ColorPickerConfigurationData holds one record for each part, and its Clone, Equals
 * and GetHashCode delegate to theirs. OtherData differs from the rest: its switches decide which
 * of its own fields count. The records own their data by value, so a copy shares nothing with its
 * source.
 */
#pragma once
#include <cstddef>
#include <string>

#include "platform/math/Color.h"

namespace hideout {

// What a picker is built with: which panels and inputs it has, their colours, texture sizes and
// proportions. Each record's Default() is a fresh copy; Clone() copies every field.
namespace PickerConfig {
// Declared before the records because their member initialisers read it; inline gives the program
// one shared object instead of one per source file.
inline const Color kDarkGrey(60.0f / 255.0f, 60.0f / 255.0f, 60.0f / 255.0f, 1.0f);
inline const Color kLightGrey(167.0f / 255.0f, 167.0f / 255.0f, 167.0f / 255.0f, 1.0f);
// Equal when the squared channel differences sum to less than 1e-10.
bool ColorsEqual(const Color& a, const Color& b);
// h(r) ^ (h(g) << 2) ^ (h(b) >> 2) ^ (h(a) >> 1).
std::size_t ColorHash(const Color& c);
} // namespace PickerConfig

// A new field is copied by Clone without further work, but has to be added by hand to both Equals
// and GetHashCode. The same holds for the three records that follow.
struct HueDrawerData {
    int textureSize = 512;
    float drawerSize = 0.95f;
    float innerCircleSize = 0.82f;
    float rotation = 0.0f;
    float alpha = 1.0f;
    Color outsideColor = PickerConfig::kDarkGrey;
    Color insideColor = PickerConfig::kDarkGrey;

    static HueDrawerData Default();
    HueDrawerData Clone() const { return *this; }
    bool Equals(const HueDrawerData& o) const;
    std::size_t GetHashCode() const;
};

struct HueSelectorData {
    int textureSize = 256;
    float selectorSize = 1.0f;
    float innerCircleSize = 0.82f;
    Color color = Color::white();

    static HueSelectorData Default();
    HueSelectorData Clone() const { return *this; }
    bool Equals(const HueSelectorData& o) const;
    std::size_t GetHashCode() const;
};

struct SVDrawerData {
    int textureSize = 256;
    float drawerSize = 0.95f;
    float alpha = 1.0f;

    static SVDrawerData Default();
    SVDrawerData Clone() const { return *this; }
    bool Equals(const SVDrawerData& o) const;
    std::size_t GetHashCode() const;
};

// Has the same fields as HueSelectorData, but its default selectorSize is 0.1 instead of 1.
struct SVSelectorData {
    int textureSize = 256;
    float selectorSize = 0.1f;
    float innerCircleSize = 0.82f;
    Color color = Color::white();

    static SVSelectorData Default();
    SVSelectorData Clone() const { return *this; }
    bool Equals(const SVSelectorData& o) const;
    std::size_t GetHashCode() const;
};

// Panels and inputs. Only the fields a panel's switches leave in use take part in equality and
// the hash code.
struct OtherData {
    // A request, not the final answer: IncludeLowerPanel() also wants something to put in the
    // panel.
    bool includeLowerPanel = true;
    Color lowerPanelColor = PickerConfig::kDarkGrey;
    bool includeSwatches = true;
    bool includeHexadecimalInput = true;
    Color hexadecimalLabelColor = PickerConfig::kLightGrey;
    bool includeAlphaInput = true;
    Color alphaLabelColor = PickerConfig::kLightGrey;
    bool includeColorInput = true;
    // This and the slider texture size serve both the colour and the alpha input, and count if
    // either is on.
    bool includeInputFields = true;
    int colorSliderTextureSize = 256;
    bool includeRGB0_255 = true;
    bool includeRGB0_1 = true;
    // The three RGB labels are shared by the 0-255 and 0-1 ranges.
    Color rLabelColor = PickerConfig::kLightGrey;
    Color gLabelColor = PickerConfig::kLightGrey;
    Color bLabelColor = PickerConfig::kLightGrey;
    bool includeHSV = true;
    Color hLabelColor = PickerConfig::kLightGrey;
    Color sLabelColor = PickerConfig::kLightGrey;
    Color vLabelColor = PickerConfig::kLightGrey;
    bool includeUpperPanel = true;
    Color upperPanelColor = PickerConfig::kDarkGrey;
    bool includeColorPicker = true;
    Color pixelatedDisplayBackgroundColor = PickerConfig::kDarkGrey;
    bool includeMemorySwatches = true;
    bool includeTitlePanel = true;
    Color titlePanelColor = Color::white();
    bool includeTitle = true;
    std::string title = "Color Picker";
    bool includeCloseButton = true;

    // An empty panel is reported as absent: with the panel switch on but swatches and the three
    // inputs off, this gives false. The upper and title versions follow the same rule.
    bool IncludeLowerPanel() const {
        return includeLowerPanel && (includeSwatches || includeHexadecimalInput || includeAlphaInput || includeColorInput);
    }
    bool IncludeUpperPanel() const { return includeUpperPanel && (includeColorPicker || includeMemorySwatches); }
    bool IncludeTitlePanel() const { return includeTitlePanel && (includeTitle || includeCloseButton); }

    static OtherData Default();
    OtherData Clone() const { return *this; }
    // A new field needs an entry in ForFieldsInUse, under the switch that governs it, to take part
    // in equality and the hash.
    bool Equals(const OtherData& o) const;
    std::size_t GetHashCode() const;
};

// Has to remain an aggregate, without constructors of its own, because Clone builds it from a
// braced list in member order.
struct ColorPickerConfigurationData {
    HueDrawerData hueDrawerData;
    HueSelectorData hueSelectorData;
    SVDrawerData svDrawerData;
    SVSelectorData svSelectorData;
    OtherData otherData;

    static ColorPickerConfigurationData Default();
    ColorPickerConfigurationData Clone() const;
    bool Equals(const ColorPickerConfigurationData& o) const;
    // Leaves otherData out.
    std::size_t GetHashCode() const;
};

} // namespace hideout
