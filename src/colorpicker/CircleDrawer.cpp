/*
 * Computes disc and ring pictures pixel by pixel and wraps them in sprites for interface images.
 * Both DrawCircle forms go through CircleTexture, which builds the picture, and then Show, which
 * hands it to the image; a caller that wants to keep or reuse a texture can call those two
 * separately.
 */
#include "colorpicker/CircleDrawer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"

namespace hideout {

std::shared_ptr<Texture2D> CircleDrawer::CircleTexture(int size, float radius, float innerRadius, const ColorFunction& color,
                                                       const Color& inside, const Color& outside, const std::string& name) {
    size = std::clamp(size, 1, 4096);
    auto tex = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32);
    tex->filterMode = FilterMode::Trilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->name = name;
    const float c = float(size) * 0.5f;
    std::vector<Color> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            // Measured at pixel centres to keep the shape symmetric: at size 4 the middle is 2,
            // and the outer centres 0.5 and 3.5 both lie 1.5 from it.
            const Vector2 p(float(i) + 0.5f, float(j) + 0.5f);
            const float d = std::hypot(p.x - c, p.y - c);
            Color out = outside;
            // Tested first, so an innerRadius at or above radius gives a plain `inside` disc with
            // no ring. An empty colour function paints the ring as `outside`.
            if (d <= innerRadius)
                out = inside;
            else if (d < radius)
                out = color ? color(p) : outside;
            pixels[static_cast<size_t>(j) * static_cast<size_t>(size) + static_cast<size_t>(i)] = out;
        }
    tex->SetPixels(pixels);
    tex->Apply();
    return tex;
}

void CircleDrawer::Show(Image* image, std::shared_ptr<Texture2D> texture, const std::string& name) {
    if (image && texture) image->sprite = std::make_shared<Sprite>(Sprite::FromTexture(std::move(texture), name));
}

void CircleDrawer::DrawCircle(Image* image, int size, float radius, float innerRadius, const ColorFunction& color,
                              const Color& inside, const Color& outside, const std::string& name) {
    // Checked before the texture is built, to spare the pixel work when there is nowhere to show
    // it.
    if (!image) return;
    Show(image, CircleTexture(size, radius, innerRadius, color, inside, outside, name), name);
}

void CircleDrawer::DrawCircle(Image* image, int size, float radius, float innerRadius, const Color& color, const Color& inside,
                              const Color& outside, const std::string& name) {
    DrawCircle(
        image, size, radius, innerRadius, [color](const Vector2&) { return color; }, inside, outside, name);
}

} // namespace hideout
