#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace hideout {

class Image;
class Texture2D;

// Draws a disc or ring into a new size x size texture and shows it in an image: pixels whose centre
// lies within innerRadius of the middle take `inside`, those within radius the colour (or the
// colour function's result for the pixel centre), the rest `outside`.
class CircleDrawer {
public:
    using ColorFunction = std::function<Color(const Vector2& pixelCenter)>;
    static void DrawCircle(Image* image, int size, float radius, float innerRadius, const ColorFunction& color,
                           const Color& inside, const Color& outside, const std::string& name);
    // The texture alone, applied; `size` is clamped to 1..4096.
    static std::shared_ptr<Texture2D> CircleTexture(int size, float radius, float innerRadius, const ColorFunction& color,
                                                    const Color& inside, const Color& outside, const std::string& name);
    // Shows a texture made earlier in an image, as DrawCircle does.
    static void Show(Image* image, std::shared_ptr<Texture2D> texture, const std::string& name);
    static void DrawCircle(Image* image, int size, float radius, float innerRadius, const Color& color, const Color& inside,
                           const Color& outside, const std::string& name);
};

} // namespace hideout
