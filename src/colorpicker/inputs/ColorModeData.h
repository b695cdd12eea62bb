#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "colorpicker/inputs/ColorMode.h"

namespace hideout {

class StateReader;
class StateWriter;

// The lower panel's saved colour mode.
struct ColorModeData {
    static constexpr std::string_view kTypeName = "hideout::ColorModeData";

    ColorMode colorMode = ColorMode::RGB0_255;
    std::string reference;

    ColorModeData() = default;
    ColorModeData(ColorMode mode, std::string reference) : colorMode(mode), reference(std::move(reference)) {}

    ColorMode GetColorMode() const { return colorMode; }
    std::string NonVolatileReference() const { return reference; }

    void Write(StateWriter& w) const;
    // False when a field is missing, of the wrong type or out of range.
    bool Read(const StateReader& r);
};

// The record in a state file's bytes, or nullopt.
std::optional<ColorModeData> ParseColorModeData(std::string_view bytes);

} // namespace hideout
