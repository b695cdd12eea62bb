/*
 * Draws a finished UiMesh into framebuffer 0 with a single shader program. Create builds the
 * program, the vertex layout and two textures, a white pixel and the font atlas, in the current GL
 * context. Draw uploads the atlas when its version has changed, copies vertices and indices into
 * buffers that grow on demand, then issues one indexed draw per non-empty command. Shading kind,
 * shape and clip travel with the vertices, so between commands only the sprite texture and its
 * colour flag change. The destructor deletes the GL names only while the context they were made in
 * is current.
 */
#include "platform/ui/UiRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstddef>

#include "platform/render/GlFeatures.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiMesh.h"

namespace hideout {

namespace {

// Positions come in as screen pixels with y growing upwards: on a 1920 wide screen x = 480 becomes
// 480 / 1920 * 2 - 1 = -0.5. vPixel hands the unscaled position on, so the fragment shader can
// compare it with aClip in the same units.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aOutline;
layout(location = 6) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vParams;
out vec4 vOutline;
out vec4 vClip;
out vec2 vPixel;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vParams = aParams;
    vOutline = aOutline;
    vClip = aClip;
    vPixel = aPos;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, aPos.y / uScreen.y * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shades: 0 texture, 1 rounded shape, 2 textured rounded shape, 3 glyph from the distance atlas.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vParams;
in vec4 vOutline;
in vec4 vClip;
in vec2 vPixel;
uniform sampler2D uTexture;
uniform sampler2D uFont;
uniform int uTextureSrgb;
out vec4 fragColor;

vec3 toSrgb(vec3 c) {
    return mix(c * 12.92, 1.055 * pow(max(c, vec3(0.0)), vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec4 sampleTexture(vec2 uv) {
    vec4 t = texture(uTexture, uv);
    if (uTextureSrgb == 1) t.rgb = toSrgb(t.rgb);
    return t;
}
float roundedBox(vec2 p, vec2 h, float r) {
    vec2 q = abs(p) - h + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w) discard;
    int shade = int(vParams.z + 0.5);
    vec4 color = vColor;
    if (shade == 0) {
        color *= sampleTexture(vUv);
    } else if (shade == 1 || shade == 2) {
        float r = min(vParams.x, min(vShape.z, vShape.w));
        float d = roundedBox(vShape.xy, vShape.zw, r);
        float aa = max(fwidth(d), 1e-4);
        float soft = vParams.w;
        float cover = soft > 0.0 ? 1.0 - smoothstep(-soft, soft, d) : clamp(0.5 - d / aa, 0.0, 1.0);
        vec4 fill = color;
        if (shade == 2) fill *= sampleTexture(vUv);
        float outline = vParams.y;
        if (outline > 0.0) {
            float inner = clamp(0.5 - (d + outline) / aa, 0.0, 1.0);
            fill = mix(vOutline, fill, inner);
        }
        color = vec4(fill.rgb, fill.a * cover);
    } else {
        float dist = texture(uFont, vUv).r;
        float w = max(fwidth(dist) * 0.7, 1e-3) + vParams.w;
        color.a *= smoothstep(0.5 - w, 0.5 + w, dist);
    }
    if (color.a <= 0.0) discard;
    fragColor = color;
}
)";

} // namespace

std::unique_ptr<UiRenderer> UiRenderer::Create(std::string* error) {
    std::unique_ptr<UiRenderer> r(new UiRenderer());
    // Kept so the destructor and UiSystem can tell whether these GL names belong to the context
    // that is current later.
    r->context_ = SDL_GL_GetCurrentContext();
    if (!r->context_) {
        if (error) *error = "no current GL context";
        return nullptr;
    }
    if (!r->program_.Build(kVertex, kFragment, error)) return nullptr;
    r->uScreen_ = r->program_.Uniform("uScreen");
    r->uTexture_ = r->program_.Uniform("uTexture");
    r->uFont_ = r->program_.Uniform("uFont");
    r->uTextureSrgb_ = r->program_.Uniform("uTextureSrgb");

    glGenVertexArrays(1, &r->vao_);
    glGenBuffers(1, &r->vbo_);
    glGenBuffers(1, &r->ibo_);
    // The vertex array stays bound through this setup because it records the index buffer and the
    // attribute pointers; Draw then gets them all back with one bind.
    glBindVertexArray(r->vao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r->ibo_);
    const GLsizei stride = sizeof(UiVertex);
    auto floats = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    // GL_TRUE normalises the bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
    auto bytes = [&](GLuint index, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offset));
    };
    floats(0, 2, offsetof(UiVertex, position));
    floats(1, 2, offsetof(UiVertex, uv));
    bytes(2, offsetof(UiVertex, color));
    // Four floats are read from here on: the point relative to the box centre, then the half
    // sizes. UiVertex must keep them contiguous.
    floats(3, 4, offsetof(UiVertex, local));
    // Also four contiguous floats: corner radius, outline width, shade number and softness, in the
    // order the shader reads vParams.
    floats(4, 4, offsetof(UiVertex, radius));
    bytes(5, offsetof(UiVertex, outlineColor));
    floats(6, 4, offsetof(UiVertex, clip));
    glBindVertexArray(0);

    // Bound for commands without a texture: sampling it multiplies by 1, which leaves the vertex
    // colour as it is.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &r->white_);
    glBindTexture(GL_TEXTURE_2D, r->white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Only the name and the sampling state are set here; the storage comes with the first upload
    // in Draw.
    glGenTextures(1, &r->font_);
    glBindTexture(GL_TEXTURE_2D, r->font_);
    // The fields are read from the full-size atlas: at smaller levels the thin strokes of small
    // text ("l", "i") blur below the field's edge and are not drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return r;
}

// GL names mean something only in their own context, so under another one deleting them could free
// unrelated objects.
UiRenderer::~UiRenderer() {
    if (!context_ || SDL_GL_GetCurrentContext() != context_) {
        // The program too: on the web a GL call with no context throws, out of a destructor.
        program_.Forget();
        return;
    }
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (white_) glDeleteTextures(1, &white_);
    if (font_) glDeleteTextures(1, &font_);
}

// The mesh is in screen units and the viewport in framebuffer pixels, and the two may differ: with
// an 800 wide screen and a 1600 wide viewport, x = 800 still lands on the right edge. The
// renderer's own context must be current.
void UiRenderer::Draw(const UiMesh& mesh, const FontAtlas& atlas, int viewportWidth, int viewportHeight, float screenWidth,
                      float screenHeight) {
    if (mesh.indices.empty() || viewportWidth <= 0 || viewportHeight <= 0) return;

    if (atlas.version() != fontVersion_) {
        glBindTexture(GL_TEXTURE_2D, font_);
        // Atlas rows are single bytes without padding, while the default alignment of 4 may expect
        // padded rows.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels().data());
        fontVersion_ = atlas.version();
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, viewportWidth, viewportHeight);
    // Without a depth test the order of the commands alone decides what covers what.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    // The shader already outputs sRGB values, so encoding on write would apply the curve twice.
    GlFeatures::SetSrgbWrites(false);
    glEnable(GL_BLEND);
    // Alpha has its own factors so an opaque target stays opaque: 0.5 over 1.0 gives 0.5 + 1.0 *
    // 0.5 = 1.0, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    program_.Use();
    glUniform2f(uScreen_, screenWidth, screenHeight);
    glUniform1i(uTexture_, 0);
    glUniform1i(uFont_, 1);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t vbytes = mesh.vertices.size() * sizeof(UiVertex);
    // Storage grows to twice the need and never shrinks: 3000 bytes allocate 6000, so a later 5000
    // fits without a new allocation.
    if (vbytes > vboBytes_) {
        vboBytes_ = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), mesh.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const size_t ibytes = mesh.indices.size() * sizeof(uint32_t);
    if (ibytes > iboBytes_) {
        iboBytes_ = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(iboBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), mesh.indices.data());

    // The atlas stays on unit 1 for the whole loop; unit 0 is made active again so the binds below
    // replace only the sprite texture.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, font_);
    glActiveTexture(GL_TEXTURE0);
    for (const UiDrawCommand& cmd : mesh.commands) {
        if (cmd.indexCount == 0) continue;
        GLuint tex = white_;
        bool srgb = false;
        if (cmd.texture) {
            if (const unsigned int name = cmd.texture->nativeTexture()) {
                tex = name;
                // Samples of textures not marked linear go through toSrgb in the shader; the
                // others are used as read.
                srgb = !cmd.texture->linear();
            }
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(uTextureSrgb_, srgb ? 1 : 0);
        // With an index buffer bound the last argument is a byte offset: firstIndex 6 means byte
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    // Depth writes must be back on before the next depth clear, which the mask would otherwise
    // suppress.
    glDepthMask(GL_TRUE);
}

} // namespace hideout
