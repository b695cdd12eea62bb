// The colour picker's state file as the picker reads it: decoded, then read into its record, which
// is written again and must decode the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "colorpicker/configuration/ColorPickerData.h"
#include "colorpicker/configuration/StateEncoding.h"
#include "platform/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace hideout;
    Log::SetEnabled(false);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    StateReader reader;
    if (!reader.Parse(bytes, ColorPickerData::kTypeName)) return 0;
    ColorPickerData record;
    if (!record.Read(reader)) return 0;
    record.CurrentColor();
    StateWriter writer(ColorPickerData::kTypeName);
    record.Write(writer);
    StateReader again;
    ColorPickerData back;
    if (!again.Parse(writer.Finish(), ColorPickerData::kTypeName) || !back.Read(again)) std::abort();
    if (back.currentColor != record.currentColor || back.reference != record.reference) std::abort();
    return 0;
}
