#pragma once
#include <memory>
#include <string>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/render/Texture2D.h"

namespace hideout {

// A rectangle of a texture drawn as an image.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                 // pixels of the texture, bottom-left origin
    Vector2 pivot{0.5f, 0.5f}; // normalized to the rect
    float pixelsPerUnit = 100.0f;
    Vector4 border = Vector4::zero(); // 9-slice borders in pixels: left, bottom, right, top

    // The whole texture.
    static Sprite FromTexture(std::shared_ptr<Texture2D> texture, std::string name = {}) {
        Sprite s;
        s.name = std::move(name);
        if (texture) s.rect = Rect(0.0f, 0.0f, float(texture->width()), float(texture->height()));
        s.texture = std::move(texture);
        return s;
    }
    // The rect in texture coordinates (0..1); the unit rect without a texture.
    Rect uvRect() const {
        if (!texture || texture->width() <= 0 || texture->height() <= 0) return Rect(0, 0, 1, 1);
        const float w = float(texture->width()), h = float(texture->height());
        return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
    }
};

} // namespace hideout
