#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/Font.h"

namespace hideout {

enum class FontStyle { Regular, Bold };

// The interface faces (DejaVu Sans and DejaVu Sans Bold) from a folder, loaded on first use into
// one shared atlas. A missing face logs one error and reads as null; text in it is not drawn.
class FontLibrary {
public:
    static constexpr const char* kDefaultFolder = "/usr/share/fonts/truetype/dejavu";

    explicit FontLibrary(std::filesystem::path folder);
    // The library every Text draws with (a process-wide cache of read-only font data).
    static FontLibrary& Default();

    Font* Get(FontStyle style);
    // Loads the face and starts working out the fields of `codepoints` on a helper thread.
    void Prebake(FontStyle style, std::u32string codepoints);
    // The printable ASCII characters, what most interface text is made of.
    static std::u32string PrintableAscii();
    FontAtlas& atlas() { return atlas_; }
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    FontAtlas atlas_;
    std::unique_ptr<Font> fonts_[2];
    bool tried_[2] = {false, false};
};

} // namespace hideout
