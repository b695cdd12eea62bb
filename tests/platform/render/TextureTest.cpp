/*
 * Checks textures, image decoding and cursor state on the CPU, without a GL context. Texels are
 * written, read back, encoded to PNG and decoded again, with row 0 at the bottom in the texture
 * and at the top in the file. Bad sizes and undecodable data must leave existing contents
 * unchanged or yield no texture, with the log captured to count the warnings.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Cursor.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "tests/platform/render/RenderTestScene.h"

namespace hideout {
namespace {

TEST(Texture2DTest, PixelsRoundTripAndOutOfRangeAccessIsSafe) {
    Texture2D t(3, 2);
    t.SetPixel(0, 0, Color::red());
    t.SetPixel(2, 1, Color(0.0f, 0.5f, 1.0f, 0.25f));
    t.SetPixel(3, 0, Color::green());  // ignored
    t.SetPixel(-1, 1, Color::green()); // ignored
    t.Apply();                         // headless: the CPU copy stays
    EXPECT_EQ(Color32(t.GetPixel(0, 0)), Color32(255, 0, 0, 255));
    // Channels are rounded, not cut off: 0.5 * 255 = 127.5 gives 128, and 0.25 * 255 = 63.75 gives
    // 64.
    EXPECT_EQ(Color32(t.GetPixel(2, 1)), Color32(0, 128, 255, 64));
    EXPECT_EQ(Color32(t.GetPixel(99, 99)), Color32(0, 128, 255, 64)); // clamped to the corner
    EXPECT_EQ(Color32(t.GetPixel(-5, -5)), Color32(255, 0, 0, 255));
    const auto all = t.GetPixels32();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0], Color32(255, 0, 0, 255)); // row 0 first
    // Index is y * width + x, so texel (2, 1) is 1 * 3 + 2 = 5.
    EXPECT_EQ(all[5], Color32(0, 128, 255, 64));
    const auto block = t.GetPixels(1, 0, 2, 2);
    ASSERT_EQ(block.size(), 4u);
    EXPECT_EQ(Color32(block[3]), Color32(0, 128, 255, 64));
}

TEST(Texture2DTest, WrongSizedPixelArraysChangeNothing) {
    Log::Capture log;
    Texture2D t(2, 2);
    // The texture needs 4 values; 3 here and 5 below are both refused as a whole, and the texels
    // stay transparent black.
    t.SetPixels32(std::vector<Color32>(3, Color32(9, 9, 9, 9)));
    t.SetPixels(std::vector<Color>(5, Color::white()));
    EXPECT_EQ(t.GetPixels32(), std::vector<Color32>(4, Color32(0, 0, 0, 0)));
    EXPECT_EQ(test::Mentions(log, "nothing changed"), 2);
}

TEST(Texture2DTest, FormatAndSizeRules) {
    Texture2D rgb(1, 1, TextureFormat::RGB24);
    rgb.SetPixel(0, 0, Color(0.2f, 0.4f, 0.6f, 0.0f));
    EXPECT_FLOAT_EQ(rgb.GetPixel(0, 0).a, 1.0f); // no alpha channel
    Log::Capture log;
    Texture2D tiny(0, -3);
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
    EXPECT_GT(test::Mentions(log, "out of range"), 0);
}

TEST(Texture2DTest, PngHasTheTopRowFirstAndDecodesBack) {
    Texture2D t(2, 2);
    t.SetPixel(0, 0, Color::red());  // bottom-left
    t.SetPixel(0, 1, Color::blue()); // top-left
    t.SetPixel(1, 1, Color(1, 1, 1, 0.5f));
    const std::string png = t.EncodeToPNG();
    ImageCodec::Image file;
    ASSERT_TRUE(ImageCodec::Decode(png, file, nullptr));
    EXPECT_EQ(file.pixels[0], Color32(0, 0, 255, 255)); // the file starts at the top
    // Index 2 starts the file's second row, which is the texture's bottom row. Decoding has to
    // turn the rows over again for the round trip below to match.
    EXPECT_EQ(file.pixels[2], Color32(255, 0, 0, 255));
    auto back = Texture2D::FromPng(png);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPixels32(), t.GetPixels32());
}

std::string PngOfSize(int w, int h) {
    // Three bytes per pixel with no padding between rows, as the channel count passed to the
    // encoder says.
    std::vector<std::uint8_t> rows(size_t(w) * size_t(h) * 3, 200);
    return ImageCodec::EncodePng(w, h, 3, rows.data());
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    bool accepted;
};

TEST(ImageDecodeTest, RefusesOversizedAndUndecodableImages) {
    std::string truncated = PngOfSize(8, 8);
    truncated.resize(truncated.size() / 2);
    // The limit applies to each side and not to the area: 4097 by 1 is a small image but is
    // refused.
    const DecodeCase cases[] = {
        {"4096 wide", PngOfSize(4096, 1), true},  {"4097 wide", PngOfSize(4097, 1), false},
        {"4097 high", PngOfSize(1, 4097), false}, {"garbage", std::string("definitely not an image"), false},
        {"empty", std::string(), false},          {"truncated", truncated, false},
    };
    for (const auto& c : cases) {
        // A new capture per case keeps its warnings apart: one for a refused image, none for an
        // accepted one.
        Log::Capture log;
        auto tex = Texture2D::FromPng(c.bytes);
        EXPECT_EQ(tex != nullptr, c.accepted) << c.name;
        EXPECT_EQ(test::Mentions(log, "LoadImage"), c.accepted ? 0 : 1) << c.name;
    }
    // A failed load must keep the old size.
    Texture2D keep(2, 3);
    EXPECT_FALSE(keep.LoadImage("junk"));
    EXPECT_EQ(keep.width(), 2);
    EXPECT_EQ(keep.height(), 3);
}

TEST(CursorTest, RecordsStateAndClampsTheHotSpotIntoTheImage) {
    auto image = std::make_shared<Texture2D>(16, 8);
    Cursor::SetLockState(CursorLockMode::Locked);
    Cursor::SetVisible(false);
    Cursor::SetCursor(image, Vector2(40, -2));
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    EXPECT_FALSE(Cursor::visible());
    EXPECT_EQ(Cursor::texture(), image);
    // On a 16x8 image the valid range is 0 to 15 and 0 to 7, so (40, -2) becomes (15, 0).
    EXPECT_EQ(Cursor::hotspot(), Vector2(15, 0));
    // The state is static and would carry over into later tests; resetting also drops the image.
    Cursor::Reset();
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
    EXPECT_TRUE(Cursor::visible());
    EXPECT_EQ(Cursor::texture(), nullptr);
}

} // namespace
} // namespace hideout
