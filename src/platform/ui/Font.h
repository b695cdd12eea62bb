#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Rect.h"

namespace hideout {

// One channel of glyph distance fields shared by every font. Row 0 is the top row.
class FontAtlas {
public:
    static constexpr int kSize = 1024;

    FontAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {}
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Rises with every change of the pixels.
    uint64_t version() const { return version_; }
    // Finds room for a w x h block (shelf packing); false when the atlas is full.
    bool Reserve(int w, int h, int& x, int& y);
    void Write(int x, int y, int w, int h, const uint8_t* rows);

private:
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
};

// A glyph in em units relative to the pen on the baseline (y up), with its atlas rect in 0..1
// (v down from the atlas top).
struct Glyph {
    float advance = 0.0f;
    Rect box; // empty for blanks
    Rect uv;
    bool visible = false;
};

// A TrueType face read with stb_truetype; glyphs become signed distance fields in the atlas the
// first time they are asked for. Prebake works fields out ahead on a helper thread (it only reads
// the face); the first glyph asked for that is among them takes them all into the atlas.
class Font {
public:
    // Em size of the distance fields and their spread, in atlas pixels.
    static constexpr float kFieldEm = 48.0f;
    static constexpr int kFieldPadding = 6;

    // Null (and `error` set) when the file cannot be read or is not a font.
    static std::unique_ptr<Font> Load(const std::string& path, FontAtlas& atlas, std::string* error);
    ~Font();

    // Metrics in em units; descent is negative.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    const Glyph& GetGlyph(char32_t codepoint);
    // Starts working out the fields of `codepoints` on a helper thread, unless one is at work.
    void Prebake(std::u32string codepoints);
    float Kerning(char32_t left, char32_t right) const;
    // The field spread in em units (a soft shadow spreads at most this far).
    static float fieldSpreadEm() { return kFieldPadding / kFieldEm; }

private:
    Font() = default;
    struct Baked;
    const Glyph& Place(char32_t codepoint, const Baked& baked);
    void TakeBaked();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    FontAtlas* atlas_ = nullptr;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0.0f;
    std::unordered_map<char32_t, Glyph> glyphs_;
    bool atlasFullLogged_ = false;
};

} // namespace hideout
