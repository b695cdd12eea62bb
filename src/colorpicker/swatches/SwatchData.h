#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace hideout {

class StateReader;
class StateWriter;

enum class SwatchLayout : std::uint8_t { GridLayout = 0, ListLayout = 1 };

// The swatch panel's saved palette, layout and visibility.
struct SwatchData {
    static constexpr std::string_view kTypeName = "hideout::SwatchData";
    // More swatches than any panel keeps; a file claiming more is not ours.
    static constexpr size_t kMaxSwatches = 4096;

    SwatchLayout layout = SwatchLayout::GridLayout;
    bool swatchPanelOn = false;
    std::vector<std::int32_t> swatches; // packed with ColorUtility::CompressColor
    std::string reference;

    SwatchData() = default;
    SwatchData(SwatchLayout layout, bool swatchPanelOn, const std::vector<Color>& colors, std::string reference);

    SwatchLayout Layout() const { return layout; }
    bool SwatchPanelOn() const { return swatchPanelOn; }
    std::vector<Color> Swatches() const;
    std::string NonVolatileReference() const { return reference; }

    void Write(StateWriter& w) const;
    bool Read(const StateReader& r);
};

std::optional<SwatchData> ParseSwatchData(std::string_view bytes);

} // namespace hideout
