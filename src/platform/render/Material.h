#pragma once
#include <memory>
#include <string>

#include "platform/math/Color.h"

namespace hideout {

class Texture2D;

// How a surface looks: its colour times the vertex colours times the texture, lit by the scene's
// light unless unlit.
struct Material {
    std::string name;
    Color color = Color::white();
    std::shared_ptr<Texture2D> mainTexture;
    Color emission = Color::black();
    float smoothness = 0.2f;
    bool unlit = false;
    bool transparent = false; // alpha-blended, drawn after the opaque surfaces
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace hideout
