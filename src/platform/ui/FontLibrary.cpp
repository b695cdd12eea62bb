/*
 * Keeps at most one loaded face per style, loaded when Get is first asked for it. Prebake goes
 * through Get as well, and both faces share the atlas owned by the library.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/core/Log.h"

namespace hideout {

FontLibrary::FontLibrary(std::filesystem::path folder) : folder_(std::move(folder)) {}

FontLibrary& FontLibrary::Default() {
    static FontLibrary library(kDefaultFolder);
    return library;
}

Font* FontLibrary::Get(FontStyle style) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!tried_[i]) {
        // Set before the load, so a face that fails is tried and logged once and then reads as
        // null.
        tried_[i] = true;
        const char* file = i == 1 ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
        std::string error;
        fonts_[i] = Font::Load((folder_ / file).string(), atlas_, &error);
        if (!fonts_[i]) Log::Error("Interface font missing, text will not be drawn: " + error);
    }
    return fonts_[i].get();
}

void FontLibrary::Prebake(FontStyle style, std::u32string codepoints) {
    if (Font* font = Get(style)) font->Prebake(std::move(codepoints));
}

std::u32string FontLibrary::PrintableAscii() {
    std::u32string all;
    for (char32_t c = U' '; c <= U'~'; ++c) all.push_back(c);
    return all;
}

} // namespace hideout
