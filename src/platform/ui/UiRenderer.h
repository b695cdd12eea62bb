#pragma once
#include <memory>
#include <string>

#include "platform/render/GlShader.h"

namespace hideout {

class FontAtlas;
class UiMesh;

// The GL side of the interface: one program for shapes, sprites and glyphs, one vertex stream,
// the font atlas texture. Made and used only while its GL context is current; destroyed under
// another context it leaves the names to that context's owner.
class UiRenderer {
public:
    // Null with `error` set when the program does not build.
    static std::unique_ptr<UiRenderer> Create(std::string* error);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // The context it was made in.
    void* context() const { return context_; }
    // Draws into framebuffer 0 over the whole viewport; screen sizes map pixels to clip space.
    void Draw(const UiMesh& mesh, const FontAtlas& atlas, int viewportWidth, int viewportHeight, float screenWidth,
              float screenHeight);

private:
    UiRenderer() = default;
    GlShader program_;
    int uScreen_ = -1, uTexture_ = -1, uFont_ = -1, uTextureSrgb_ = -1;
    unsigned int vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0, font_ = 0;
    size_t vboBytes_ = 0, iboBytes_ = 0;
    unsigned long long fontVersion_ = 0;
    void* context_ = nullptr;
};

} // namespace hideout
