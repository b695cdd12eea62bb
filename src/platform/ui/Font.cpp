#include "platform/ui/Font.h"

#include <cstring>

#include <stb/stb_truetype.h>

#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

namespace hideout {

bool FontAtlas::Reserve(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0 || w > kSize - 2 || h > kSize - 2) return false;
    if (shelfX_ + w + 1 > kSize) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    if (h > shelfHeight_) shelfHeight_ = h;
    return true;
}

void FontAtlas::Write(int x, int y, int w, int h, const uint8_t* rows) {
    for (int j = 0; j < h; ++j)
        std::memcpy(&pixels_[static_cast<size_t>(y + j) * kSize + static_cast<size_t>(x)],
                    rows + static_cast<size_t>(j) * static_cast<size_t>(w), static_cast<size_t>(w));
    ++version_;
}

struct Font::Impl {
    std::string data;
    stbtt_fontinfo info{};
    float fieldScale = 1.0f; // font units to atlas pixels
    float emScale = 1.0f;    // font units to em
};

Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, FontAtlas& atlas, std::string* error) {
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    Impl& im = *font->impl_;
    auto bytes = FileUtil::ReadFile(path);
    if (!bytes) {
        if (error) *error = "cannot read font file " + path;
        return nullptr;
    }
    im.data = std::move(*bytes);
    const auto* raw = reinterpret_cast<const unsigned char*>(im.data.data());
    const int offset = im.data.size() >= 12 ? stbtt_GetFontOffsetForIndex(raw, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&im.info, raw, offset)) {
        if (error) *error = "not a TrueType font: " + path;
        return nullptr;
    }
    im.fieldScale = stbtt_ScaleForMappingEmToPixels(&im.info, kFieldEm);
    im.emScale = im.fieldScale / kFieldEm;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&im.info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * im.emScale;
    font->descent_ = static_cast<float>(descent) * im.emScale;
    font->lineGap_ = static_cast<float>(gap) * im.emScale;
    font->atlas_ = &atlas;
    return font;
}

const Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    Impl& im = *impl_;
    const int index = stbtt_FindGlyphIndex(&im.info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&im.info, index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * im.emScale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* field =
        stbtt_GetGlyphSDF(&im.info, im.fieldScale, index, kFieldPadding, 128, 128.0f / kFieldPadding, &w, &h, &xoff, &yoff);
    if (field) {
        int x = 0, y = 0;
        if (atlas_->Reserve(w, h, x, y)) {
            atlas_->Write(x, y, w, h, field);
            const float inv = 1.0f / kFieldEm;
            g.box = Rect(static_cast<float>(xoff) * inv, static_cast<float>(-yoff - h) * inv, static_cast<float>(w) * inv,
                         static_cast<float>(h) * inv);
            const float s = 1.0f / FontAtlas::kSize;
            g.uv =
                Rect(static_cast<float>(x) * s, static_cast<float>(y) * s, static_cast<float>(w) * s, static_cast<float>(h) * s);
            g.visible = true;
        } else if (!atlasFullLogged_) {
            atlasFullLogged_ = true;
            Log::Warning("Font atlas is full; further glyphs are not drawn");
        }
        stbtt_FreeSDF(field, nullptr);
    }
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           impl_->emScale;
}

} // namespace hideout
