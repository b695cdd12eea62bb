/*
 * Writes the lower panel's mode as two fields, a number and a reference string, and reads them
 * back with checks.
 */
#include "colorpicker/inputs/ColorModeData.h"

#include "colorpicker/configuration/SerializationManager.h"
#include "colorpicker/configuration/StateEncoding.h"

namespace hideout {

void ColorModeData::Write(StateWriter& w) const {
    w.Int("colorMode", static_cast<std::int32_t>(colorMode));
    w.String("reference", reference);
}

bool ColorModeData::Read(const StateReader& r) {
    auto mode = r.Int("colorMode");
    auto ref = r.String("reference");
    if (!mode || !ref || ref->size() > 64) return false;
    auto known = ColorModeFromInt(*mode);
    if (!known) return false;
    // Both members are assigned after the last check, so a refused record leaves the object as it
    // was.
    colorMode = *known;
    reference = std::move(*ref);
    return true;
}

std::optional<ColorModeData> ParseColorModeData(std::string_view bytes) {
    return SerializationManager::Decode<ColorModeData>(bytes);
}

} // namespace hideout
