/*
 * Follows text from markup to placed glyphs: tag and colour parsing, UTF-8 decoding, line breaking
 * and alignment, then the font library that supplies the glyphs. The parsing tests need no engine,
 * while the layout tests build labels on a fixture canvas and read glyphs, line counts and
 * preferred sizes straight after changing a field. Glyph sizes come from the installed fonts, so
 * layout is mostly checked with inequalities or by comparing labels with each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/core/Utf8.h"
#include "tests/platform/ui/UiFixture.h"

namespace hideout::test {
namespace {

// The two masks line up with the visible text, one character each, so they must be exactly as long
// as it is, with a space where the style is off.
struct RichCase {
    const char* markup;
    const char* visible;
    const char* bold;     // 'b' per bold character
    const char* coloured; // 'c' per character with a tag colour
};

TEST(RichTextTest, TagsStyleTheTextAndStayInvisible) {
    // Markup that is not understood stays as ordinary text: an unknown tag, a closing tag with
    // nothing open, or a bad colour, whose closing tag then shows as well. A tag left open styles
    // everything to the end.
    const RichCase cases[] = {
        {"<b>Hi</b> there", "Hi there", "bb      ", "        "},
        {"<color=#FF0000>R</color>G", "RG", "  ", "c "},
        {"<color=red><b>x</b>y</color>z", "xyz", "b  ", "cc "},
        {"a < b > c", "a < b > c", "         ", "         "},
        {"</b>x", "</b>x", "     ", "     "},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", "                        ", "                        "},
        {"<i>x</i>", "<i>x</i>", "        ", "        "},
        {"<b>open", "open", "bbbb", "    "},
    };
    for (const RichCase& c : cases) {
        SCOPED_TRACE(c.markup);
        const std::vector<RichChar> chars = RichText::Parse(c.markup, true, false);
        std::u32string visible;
        std::string bold, coloured;
        for (const RichChar& rc : chars) {
            visible.push_back(rc.codepoint);
            bold.push_back(rc.bold ? 'b' : ' ');
            coloured.push_back(rc.hasColor ? 'c' : ' ');
        }
        EXPECT_EQ(Utf8::Encode(visible), c.visible);
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(coloured, c.coloured);
        // StripTags has to agree with Parse on what counts as a tag, including the malformed
        // cases.
        EXPECT_EQ(RichText::StripTags(c.markup), c.visible);
    }
    // Without rich text every character shows.
    EXPECT_EQ(RichText::Parse("<b>x</b>", false, false).size(), 8u);
}

TEST(RichTextTest, ColoursParseInTheirThreeForms) {
    const auto rgba = RichText::ParseColor("#00FF0080");
    ASSERT_TRUE(rgba.has_value());
    EXPECT_NEAR(rgba->g, 1.0f, 1e-6f);
    EXPECT_NEAR(rgba->a, 128.0f / 255.0f, 1e-6f);
    // The short form doubles each digit, so 8 becomes hex 88, which is 136, and a colour without
    // alpha digits is opaque.
    EXPECT_EQ(RichText::ParseColor("#F80"), Color(1.0f, 136.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(RichText::ParseColor("yellow"), Color::yellow());
    // The digit count must fit a known form, and a name must match as a whole: "reddish" is not
    // read as red.
    for (const char* bad : {"#12345", "#GGGGGG", "", "#", "reddish"}) EXPECT_FALSE(RichText::ParseColor(bad)) << bad;
}

TEST(Utf8Test, MalformedBytesAreDropped) {
    // The letter after each escape must not be a hex digit, as a C++ hex escape swallows every hex
    // digit that follows. Decoding resumes at the next good character, so only the bad bytes are
    // lost.
    EXPECT_EQ(Utf8::Decode("a\xC3\xA9z"), U"a\u00E9z");
    EXPECT_EQ(Utf8::Decode("a\xC3"), U"a");         // cut off
    EXPECT_EQ(Utf8::Decode("\xC0\xAFx"), U"x");     // overlong
    EXPECT_EQ(Utf8::Decode("\xED\xA0\x80y"), U"y"); // surrogate
    EXPECT_EQ(Utf8::Decode("\xFFq"), U"q");
    EXPECT_EQ(Utf8::Encode(U"\u00E9\U0001F600"), "\xC3\xA9\xF0\x9F\x98\x80");
}

class TextTest : public UiFixture {};

TEST_F(TextTest, LinesWrapAtSpacesWithinTheWidth) {
    Canvas* canvas = MakeCanvas();
    Text* t = UiFactory::Label(canvas->transform(), "Text", "one two three four five six", 32, TextAnchor::UpperLeft);
    // The local rect is measured from a central pivot, so a width of 200 runs from -100 to 100.
    t->rectTransform()->sizeDelta = Vector2(200, 300);
    EXPECT_GT(t->lineCount(), 2);
    for (const Text::PlacedGlyph& g : t->Glyphs()) {
        EXPECT_GE(g.box.xMin(), -100.0f - 5.0f); // glyph boxes keep their small field margin
        EXPECT_LE(g.box.xMax(), 100.0f + 5.0f);
    }
    const float wrapped = t->preferredHeight();
    t->wrap = false;
    EXPECT_EQ(t->lineCount(), 1);
    EXPECT_LT(t->preferredHeight(), wrapped);
    t->SetText("a\nb\n\nc");
    // The empty line between the two breaks counts too: a, b, nothing, c.
    EXPECT_EQ(t->lineCount(), 4);
    // A word longer than the line breaks inside it.
    t->wrap = true;
    t->SetText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_GT(t->lineCount(), 1);
}

TEST_F(TextTest, TagsAddNoGlyphsAndBoldIsWider) {
    Canvas* canvas = MakeCanvas();
    Text* plain = UiFactory::Label(canvas->transform(), "Plain", "Seekers", 40);
    Text* tagged = UiFactory::Label(canvas->transform(), "Tagged", "<color=#FF0000>Seek</color>ers", 40);
    // This check is fatal because the lines below index into the glyph lists, which would be empty
    // without a font.
    ASSERT_FALSE(plain->Glyphs().empty()) << "DejaVu Sans is needed (fonts-dejavu-core)";
    EXPECT_EQ(plain->Glyphs().size(), tagged->Glyphs().size());
    EXPECT_TRUE(tagged->Glyphs()[0].hasColor);
    // Glyph indexes skip the tags: Seek takes 0 to 3, so 5 is the r, after the closing tag.
    EXPECT_FALSE(tagged->Glyphs()[5].hasColor);
    EXPECT_NEAR(plain->preferredWidth(), tagged->preferredWidth(), 1e-3f);
    Text* heavy = UiFactory::Label(canvas->transform(), "Heavy", "<b>Seekers</b>", 40);
    EXPECT_GT(heavy->preferredWidth(), plain->preferredWidth());
    plain->fontSize = 80;
    // The plain label has changed size, so the tagged one, still at 40 and just shown to be
    // equally wide, stands for its old width.
    EXPECT_NEAR(plain->preferredWidth(), 2 * tagged->preferredWidth(), 1e-2f);
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRect) {
    Canvas* canvas = MakeCanvas();
    Text* t = UiFactory::Label(canvas->transform(), "Text", "Hi", 40, TextAnchor::LowerRight);
    // The rect now runs from -200 to 200 across and -100 to 100 upwards. The limits below stay
    // well short of those edges, leaving room for glyph shapes and margins.
    t->rectTransform()->sizeDelta = Vector2(400, 200);
    const Rect right = t->Glyphs().back().box;
    EXPECT_GT(right.xMax(), 150.0f);
    EXPECT_LT(right.yMin(), -60.0f);
    t->alignment = TextAnchor::UpperLeft;
    const Rect left = t->Glyphs().front().box;
    EXPECT_LT(left.xMin(), -190.0f);
    EXPECT_GT(left.yMax(), 60.0f);
}

TEST_F(TextTest, AMissingFontIsLoggedOnceAndDrawsNothing) {
    // The capture starts before the library exists, so an error from any stage of the font lookup
    // is counted.
    Log::Capture capture;
    FontLibrary missing("/nonexistent-font-folder");
    EXPECT_EQ(missing.Get(FontStyle::Regular), nullptr);
    // The second request fails the same way, but the failure is remembered and not logged again.
    EXPECT_EQ(missing.Get(FontStyle::Regular), nullptr);
    int errors = 0;
    for (const Log::Line& line : capture.Lines())
        if (line.text.find("Interface font missing") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
    Canvas* canvas = MakeCanvas();
    Text* t = UiFactory::Label(canvas->transform(), "Text", "Hello", 40);
    t->SetFontLibrary(&missing);
    EXPECT_TRUE(t->Glyphs().empty());
    EXPECT_EQ(t->preferredWidth(), 0.0f);
    Frame(); // drawing it is harmless
}

// Fields worked out ahead on the helper thread are the ones made on demand: same metrics, same
// box, same distance values in the atlas; glyphs outside the prebaked set are still made.
TEST(FontPrebakeTest, PrebakedGlyphsMatchGlyphsMadeOnDemand) {
    // Each library fills its own atlas, so the same glyph may sit at different places in the two.
    // The test therefore compares the pixels and never the uv coordinates.
    FontLibrary onDemand(FontLibrary::kDefaultFolder), ahead(FontLibrary::kDefaultFolder);
    Font* a = onDemand.Get(FontStyle::Bold);
    if (!a) GTEST_SKIP() << "no DejaVu fonts here";
    ahead.Prebake(FontStyle::Bold, FontLibrary::PrintableAscii());
    Font* b = ahead.Get(FontStyle::Bold);
    ASSERT_NE(b, nullptr);
    auto field = [](FontLibrary& lib, const Glyph& g) {
        std::vector<uint8_t> out;
        // Atlas positions are stored as fractions, so they are rounded back to texels; plain
        // truncation could turn 11.9999 into 11 and shift the whole copy.
        const int x0 = static_cast<int>(std::lround(g.uv.x * FontAtlas::kSize));
        const int y0 = static_cast<int>(std::lround(g.uv.y * FontAtlas::kSize));
        const int w = static_cast<int>(std::lround(g.uv.width * FontAtlas::kSize));
        const int h = static_cast<int>(std::lround(g.uv.height * FontAtlas::kSize));
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) out.push_back(lib.atlas().pixels()[static_cast<size_t>(y) * FontAtlas::kSize + x]);
        return out;
    };
    // The last character, U+00E9, is not ASCII, so the second library has to make it on demand
    // after prebaking.
    for (char32_t c : std::u32string(U"T Hq~\u00e9")) {
        const Glyph ga = a->GetGlyph(c), gb = b->GetGlyph(c);
        EXPECT_EQ(ga.advance, gb.advance) << int(c);
        EXPECT_EQ(ga.visible, gb.visible) << int(c);
        EXPECT_EQ(ga.box, gb.box) << int(c);
        EXPECT_EQ(field(onDemand, ga), field(ahead, gb)) << int(c);
    }
    EXPECT_FALSE(b->GetGlyph(U' ').visible);
}

} // namespace
} // namespace hideout::test
