/*
 * Keeps a picture as Color32 pixels in main memory and mirrors them into a GL texture when the
 * renderer has GL. Writes go through Store, which applies the format's rules, and stay on the CPU
 * side until Apply sends them up through Upload. nativeTexture uploads by itself on first use,
 * after a renderer change or when the sampling settings differ, so edited pixels need an Apply to
 * be seen. Code that indexes pixels_ calls EnsureCpuCopy or checks cpuCopy_ first, since a compact
 * texture may hold just fill_. The weak glSet_ ties the GL name to the renderer it was made under.
 */
#include "platform/render/Texture2D.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace hideout {

namespace {
// A width of -5 becomes 1 and 9000 becomes 8192, so a texture has at least one pixel and
// GetPixel's clamp has a valid range.
int ClampSize(int v, const char* what) {
    if (v >= 1 && v <= Texture2D::kMaxSize) return v;
    Log::Warning(std::string("Texture ") + what + " " + std::to_string(v) + " is out of range; clamped");
    return std::clamp(v, 1, Texture2D::kMaxSize);
}
} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format, bool linear)
    : width_(ClampSize(width, "width")), height_(ClampSize(height, "height")), format_(format), linear_(linear) {
    // Store reads format_, which the initialiser list has already set, so an RGB24 texture starts
    // with alpha 255 and an Alpha8 one with white colour channels.
    fill_ = Store(Color::clear());
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill_);
}

void Texture2D::EnsureCpuCopy() const {
    if (cpuCopy_) return;
    // Without a copy every pixel equals fill_, so nothing is lost by rebuilding from it.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill_);
    cpuCopy_ = true;
}

void Texture2D::Fill(const Color& color) {
    fill_ = Store(color);
    if (compactWhileUniform) {
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        std::vector<Color32>().swap(pixels_);
        cpuCopy_ = false;
        return;
    }
    EnsureCpuCopy();
    std::fill(pixels_.begin(), pixels_.end(), fill_);
}

Texture2D::~Texture2D() { ReleaseGl(); }

void Texture2D::ReleaseGl() {
    auto set = glSet_.lock();
    // When the lock fails the set is gone and the name is simply forgotten. In another context the
    // same number could belong to a different texture, so it is deleted only while its own context
    // is current.
    if (set) {
        if (glName_ && SDL_GL_GetCurrentContext() == set->context) glDeleteTextures(1, &glName_);
        set->live.erase(this);
    }
    glName_ = 0;
    glSet_.reset();
}

// The bytes (10, 20, 30, 40) are kept as (10, 20, 30, 255) in RGB24 and as (255, 255, 255, 40) in
// Alpha8.
Color32 Texture2D::Store(const Color& c) const {
    Color32 b(c);
    if (format_ == TextureFormat::RGB24) b.a = 255;
    if (format_ == TextureFormat::Alpha8) b.r = b.g = b.b = 255;
    return b;
}

Color Texture2D::Load(const Color32& c) const { return Color(c); }

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Answers from the fill colour, so single reads don't bring back the copy of a compact
    // texture.
    if (!cpuCopy_) return Load(fill_);
    return Load(pixels_[Index(x, y)]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // NaN would pass through the clamp and has no defined conversion to int.
    if (!std::isfinite(u) || !std::isfinite(v)) return GetPixel(0, 0);
    // Texel centres lie at half steps, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // equal mix of columns 1 and 2; u = 0 gives -0.5, where columns -1 and 0 both read column 0
    // through GetPixel's clamp.
    const float fx = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(width_) - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * static_cast<float>(height_) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Color a = Color::LerpUnclamped(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    const Color b = Color::LerpUnclamped(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(a, b, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Tested before EnsureCpuCopy, so an ignored write leaves a compact texture compact.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    EnsureCpuCopy();
    pixels_[Index(x, y)] = Store(color);
}

std::vector<Color> Texture2D::GetPixels() const {
    EnsureCpuCopy();
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (const auto& p : pixels_) out.push_back(Load(p));
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
    std::vector<Color> out;
    // The upper limits also bound the memory reserved below.
    if (blockWidth <= 0 || blockHeight <= 0 || blockWidth > kMaxSize || blockHeight > kMaxSize) return out;
    out.reserve(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
    for (int j = 0; j < blockHeight; ++j)
        for (int i = 0; i < blockWidth; ++i) out.push_back(GetPixel(x + i, y + j));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    // Counts from the size, not from pixels_, which may be empty in a compact texture.
    if (colors.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
        Log::Warning("Texture2D::SetPixels: " + std::to_string(colors.size()) + " colours for " +
                     std::to_string(static_cast<size_t>(width_) * static_cast<size_t>(height_)) + " pixels; nothing changed");
        return;
    }
    EnsureCpuCopy();
    for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Store(colors[i]);
}

std::vector<Color32> Texture2D::GetPixels32() const {
    EnsureCpuCopy();
    return pixels_;
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    // Has to come before the check, which compares with pixels_.size().
    EnsureCpuCopy();
    if (colors.size() != pixels_.size()) {
        Log::Warning("Texture2D::SetPixels32: " + std::to_string(colors.size()) + " colours for " +
                     std::to_string(pixels_.size()) + " pixels; nothing changed");
        return;
    }
    // Goes through Color so that Store can apply the format's rules to these bytes too.
    for (size_t i = 0; i < colors.size(); ++i) pixels_[i] = Store(Color(colors[i]));
}

void Texture2D::Apply() {
    glDirty_ = true;
    if (Renderer::CurrentGL()) Upload();
}

void Texture2D::Upload() {
    Renderer* r = Renderer::CurrentGL();
    if (!r) return;
    const auto& set = r->textureSet();
    if (glName_ && glSet_.lock() != set) {
        // Made under a renderer that is gone: its name means nothing now.
        glName_ = 0;
        glSet_.reset();
    }
    if (!glName_) {
        glGenTextures(1, &glName_);
        glSet_ = set;
        set->live.insert(this);
        // Zero matches no real size, so a new name takes the glTexImage2D branch and gets its
        // storage.
        glWidth_ = glHeight_ = 0;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A compact texture goes up from a passing copy of its colour.
    std::vector<Color32> passing;
    if (!cpuCopy_) passing.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill_);
    const Color32* data = cpuCopy_ ? pixels_.data() : passing.data();
    if (glWidth_ != width_ || glHeight_ != height_) {
        // The sRGB format makes GL convert colours to linear when they are sampled; linear data is
        // read as stored. Later uploads of the same size reuse this storage.
        glTexImage2D(GL_TEXTURE_2D, 0, linear_ ? GL_RGBA8 : GL_SRGB8_ALPHA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        glWidth_ = width_;
        glHeight_ = height_;
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    // Mipmaps are built from the level just sent, so this follows the upload. The trilinear
    // minifying filter needs them: without them the texture would be incomplete.
    glHasMips_ = filterMode == FilterMode::Trilinear;
    if (glHasMips_) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint min = filterMode == FilterMode::Point ? GL_NEAREST : glHasMips_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
    const GLint wrap = wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Remembered so that nativeTexture notices when filterMode or wrapMode is changed afterwards.
    glFilter_ = filterMode;
    glWrap_ = wrapMode;
    glDirty_ = false;
}

unsigned int Texture2D::nativeTexture() {
    Renderer* r = Renderer::CurrentGL();
    if (!r) return 0;
    // First use, a renderer change, or sampling settings changed since the last upload.
    if (!glName_ || glSet_.lock() != r->textureSet() || glFilter_ != filterMode || glWrap_ != wrapMode) Upload();
    return glName_;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    if (!std::isfinite(source.x) || !std::isfinite(source.y) || !std::isfinite(source.width) || !std::isfinite(source.height)) {
        Log::Warning("Texture2D::ReadPixels: the source rectangle is not finite");
        return;
    }
    Renderer* gl = Renderer::CurrentGL();
    Renderer* any = gl;
    // A renderer without GL still knows the frame size, so clipping works the same headless.
    if (!any) {
        Engine* e = Engine::TryCurrent();
        any = e ? e->FindService<Renderer>() : nullptr;
    }
    const int frameW = any ? any->width() : Screen::width();
    const int frameH = any ? any->height() : Screen::height();
    // Clamped before the cast, as a float beyond int's range has no defined conversion; 1e8 also
    // leaves room for the sums below.
    auto toInt = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); };
    int sx = toInt(source.x), sy = toInt(source.y);
    // Sizes round to the nearest pixel (99.6 becomes 100) while positions round down.
    int w = toInt(source.width + 0.5f), h = toInt(source.height + 0.5f);
    // Clip to the frame, then to the texture, moving the destination along.
    if (sx < 0) {
        // With sx = -10, w = 100 and destX = 0 this leaves sx = 0, w = 90 and destX = 10: the
        // missing strip is skipped and the rest keeps its place.
        destX -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        destY -= sy;
        h += sy;
        sy = 0;
    }
    w = std::min(w, frameW - sx);
    h = std::min(h, frameH - sy);
    if (destX < 0) {
        // A destX of -5 moves the source 5 pixels right and shortens the copy by 5.
        sx -= destX;
        w += destX;
        destX = 0;
    }
    if (destY < 0) {
        sy -= destY;
        h += destY;
        destY = 0;
    }
    w = std::min(w, width_ - destX);
    h = std::min(h, height_ - destY);
    if (w <= 0 || h <= 0) return;

    EnsureCpuCopy();
    if (!gl) {
        const Color32 fill = Store(RenderSettings::emptyFrameColor());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels_[Index(destX + x, destY + y)] = fill;
        return;
    }
    std::vector<Color32> block(static_cast<size_t>(w) * static_cast<size_t>(h));
    // The caller's read framebuffer is put back after the read from framebuffer 0, the default
    // one.
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL returns the bottom row first, the same order as pixels_, so no flip is needed.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels_[Index(destX + x, destY + y)] = Store(Color(block[static_cast<size_t>(y * w + x)]));
}

std::string Texture2D::EncodeToPNG() const {
    EnsureCpuCopy();
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    std::vector<std::uint8_t> rows(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(channels));
    size_t o = 0;
    // Runs from the last row down to row 0, because the file starts at the top.
    for (int y = height_ - 1; y >= 0; --y)
        for (int x = 0; x < width_; ++x) {
            const Color32& p = pixels_[Index(x, y)];
            rows[o++] = p.r;
            rows[o++] = p.g;
            rows[o++] = p.b;
            if (channels == 4) rows[o++] = p.a;
        }
    return ImageCodec::EncodePng(width_, height_, channels, rows.data());
}

bool Texture2D::LoadImage(const std::string& bytes) {
    ImageCodec::Image image;
    std::string error;
    // Decodes into a local image, so a failure leaves the texture as it was.
    if (!ImageCodec::Decode(bytes, image, &error)) {
        Log::Error("Texture2D::LoadImage: " + error);
        return false;
    }
    // Turns the rows over: in a picture 3 rows high, row 0 takes decoded row 2.
    std::vector<Color32> rows(image.pixels.size());
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - y)) * image.width, image.width,
                    rows.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
    return LoadPixels(image.width, image.height, std::move(rows));
}

bool Texture2D::LoadPixels(int width, int height, std::vector<Color32> pixels) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return false;
    width_ = width;
    height_ = height;
    // The pixels are taken over without passing through Store, so the texture becomes RGBA32
    // whatever its format was.
    format_ = TextureFormat::RGBA32;
    cpuCopy_ = true;
    pixels_ = std::move(pixels);
    Apply();
    return true;
}

std::shared_ptr<Texture2D> Texture2D::FromPng(const std::string& bytes, bool linear) {
    // The 1x1 size is a placeholder that LoadImage replaces; `linear` stays and decides the GL
    // format.
    auto tex = std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, linear);
    if (!tex->LoadImage(bytes)) return nullptr;
    return tex;
}

} // namespace hideout
