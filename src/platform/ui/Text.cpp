/*
 * Turns a string into placed glyph boxes and appends them as quads to an interface mesh. Build
 * parses the markup, breaks lines and places the glyphs; LayoutFor reruns it only when its key
 * differs from the last one. The size and caret queries and Populate share that single cached
 * layout, while preferredWidth keeps a separate unwrapped measurement. Populate also saves its
 * finished vertices and indices, and replays them while the draw key, which contains the layout
 * key, stays equal.
 */
#include "platform/ui/Text.h"

#include <limits>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"

namespace hideout {

Text::Text() { raycastTarget = false; }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    // The cache keys hold this number in place of the string, so a text change that skipped it
    // would leave the old layout in use.
    ++version_;
}

FontLibrary& Text::library() const { return library_ ? *library_ : FontLibrary::Default(); }

void Text::Build(Layout& out, const Rect& rect, bool wrapLines) const {
    out = Layout{};
    FontLibrary& lib = library();
    Font* regular = lib.Get(FontStyle::Regular);
    Font* heavy = lib.Get(FontStyle::Bold);
    // Either weight stands in for a missing one; with neither, the layout stays empty with zero
    // lines.
    if (!regular) regular = heavy;
    if (!heavy) heavy = regular;
    if (!regular) return;
    const float size = fontSize > 0.0f ? fontSize : 0.0f;
    const Font& metrics = bold ? *heavy : *regular;

    const std::vector<RichChar> chars = RichText::Parse(text_, richText, bold);
    const size_t n = chars.size();
    std::vector<const Glyph*> glyphs(n, nullptr);
    std::vector<float> advance(n, 0.0f), kern(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        if (chars[i].codepoint == U'\n') continue;
        Font* f = chars[i].bold ? heavy : regular;
        // The pointers are kept until the end of Build, so a glyph reference must stay valid while
        // later glyphs are fetched.
        glyphs[i] = &f->GetGlyph(chars[i].codepoint);
        advance[i] = glyphs[i]->advance * size;
        // kern[i] is the gap before character i, and pairs of different weight get none because
        // each font only knows its own glyphs.
        if (i > 0 && chars[i - 1].codepoint != U'\n' && chars[i - 1].bold == chars[i].bold)
            kern[i] = f->Kerning(chars[i - 1].codepoint, chars[i].codepoint) * size;
    }
    auto rawWidth = [&](size_t b, size_t e) {
        float w = 0.0f;
        for (size_t i = b; i < e; ++i) w += advance[i] + (i > b ? kern[i] : 0.0f);
        return w;
    };
    // Trailing spaces do not count towards the width, so they cannot shift a centred or
    // right-aligned line.
    auto trimmedWidth = [&](size_t b, size_t e) {
        while (e > b && chars[e - 1].codepoint == U' ') --e;
        return rawWidth(b, e);
    };

    struct Line {
        size_t begin, end;
    };
    std::vector<Line> lines;
    const float maxWidth = wrapLines ? rect.width : std::numeric_limits<float>::infinity();
    size_t start = 0;
    size_t lastSpace = std::numeric_limits<size_t>::max();
    float x = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const char32_t cp = chars[i].codepoint;
        if (cp == U'\n') {
            lines.push_back({start, i});
            start = i + 1;
            x = 0.0f;
            lastSpace = std::numeric_limits<size_t>::max();
            continue;
        }
        float a = advance[i] + (i > start ? kern[i] : 0.0f);
        // A space never starts a new line, it hangs past the edge. Requiring i > start puts at
        // least one character on each wrapped line, even in a rect of zero width. The 0.01 absorbs
        // rounding when the rect is exactly as wide as the text.
        if (wrapLines && cp != U' ' && i > start && x + a > maxWidth + 0.01f) {
            // Breaks at the last space, which is dropped, or inside the word when the line has
            // none. With characters 10 wide and a width of 40, "aa bb" overflows at the last b (40
            // + 10): the first line is [0, 2), start becomes 3 and x restarts at 10.
            if (lastSpace != std::numeric_limits<size_t>::max() && lastSpace >= start) {
                lines.push_back({start, lastSpace});
                start = lastSpace + 1;
            } else {
                lines.push_back({start, i});
                start = i;
            }
            lastSpace = std::numeric_limits<size_t>::max();
            x = rawWidth(start, i);
            // Character i may now begin the line, where its kerning no longer applies.
            a = advance[i] + (i > start ? kern[i] : 0.0f);
        }
        if (cp == U' ') lastSpace = i;
        x += a;
    }
    // Pushed even when empty, so empty text or a final newline still yields a line for the caret,
    // and lines.size() - 1 below cannot wrap around.
    lines.push_back({start, n});

    const float lineHeight = metrics.lineHeight() * size * lineSpacing;
    const float ascent = metrics.ascent() * size;
    const float natural = (metrics.ascent() - metrics.descent()) * size;
    // Line spacing only counts between lines: three lines with a line height of 24 and a natural
    // height of 20 take 2 * 24 + 20 = 68.
    const float total = static_cast<float>(lines.size() - 1) * lineHeight + natural;
    const float vfrac = VerticalFraction(alignment);
    const float hfrac = HorizontalFraction(alignment);
    // y grows upwards. A block of 68 centred in a height of 100 starts 16 below the top edge; a
    // block taller than the rect overflows both edges equally when centred.
    const float blockTop = rect.yMax() - (rect.height - total) * vfrac;

    out.lines = static_cast<int>(lines.size());
    out.height = total;
    out.caretHeight = natural;
    out.glyphs.reserve(n);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float width = trimmedWidth(line.begin, line.end);
        if (width > out.maxLineWidth) out.maxLineWidth = width;
        float pen = rect.xMin() + (rect.width - width) * hfrac;
        const float baseline = blockTop - ascent - static_cast<float>(li) * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += kern[i];
            const Glyph* g = glyphs[i];
            if (g && g->visible) {
                PlacedGlyph pg;
                pg.codepoint = chars[i].codepoint;
                pg.box = Rect(pen + g->box.x * size, baseline + g->box.y * size, g->box.width * size, g->box.height * size);
                pg.uv = g->uv;
                pg.color = chars[i].color;
                pg.hasColor = chars[i].hasColor;
                pg.bold = chars[i].bold;
                pg.line = static_cast<int>(li);
                out.glyphs.push_back(pg);
            }
            pen += advance[i];
        }
        // The pen has passed trailing spaces too, so the caret moves as they are typed; its y is
        // the bottom of the last line.
        if (li + 1 == lines.size()) out.caret = Vector2(pen, baseline + metrics.descent() * size);
    }
}

// Fields are compared by value, so changing one needs no notification. The reference points at the
// single cached layout, whose contents a call with another rect replaces.
const Text::Layout& Text::LayoutFor(const Rect& rect) const {
    Key k;
    k.version = version_;
    k.fontSize = fontSize;
    k.lineSpacing = lineSpacing;
    k.width = rect.width;
    k.height = rect.height;
    // The glyph boxes include the rect's origin, so a moved rect needs a new layout even at the
    // same size.
    k.x = rect.x;
    k.y = rect.y;
    k.bold = bold;
    k.wrap = wrap;
    k.rich = richText;
    k.alignment = alignment;
    if (!hasLayout_ || !(k == key_)) {
        Build(layout_, rect, wrap);
        key_ = k;
        hasLayout_ = true;
    }
    return layout_;
}

const std::vector<Text::PlacedGlyph>& Text::Glyphs() const {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect() : Rect()).glyphs;
}

int Text::lineCount() const {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect() : Rect()).lines;
}

Vector2 Text::caretPosition() const {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect() : Rect()).caret;
}

float Text::caretHeight() const {
    const RectTransform* rt = rectTransform();
    return LayoutFor(rt ? rt->rect() : Rect()).caretHeight;
}

// Measures the longest line with only explicit newlines breaking it. The rect, wrapping, spacing
// and alignment cannot change that width, so they stay at their defaults in the key.
float Text::preferredWidth() const {
    Key k;
    k.version = version_;
    k.fontSize = fontSize;
    k.bold = bold;
    k.rich = richText;
    if (!hasWidth_ || !(k == widthKey_)) {
        Layout l;
        Build(l, Rect(), false);
        preferredWidth_ = l.maxLineWidth;
        widthKey_ = k;
        hasWidth_ = true;
    }
    return preferredWidth_;
}

float Text::preferredHeight() const {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // With wrapping on, the height follows from the current rect width, so the width has to be
    // settled before this is read.
    return LayoutFor(r).height;
}

LayoutSizes Text::GetLayoutSizes(int axis) const {
    LayoutSizes s;
    s.preferred = axis == 0 ? preferredWidth() : preferredHeight();
    return s;
}

bool Text::DrawKey::operator==(const DrawKey& o) const {
    const Affine2D& a = toScreen;
    const Affine2D& b = o.toScreen;
    return layout == o.layout && a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty &&
           alpha == o.alpha && clip[0] == o.clip[0] && clip[1] == o.clip[1] && clip[2] == o.clip[2] && clip[3] == o.clip[3] &&
           color.Equals(o.color) && tint.Equals(o.tint) && shadowColor.Equals(o.shadowColor) &&
           shadowOffset.Equals(o.shadowOffset);
}

void Text::Populate(UiMesh& mesh, const UiDrawContext& ctx) {
    const Layout& layout = LayoutFor(ctx.rect);
    if (layout.glyphs.empty()) return;
    DrawKey key;
    // key_ matches this layout only because LayoutFor ran first.
    key.layout = key_;
    key.toScreen = ctx.toScreen;
    key.alpha = ctx.alpha;
    for (int i = 0; i < 4; ++i) key.clip[i] = ctx.clip[i];
    key.color = color;
    key.tint = tint();
    key.shadowColor = shadowColor;
    key.shadowOffset = shadowOffset;
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    // Saved indices count from the text's own first vertex: index 125 saved at first = 120 is kept
    // as 5, and becomes 205 when replayed into a mesh holding 200 vertices.
    if (hasDrawn_ && key == drawKey_) {
        mesh.vertices.insert(mesh.vertices.end(), drawnVertices_.begin(), drawnVertices_.end());
        mesh.AppendIndices(drawnIndices_.data(), drawnIndices_.size(), first);
        return;
    }
    const size_t firstIndex = mesh.indices.size();
    const Color base = DrawColor(ctx.alpha);
    UiShapeParams shape;
    shape.shade = UiShade::Glyph;

    auto emit = [&](const PlacedGlyph& g, const Vector2& offset, const Color32& c, float softness) {
        shape.softness = softness;
        const Rect& b = g.box;
        const uint32_t quad = static_cast<uint32_t>(mesh.vertices.size());
        // The atlas v runs downwards while the box's y runs upwards, so the lower corners take the
        // uv rect's yMax.
        const float u0 = g.uv.xMin(), u1 = g.uv.xMax(), vTop = g.uv.yMin(), vBottom = g.uv.yMax();
        mesh.Add(MakeVertex(ctx, shape, Vector2(b.xMin(), b.yMin()) + offset, {u0, vBottom}, c));
        mesh.Add(MakeVertex(ctx, shape, Vector2(b.xMin(), b.yMax()) + offset, {u0, vTop}, c));
        mesh.Add(MakeVertex(ctx, shape, Vector2(b.xMax(), b.yMax()) + offset, {u1, vTop}, c));
        mesh.Add(MakeVertex(ctx, shape, Vector2(b.xMax(), b.yMin()) + offset, {u1, vBottom}, c));
        mesh.Quad(quad, quad + 1, quad + 2, quad + 3);
    };

    // All shadows go in before the first letter, so no shadow covers a neighbouring glyph. Their
    // alpha is scaled by the text's, so both fade together.
    if (shadowColor.a > 0.0f && base.a > 0.0f) {
        Color sc = shadowColor;
        sc.a *= base.a;
        const Color32 c(sc);
        for (const PlacedGlyph& g : layout.glyphs) emit(g, shadowOffset, c, 0.12f);
    }
    if (base.a <= 0.0f) return;
    const Color32 plain(base);
    // The destructor runs when Populate returns, after the loop below, and saves everything from
    // first and firstIndex on, shadows included. Nothing but this text may be appended to the mesh
    // in between.
    struct Remember {
        const Text& text;
        UiMesh& mesh;
        DrawKey key;
        uint32_t first;
        size_t firstIndex;
        ~Remember() {
            text.drawnVertices_.assign(mesh.vertices.begin() + first, mesh.vertices.end());
            text.drawnIndices_.resize(mesh.indices.size() - firstIndex);
            for (size_t i = 0; i < text.drawnIndices_.size(); ++i) text.drawnIndices_[i] = mesh.indices[firstIndex + i] - first;
            text.drawKey_ = key;
            text.hasDrawn_ = true;
        }
    } remember{*this, mesh, key, first, firstIndex};
    for (const PlacedGlyph& g : layout.glyphs) {
        if (g.hasColor) {
            // A tag's colour replaces the text's own RGB, but the tint and the alphas still apply:
            // an opaque tag with color.a 0.5, ctx.alpha 0.5 and an opaque tint is drawn at 0.25.
            Color c = Color(g.color) * tint();
            c.a *= color.a * ctx.alpha;
            emit(g, Vector2::zero(), Color32(c), 0.0f);
        } else {
            emit(g, Vector2::zero(), plain, 0.0f);
        }
    }
}

} // namespace hideout
