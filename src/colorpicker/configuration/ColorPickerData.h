#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace hideout {

class StateReader;
class StateWriter;

// The picker's persisted settings, colour and window position.
struct ColorPickerData {
    static constexpr std::string_view kTypeName = "hideout::ColorPickerData";

    bool draggable = true;
    bool useColorPreview = true;
    bool closeKeyEnabled = true;
    bool openKeyEnabled = true;
    bool adjustSVSelectorBasedOnBrightness = true;
    KeyCode closeKey = KeyCode::C;
    KeyCode openKey = KeyCode::C;
    std::int32_t currentColor = 0;
    float xPos = 0.0f;
    float yPos = 0.0f;
    std::string reference;

    ColorPickerData() = default;
    ColorPickerData(bool draggable, bool useColorPreview, bool closeKeyEnabled, bool openKeyEnabled,
                    bool adjustSVSelectorBasedOnBrightness, KeyCode closeKey, KeyCode openKey, const Color& color,
                    const Vector2& position, std::string reference);

    Color CurrentColor() const;
    Vector2 Position() const { return {xPos, yPos}; }
    std::string NonVolatileReference() const { return reference; }

    void Write(StateWriter& w) const;
    // False when a field is missing, of the wrong type or out of range.
    bool Read(const StateReader& r);
};

// The record in a state file's bytes, or nullopt.
std::optional<ColorPickerData> ParseColorPickerData(std::string_view bytes);

} // namespace hideout
