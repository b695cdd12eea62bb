/*
 * Turns TrueType outlines into signed distance fields, packs them into a shared atlas, and gives
 * metrics and boxes in em units. A glyph is first baked, which touches only the face, and then
 * placed, which changes the atlas and the glyph map. Baking may run ahead on a helper thread,
 * while placing stays on the thread that asks for glyphs. The pending future links the two: while
 * it is valid, the results are waiting to be collected.
 */
#include "platform/ui/Font.h"

#include <cstring>
#include <future>
#include <vector>

#include <stb/stb_truetype.h>

#include "platform/core/BackgroundWork.h"
#include "platform/core/FileUtil.h"
#include "platform/core/Log.h"

namespace hideout {

// Fills shelves left to right and opens a new one below the tallest block when a row runs out.
// Blocks stay one pixel apart: a 40 x 50 block at (1, 1) puts the next at x = 42, or the next
// shelf at y = 52.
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

// Expects `rows` tightly packed, w bytes each, and a position obtained from Reserve, as bounds are
// not checked here.
void FontAtlas::Write(int x, int y, int w, int h, const uint8_t* rows) {
    for (int j = 0; j < h; ++j)
        std::memcpy(&pixels_[static_cast<size_t>(y + j) * kSize + static_cast<size_t>(x)],
                    rows + static_cast<size_t>(j) * static_cast<size_t>(w), static_cast<size_t>(w));
    ++version_;
}

// A glyph's metrics and distance field, worked out without the atlas.
struct Font::Baked {
    char32_t codepoint = 0;
    int advance = 0; // font units
    int width = 0, height = 0, xoff = 0, yoff = 0;
    std::vector<unsigned char> field; // empty for blanks
};

struct Font::Impl {
    // `info` keeps pointers into these bytes, so they must stay unchanged for as long as the face
    // is used.
    std::string data;
    stbtt_fontinfo info{};
    float fieldScale = 1.0f; // font units to atlas pixels
    float emScale = 1.0f;    // font units to em
    std::future<std::vector<Baked>> baking;
    std::u32string bakingSet;

    // Const and limited to reading the face, so the helper and a direct GetGlyph can bake at the
    // same time.
    Baked Bake(char32_t codepoint) const {
        Baked b;
        b.codepoint = codepoint;
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &b.advance, &bearing);
        // The outline edge is stored as 128 and each pixel of distance changes it by 128 / 6, so 3
        // pixels outside gives 64 and 6 pixels outside gives 0.
        unsigned char* field = stbtt_GetGlyphSDF(&info, fieldScale, index, kFieldPadding, 128, 128.0f / kFieldPadding, &b.width,
                                                 &b.height, &b.xoff, &b.yoff);
        if (field) {
            b.field.assign(field, field + static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
            stbtt_FreeSDF(field, nullptr);
        }
        return b;
    }
};

Font::~Font() {
    // The helper reads the face: it finishes before the face goes.
    if (impl_ && impl_->baking.valid()) impl_->baking.wait();
}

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
    // stb_truetype is given no length, so data shorter than 12 bytes is refused before it reads
    // any.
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

// A codepoint in the pending set waits for the whole batch; any other is baked on the spot. The
// reference stays good as the map grows, since entries are never erased and rehashing does not
// move them.
const Glyph& Font::GetGlyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    if (impl_->baking.valid() && impl_->bakingSet.find(codepoint) != std::u32string::npos) {
        TakeBaked();
        it = glyphs_.find(codepoint);
        if (it != glyphs_.end()) return it->second;
    }
    return Place(codepoint, impl_->Bake(codepoint));
}

void Font::Prebake(std::u32string codepoints) {
    // The future stays valid after the helper finishes, until TakeBaked collects it, so requests
    // before then are dropped.
    if (impl_->baking.valid()) return;
    std::u32string wanted;
    for (char32_t c : codepoints)
        if (!glyphs_.count(c) && wanted.find(c) == std::u32string::npos) wanted.push_back(c);
    if (wanted.empty()) return;
    impl_->bakingSet = wanted;
    const Impl* im = impl_.get();
    impl_->baking = std::async(BackgroundWork::Launch(), [im, wanted] {
        std::vector<Baked> out;
        out.reserve(wanted.size());
        for (char32_t c : wanted) out.push_back(im->Bake(c));
        return out;
    });
}

void Font::TakeBaked() {
    // get() blocks until the batch is done and leaves the future invalid, which lets Prebake start
    // another.
    const std::vector<Baked> baked = impl_->baking.get();
    impl_->bakingSet.clear();
    for (const Baked& b : baked)
        if (!glyphs_.count(b.codepoint)) Place(b.codepoint, b);
}

const Glyph& Font::Place(char32_t codepoint, const Baked& b) {
    Glyph g;
    const Impl& im = *impl_;
    g.advance = static_cast<float>(b.advance) * im.emScale;
    if (!b.field.empty()) {
        int x = 0, y = 0;
        const int w = b.width, h = b.height;
        if (atlas_->Reserve(w, h, x, y)) {
            atlas_->Write(x, y, w, h, b.field.data());
            const float inv = 1.0f / kFieldEm;
            // The font's y offset runs down from the baseline to the top edge, so it is flipped:
            // yoff -40 with height 52 puts the bottom at -12 pixels, or -0.25 em.
            g.box = Rect(static_cast<float>(b.xoff) * inv, static_cast<float>(-b.yoff - h) * inv, static_cast<float>(w) * inv,
                         static_cast<float>(h) * inv);
            const float s = 1.0f / FontAtlas::kSize;
            g.uv =
                Rect(static_cast<float>(x) * s, static_cast<float>(y) * s, static_cast<float>(w) * s, static_cast<float>(h) * s);
            g.visible = true;
        } else if (!atlasFullLogged_) {
            atlasFullLogged_ = true;
            Log::Warning("Font atlas is full; further glyphs are not drawn");
        }
    }
    // Blanks and glyphs that found no room are stored too, invisible but with their advance, so
    // spacing holds and they are not baked again.
    return glyphs_.emplace(codepoint, g).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
           impl_->emScale;
}

} // namespace hideout
