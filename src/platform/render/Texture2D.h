#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Rect.h"

namespace hideout {

enum class TextureFormat { RGBA32, RGB24, Alpha8 };
enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

struct GlTextureSet;

// A picture with a CPU copy of its pixels (always readable) and, once applied while the renderer
// has GL, a GL texture. Row 0 is the bottom row. Shared through std::shared_ptr.
// A texture marked compactWhileUniform keeps no CPU copy while it is one colour from a Fill: the
// copy is made again from that colour on the first pixel read or write, and dropped by the next Fill.
class Texture2D {
public:
    static constexpr int kMaxSize = 8192;

    // Sizes are clamped to 1..kMaxSize. Colour textures (linear = false) are sampled as sRGB.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool linear = false);
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    std::string name;
    bool compactWhileUniform = false;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool linear() const { return linear_; }

    // Coordinates outside the texture are clamped to the edge.
    Color GetPixel(int x, int y) const;
    // u, v in 0..1 (clamped), bilinear between texel centres.
    Color GetPixelBilinear(float u, float v) const;
    // Coordinates outside the texture are ignored.
    void SetPixel(int x, int y, const Color& color);
    std::vector<Color> GetPixels() const;
    // A block; coordinates outside the texture read the edge.
    std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
    // Needs width*height colours, otherwise nothing changes (and a warning is logged).
    void SetPixels(const std::vector<Color>& colors);
    std::vector<Color32> GetPixels32() const;
    const std::vector<Color32>& pixels32() const {
        EnsureCpuCopy();
        return pixels_;
    }
    void SetPixels32(const std::vector<Color32>& colors);
    // Every pixel takes `color`.
    void Fill(const Color& color);
    // Whether the CPU copy is held now (false only for a compact uniform texture).
    bool hasCpuCopy() const { return cpuCopy_; }

    // Sends the CPU copy to the GPU when the renderer has GL; headless only the CPU copy exists.
    void Apply();
    // Copies a rectangle of the current frame (bottom-left origin, screen pixels) into the CPU copy
    // at (destX, destY); parts outside the frame or the texture are skipped. Meant for the end of
    // the frame, when the frame holds the finished image. Headless it writes the empty frame colour.
    void ReadPixels(const Rect& source, int destX, int destY);

    // PNG bytes, top row first as image files are; empty on failure.
    std::string EncodeToPNG() const;
    // Replaces size and pixels with a decoded PNG or JPEG (at most 4096x4096) and applies it.
    // False, with the texture unchanged and an error logged, for anything else.
    bool LoadImage(const std::string& bytes);
    // Replaces size and pixels with `pixels` (width * height of them, row 0 the bottom one) and
    // applies them. False, with the texture unchanged, for a size out of range or a wrong count.
    bool LoadPixels(int width, int height, std::vector<Color32> pixels);
    static std::shared_ptr<Texture2D> FromPng(const std::string& bytes, bool linear = false);

    // The GL texture for drawing (made and filled on first use), or 0 without GL.
    unsigned int nativeTexture();

private:
    friend class Renderer;
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }
    Color32 Store(const Color& c) const;
    Color Load(const Color32& c) const;
    void Upload();
    void ReleaseGl();
    void EnsureCpuCopy() const;

    int width_ = 1;
    int height_ = 1;
    TextureFormat format_ = TextureFormat::RGBA32;
    bool linear_ = false;
    // Mutable: a compact texture makes its copy again on a const read.
    mutable std::vector<Color32> pixels_;
    mutable bool cpuCopy_ = true;
    Color32 fill_;

    unsigned int glName_ = 0;
    int glWidth_ = 0, glHeight_ = 0;
    bool glDirty_ = true;
    FilterMode glFilter_ = FilterMode::Bilinear;
    TextureWrapMode glWrap_ = TextureWrapMode::Repeat;
    bool glHasMips_ = false;
    std::weak_ptr<GlTextureSet> glSet_;
};

} // namespace hideout
