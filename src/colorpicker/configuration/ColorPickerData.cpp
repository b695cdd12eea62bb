/*
 * Moves the picker's settings between memory and the named fields of a state record. Write emits
 * the fields and Read asks for the same names and types, so a change to one needs the same change
 * in the other. The colour is held packed in a single int: the constructor packs it and
 * CurrentColor unpacks it on demand.
 */
#include "colorpicker/configuration/ColorPickerData.h"

#include <cmath>

#include "colorpicker/colormath/ColorUtility.h"
#include "colorpicker/configuration/SerializationManager.h"
#include "colorpicker/configuration/StateEncoding.h"

namespace hideout {

namespace {
// Window positions are canvas units; anything beyond this is not a position we wrote.
constexpr float kMaxPosition = 1.0e6f;
} // namespace

ColorPickerData::ColorPickerData(bool draggable_, bool useColorPreview_, bool closeKeyEnabled_, bool openKeyEnabled_,
                                 bool adjust_, KeyCode closeKey_, KeyCode openKey_, const Color& color, const Vector2& position,
                                 std::string reference_)
    : draggable(draggable_),
      useColorPreview(useColorPreview_),
      closeKeyEnabled(closeKeyEnabled_),
      openKeyEnabled(openKeyEnabled_),
      adjustSVSelectorBasedOnBrightness(adjust_),
      closeKey(closeKey_),
      openKey(openKey_),
      currentColor(ColorUtility::CompressColor(color)),
      xPos(position.x),
      yPos(position.y),
      reference(std::move(reference_)) {}

Color ColorPickerData::CurrentColor() const { return ColorUtility::DecompressColor(currentColor); }

void ColorPickerData::Write(StateWriter& w) const {
    w.Bool("draggable", draggable);
    w.Bool("useColorPreview", useColorPreview);
    w.Bool("closeKeyEnabled", closeKeyEnabled);
    w.Bool("openKeyEnabled", openKeyEnabled);
    w.Bool("adjustSVSelectorBasedOnBrightness", adjustSVSelectorBasedOnBrightness);
    // Keys are stored as their enum numbers, so renumbering KeyCode would change what existing
    // files mean.
    w.Int("closeKey", static_cast<std::int32_t>(closeKey));
    w.Int("openKey", static_cast<std::int32_t>(openKey));
    w.Int("currentColor", currentColor);
    w.Float("xPos", xPos);
    w.Float("yPos", yPos);
    w.String("reference", reference);
}

// Works in two stages: everything is fetched and checked first, then assigned. A refusal therefore
// leaves the object exactly as it was.
bool ColorPickerData::Read(const StateReader& r) {
    auto drag = r.Bool("draggable"), preview = r.Bool("useColorPreview"), closeOn = r.Bool("closeKeyEnabled"),
         openOn = r.Bool("openKeyEnabled"), adjust = r.Bool("adjustSVSelectorBasedOnBrightness");
    auto close = r.Int("closeKey"), open = r.Int("openKey"), color = r.Int("currentColor");
    auto x = r.Float("xPos"), y = r.Float("yPos");
    auto ref = r.String("reference");
    if (!drag || !preview || !closeOn || !openOn || !adjust || !close || !open || !color || !x || !y || !ref) return false;
    // Zero is refused along with negatives and numbers from kKeyCodeCount up, so the casts below
    // only see values inside that range.
    auto validKey = [](std::int32_t k) { return k > 0 && k < kKeyCodeCount; };
    if (!validKey(*close) || !validKey(*open)) return false;
    // The limit itself passes, with either sign. NaN would slip through this comparison, but
    // StateReader::Parse has already refused non-finite floats.
    if (std::fabs(*x) > kMaxPosition || std::fabs(*y) > kMaxPosition) return false;
    // Only the length is bounded here; the 32-digit form is checked when SerializationManager
    // builds a path.
    if (ref->size() > 64) return false;
    draggable = *drag;
    useColorPreview = *preview;
    closeKeyEnabled = *closeOn;
    openKeyEnabled = *openOn;
    adjustSVSelectorBasedOnBrightness = *adjust;
    closeKey = static_cast<KeyCode>(*close);
    openKey = static_cast<KeyCode>(*open);
    currentColor = *color;
    xPos = *x;
    yPos = *y;
    reference = std::move(*ref);
    return true;
}

std::optional<ColorPickerData> ParseColorPickerData(std::string_view bytes) {
    return SerializationManager::Decode<ColorPickerData>(bytes);
}

} // namespace hideout
