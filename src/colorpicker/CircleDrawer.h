#pragma once
#include <functional>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace hideout {

class Image;

// Draws a disc or ring into a new size x size texture and shows it in an image: pixels whose centre
// lies within innerRadius of the middle take `inside`, those within radius the colour (or the
// colour function's result for the pixel centre), the rest `outside`.
class CircleDrawer {
public:
    using ColorFunction = std::function<Color(const Vector2& pixelCenter)>;
    static void DrawCircle(Image* image, int size, float radius, float innerRadius, const ColorFunction& color,
                           const Color& inside, const Color& outside, const std::string& name);
    static void DrawCircle(Image* image, int size, float radius, float innerRadius, const Color& color, const Color& inside,
                           const Color& outside, const std::string& name);
};

} // namespace hideout
