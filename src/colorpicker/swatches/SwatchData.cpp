/*
 * Packs a palette's colours into integers for saving and unpacks them again. Write and Read use
 * the same four keys, so a key changed in one must change in the other. Read checks the whole
 * record before it assigns a field, so a refused one leaves the object as it was.
 */
#include "colorpicker/swatches/SwatchData.h"

#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "colorpicker/configuration/StateEncoding.h"

namespace hideout {

SwatchData::SwatchData(SwatchLayout layout_, bool on, const std::vector<Color>& colors, std::string reference_)
    : layout(layout_), swatchPanelOn(on), reference(std::move(reference_)) {
    swatches.reserve(colors.size());
    for (const Color& c : colors) swatches.push_back(ColorUtility::CompressColor(c));
}

std::vector<Color> SwatchData::Swatches() const {
    std::vector<Color> out;
    out.reserve(swatches.size());
    for (std::int32_t packed : swatches) out.push_back(ColorUtility::DecompressColor(packed));
    return out;
}

void SwatchData::Write(StateWriter& w) const {
    w.Int("layout", static_cast<std::int32_t>(layout));
    w.Bool("swatchPanelOn", swatchPanelOn);
    w.IntArray("swatches", swatches);
    w.String("reference", reference);
}

bool SwatchData::Read(const StateReader& r) {
    auto l = r.Int("layout");
    auto on = r.Bool("swatchPanelOn");
    auto colors = r.IntArray("swatches");
    auto ref = r.String("reference");
    if (!l || !on || !colors || !ref || ref->size() > 64) return false;
    // Checked before the cast below, which would otherwise turn a stray number such as 2 into a
    // layout outside the enum.
    if (*l != 0 && *l != 1) return false;
    // Exactly 4096 swatches still pass; 4097 are refused.
    if (colors->size() > kMaxSwatches) return false;
    layout = static_cast<SwatchLayout>(*l);
    swatchPanelOn = *on;
    swatches = std::move(*colors);
    reference = std::move(*ref);
    return true;
}

std::optional<SwatchData> ParseSwatchData(std::string_view bytes) { return SerializationManager::Decode<SwatchData>(bytes); }

} // namespace hideout
