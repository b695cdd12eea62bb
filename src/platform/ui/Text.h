#pragma once
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/TextAnchor.h"

namespace hideout {

class FontLibrary;

// A text drawn with the interface fonts (DejaVu Sans, DejaVu Sans Bold). fontSize is the em size
// in canvas units. With wrap, lines break at spaces (a word longer than the line breaks inside);
// without, lines run past the rect. Vertical overflow is drawn. richText enables <b> and <color>.
class Text : public Graphic, public ILayoutElement {
public:
    Text();

    float fontSize = 32.0f;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool richText = true;
    Color shadowColor = Color::clear(); // soft shadow when visible
    Vector2 shadowOffset{1.5f, -2.0f};

    const std::string& text() const { return text_; }
    void SetText(std::string text);

    // Unwrapped width of the longest line, and the height of the text wrapped at the rect width.
    float preferredWidth() const;
    float preferredHeight() const;
    LayoutSizes GetLayoutSizes(int axis) const override;

    struct PlacedGlyph {
        char32_t codepoint = 0;
        Rect box; // local, relative to the pivot
        Rect uv;
        Color32 color; // the tag's colour
        bool hasColor = false;
        bool bold = false;
        int line = 0;
    };
    // The layout for the widget's current rect (kept until an input changes).
    const std::vector<PlacedGlyph>& Glyphs() const;
    int lineCount() const;
    // Where a caret after the last character stands (its bottom: the pen at the descent line) and
    // its height (ascent to descent), local coordinates.
    Vector2 caretPosition() const;
    float caretHeight() const;

    void Populate(UiMesh& mesh, const UiDrawContext& ctx) override;

    // Fonts come from FontLibrary::Default() unless set. Only the default library's atlas is drawn
    // by the renderer, so another library serves measuring (tests).
    void SetFontLibrary(FontLibrary* library) {
        library_ = library;
        ++version_;
    }

private:
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        int lines = 0;
        float maxLineWidth = 0.0f;
        float height = 0.0f;
        Vector2 caret;
        float caretHeight = 0.0f;
    };
    struct Key {
        uint64_t version = 0;
        float fontSize = 0, lineSpacing = 0, width = 0, height = 0, x = 0, y = 0;
        bool bold = false, wrap = false, rich = false;
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool operator==(const Key&) const = default;
    };
    void Build(Layout& out, const Rect& rect, bool wrapLines) const;
    const Layout& LayoutFor(const Rect& rect) const;
    FontLibrary& library() const;

    std::string text_;
    uint64_t version_ = 1;
    FontLibrary* library_ = nullptr;
    mutable Layout layout_;
    mutable Key key_;
    mutable bool hasLayout_ = false;
    // The last drawn geometry, reused while nothing that shapes it changes.
    struct DrawKey {
        Key layout;
        Affine2D toScreen;
        float alpha = 0, clip[4] = {0, 0, 0, 0};
        Color color, tint, shadowColor;
        Vector2 shadowOffset;
        bool operator==(const DrawKey& o) const;
    };
    mutable DrawKey drawKey_;
    mutable bool hasDrawn_ = false;
    mutable std::vector<UiVertex> drawnVertices_;
    mutable std::vector<uint32_t> drawnIndices_;
    mutable Key widthKey_;
    mutable float preferredWidth_ = 0.0f;
    mutable bool hasWidth_ = false;
};

} // namespace hideout
