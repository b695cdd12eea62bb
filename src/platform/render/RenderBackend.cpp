/*
 * Draws a planned frame with OpenGL. Draw renders the casters into a shadow map, then sky, opaque
 * items, transparent items and particles into an off-screen sRGB target, and finally copies that
 * image to the default framebuffer through the sRGB curve. Initialize has to succeed first, as it
 * builds the programs and finds the uniform locations used by the passes, and Upload has to fill
 * the mesh buffers the plan's items point to. Targets and shadow map are made on demand and kept
 * until their size or sample count changes. Colours are converted to linear before they reach the
 * shaders.
 */
#include "platform/render/RenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/math/Mathf.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/GlFeatures.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture2D.h"

namespace hideout {

namespace {

// Upload writes a vertex in this order, and its attribute setup and the locations in kLitVertex
// follow it, so a layout change has to be made in all of them. One vertex takes 48 bytes.
constexpr int kMeshFloats = 12;    // position 3, normal 3, uv 2, colour 4
// The same holds for the attribute setup in Initialize, the writes in DrawParticles and the
// locations in kParticleVertex.
constexpr int kParticleFloats = 9; // position 3, uv 2, colour 4

// Passes the position on in world space, where light, shadow, highlight and fog are computed. The
// normal may come out with any length; the fragment shader normalizes it after interpolation.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// Lights a surface with ambient light plus one directional light and a Blinn-Phong highlight.
// uLightDir is the way the light travels, hence the minus sign. Smoothness sets both the size and
// strength of the highlight: 0.5 gives an exponent of 2^6 = 64 and a factor of 0.25, and 0 gives
// no highlight. The shadow map is read only for surfaces facing the light, and points outside it
// count as lit. Mode 2 averages 3 x 3 lookups for soft edges. Fog leaves exp(-1), about 37
// percent, of the colour where distance times density is 1.
const char* kLitFragment = R"(#version 330 core
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform int uUnlit;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uShadowMode;
uniform int uReceiveShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uLightViewProj;
uniform float uShadowTexel;
uniform float uShadowNormalOffset;
uniform float uShadowBias;
uniform float uShadowStrength;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;

float Shadow(vec3 worldPos, vec3 n) {
    vec4 p = uLightViewProj * vec4(worldPos + n * uShadowNormalOffset, 1.0);
    vec3 c = p.xyz / p.w * 0.5 + 0.5;
    if (c.x < 0.0 || c.x > 1.0 || c.y < 0.0 || c.y > 1.0 || c.z > 1.0) return 1.0;
    c.z -= uShadowBias;
    float lit = 0.0;
    if (uShadowMode == 2) {
        for (int y = -1; y <= 1; ++y)
            for (int x = -1; x <= 1; ++x)
                lit += texture(uShadowMap, vec3(c.xy + vec2(x, y) * uShadowTexel, c.z));
        lit /= 9.0;
    } else {
        lit = texture(uShadowMap, c);
    }
    return mix(1.0, lit, uShadowStrength);
}

void main() {
    vec4 albedo = uColor * vColor;
    if (uHasTexture == 1) albedo *= texture(uTexture, vUv);
    vec3 color;
    if (uUnlit == 1) {
        color = albedo.rgb + uEmission;
    } else {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        float shadow = (ndl > 0.0 && uShadowMode > 0 && uReceiveShadows == 1) ? Shadow(vWorldPos, n) : 1.0;
        vec3 v = normalize(uCameraPos - vWorldPos);
        vec3 h = normalize(l + v);
        float shininess = exp2(1.0 + 10.0 * uSmoothness);
        float highlight = uSmoothness * uSmoothness * pow(max(dot(n, h), 0.0), shininess) * ndl;
        color = albedo.rgb * (uAmbient + uLightColor * ndl * shadow) + uLightColor * highlight * shadow + uEmission;
    }
    if (uFog == 1) {
        float d = length(uCameraPos - vWorldPos) * uFogDensity;
        color = mix(uFogColor, color, exp(-d * d));
    }
    fragColor = vec4(color, albedo.a);
}
)";

// Reads only location 0, which is the position in the mesh vertex arrays too, so the shadow pass
// can draw from the same arrays as the lit pass.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * uModel * vec4(aPosition, 1.0); }
)";

// Has no output because the shadow map has only a depth attachment, and the rasterizer writes
// depth by itself.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen, from the vertex id alone.
const char* kFullScreenVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects each pixel at the near and far plane; the difference of the two points is the view
// ray. The square root makes the colour change fastest near the horizon: a ray with y = 0.25 is
// already half way to the top colour. Rays pointing below the horizon get the plain horizon
// colour.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
void main() {
    vec4 a = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    fragColor = vec4(mix(uHorizon, uTop, sqrt(clamp(dir.y, 0.0, 1.0))), 1.0);
}
)";

// The linear image out through the sRGB curve into the (non-sRGB) default framebuffer. With uFxaa
// the edges are smoothed first: the luma of the four diagonal neighbours gives the edge's
// direction, and two or four reads along it blend across the edge (unless that leaves the range
// of the neighbourhood, which means a detail rather than an edge).
const char* kPresentFragment = R"(#version 330 core
in vec2 vNdc;
out vec4 fragColor;
uniform sampler2D uSource;
uniform bool uFxaa;
uniform vec2 uTexel;
float Luma(vec3 c) { return dot(sqrt(clamp(c, 0.0, 1.0)), vec3(0.299, 0.587, 0.114)); }
vec3 Smoothed(vec2 uv) {
    vec3 m = texture(uSource, uv).rgb;
    float lm = Luma(m);
    float nw = Luma(texture(uSource, uv + vec2(-1.0, 1.0) * uTexel).rgb);
    float ne = Luma(texture(uSource, uv + vec2(1.0, 1.0) * uTexel).rgb);
    float sw = Luma(texture(uSource, uv + vec2(-1.0, -1.0) * uTexel).rgb);
    float se = Luma(texture(uSource, uv + vec2(1.0, -1.0) * uTexel).rgb);
    float lo = min(lm, min(min(nw, ne), min(sw, se)));
    float hi = max(lm, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.0312, hi * 0.125)) return m;
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uSource, uv - dir / 6.0).rgb + texture(uSource, uv + dir / 6.0).rgb);
    vec3 b = 0.5 * a + 0.25 * (texture(uSource, uv - dir * 0.5).rgb + texture(uSource, uv + dir * 0.5).rgb);
    float lb = Luma(b);
    return (lb < lo || lb > hi) ? a : b;
}
void main() {
    vec2 uv = vNdc * 0.5 + 0.5;
    vec3 c = clamp(uFxaa ? Smoothed(uv) : texture(uSource, uv).rgb, 0.0, 1.0);
    vec3 lo = c * 12.92;
    vec3 hi = 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055;
    fragColor = vec4(mix(hi, lo, vec3(lessThanEqual(c, vec3(0.0031308)))), 1.0);
}
)";

// There is no model matrix because DrawParticles builds the corners in world space.
const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform int uHasTexture;
uniform sampler2D uTexture;
void main() {
    vec4 c = vColor;
    if (uHasTexture == 1) c *= texture(uTexture, vUv);
    fragColor = c;
}
)";

// Used for items without a material. All of them share this one object, so a change to it would
// show on each of them.
Material& DefaultMaterial() {
    static Material m;
    return m;
}

// Keeps normals perpendicular to surfaces under uneven scaling: a model scaled by (2, 1, 1)
// multiplies the x of its normals by 0.5. Lengths are not preserved, which the lit shader makes up
// for by normalizing.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    const Matrix4x4 inv = model.inverse();
    // Transpose of the inverse, upper 3x3, column-major.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv(c, r);
}

// Drops alpha, so it suits only vec3 uniforms. The program that owns the location must be in use.
void SetLinear(int location, const Color& srgb) {
    const Color l = srgb.linear();
    glUniform3f(location, l.r, l.g, l.b);
}

} // namespace

// The context that made these names has to be current. After Abandon the names are 0 and nothing
// is deleted here.
RenderBackend::~RenderBackend() {
    FreeTarget(msaa_);
    FreeTarget(resolve_);
    FreeShadowMap();
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleVbo_) glDeleteBuffers(1, &particleVbo_);
    if (particleIbo_) glDeleteBuffers(1, &particleIbo_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

// Forgets the GL names without deleting them, for when their context can no longer be used;
// deleting the same numbers in another context could hit objects that belong to it. shadowSize_
// can keep its value because EnsureShadowMap also checks shadowFbo_.
void RenderBackend::Abandon() {
    for (GlShader* s : {&lit_, &depth_, &sky_, &particle_, &present_}) s->Forget();
    msaa_ = resolve_ = Target{};
    shadowFbo_ = shadowTexture_ = 0;
    emptyVao_ = particleVao_ = particleVbo_ = particleIbo_ = whiteTexture_ = 0;
}

// Needs a current context. On failure it returns false with the reason in error, which may be
// null; Draw must not be called then.
bool RenderBackend::Initialize(std::string* error) {
    if (!GlFeatures::Enough()) {
        if (error) *error = "OpenGL 3.3 is needed, the context offers " + GlFeatures::VersionName();
        return false;
    }
    std::string why;
    // The chain of calls below stops at the first program that fails, so error names that one and
    // its build log.
    auto build = [&](GlShader& s, const char* vs, const char* fs, const char* what) {
        if (s.Build(vs, fs, &why)) return true;
        if (error) *error = std::string(what) + " program: " + why;
        return false;
    };
    if (!build(lit_, kLitVertex, kLitFragment, "lit") || !build(depth_, kDepthVertex, kDepthFragment, "shadow") ||
        !build(sky_, kFullScreenVertex, kSkyFragment, "sky") ||
        !build(particle_, kParticleVertex, kParticleFragment, "particle") ||
        !build(present_, kFullScreenVertex, kPresentFragment, "present"))
        return false;

    // Filled by position, so the order here has to match the order of the fields in u_; a swap
    // would compile and set the wrong uniforms.
    u_ = {lit_.Uniform("uModel"),
          lit_.Uniform("uNormalMatrix"),
          lit_.Uniform("uViewProj"),
          lit_.Uniform("uColor"),
          lit_.Uniform("uEmission"),
          lit_.Uniform("uSmoothness"),
          lit_.Uniform("uUnlit"),
          lit_.Uniform("uHasTexture"),
          lit_.Uniform("uTexture"),
          lit_.Uniform("uLightDir"),
          lit_.Uniform("uLightColor"),
          lit_.Uniform("uAmbient"),
          lit_.Uniform("uCameraPos"),
          lit_.Uniform("uShadowMode"),
          lit_.Uniform("uReceiveShadows"),
          lit_.Uniform("uShadowMap"),
          lit_.Uniform("uLightViewProj"),
          lit_.Uniform("uShadowTexel"),
          lit_.Uniform("uShadowNormalOffset"),
          lit_.Uniform("uShadowBias"),
          lit_.Uniform("uShadowStrength"),
          lit_.Uniform("uFog"),
          lit_.Uniform("uFogColor"),
          lit_.Uniform("uFogDensity")};
    depthModel_ = depth_.Uniform("uModel");
    depthViewProj_ = depth_.Uniform("uViewProj");
    skyInverse_ = sky_.Uniform("uInverseViewProj");
    skyTop_ = sky_.Uniform("uTop");
    skyHorizon_ = sky_.Uniform("uHorizon");
    particleViewProj_ = particle_.Uniform("uViewProj");
    particleHasTexture_ = particle_.Uniform("uHasTexture");
    particleTexture_ = particle_.Uniform("uTexture");
    presentSource_ = present_.Uniform("uSource");
    presentFxaa_ = present_.Uniform("uFxaa");
    presentTexel_ = present_.Uniform("uTexel");

    // Holds no attributes. The core profile refuses to draw without a vertex array bound, even
    // when the shader makes its vertices from gl_VertexID.
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    // 36 bytes per vertex, with the uv at byte 12 and the colour at byte 20.
    const GLsizei stride = kParticleFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    // The index buffer binding is stored in the vertex array, so this must come while particleVao_
    // is bound. DrawParticles relies on it and never binds the index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Bound wherever a material or particle system has no texture, so that the sampler still has a
    // complete texture behind it.
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    // One check serves all the calls above, since a GL error stays flagged until it is read.
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        if (error) *error = "GL error " + std::to_string(err) + " while setting up";
        return false;
    }
    return true;
}

// Packs the separate mesh arrays into one interleaved buffer. The first call for an entry makes
// its GL objects; later calls keep the names and replace the contents.
void RenderBackend::Upload(MeshEntry& e, const Mesh& mesh) {
    // Normals are made here when the mesh has none, without touching the mesh.
    std::vector<Vector3> madeNormals;
    const std::vector<Vector3>* normals = &mesh.normals;
    // Any count other than one normal per vertex is treated as having none. Only positions and
    // indices are copied, as the normals are computed from these.
    if (mesh.normals.size() != mesh.vertices.size()) {
        Mesh copy;
        copy.vertices = mesh.vertices;
        copy.indices = mesh.indices;
        copy.RecalculateNormals();
        madeNormals = std::move(copy.normals);
        normals = &madeNormals;
    }
    const size_t n = mesh.vertices.size();
    std::vector<float> data(n * kMeshFloats);
    for (size_t i = 0; i < n; ++i) {
        float* v = &data[i * kMeshFloats];
        const Vector3& p = mesh.vertices[i];
        const Vector3& nn = (*normals)[i];
        // Short arrays are allowed: with 10 vertices and 4 uvs, the last 6 vertices get (0, 0).
        // Missing colours become white, which leaves the material colour unchanged.
        const Vector2 uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2::zero();
        const Color c = i < mesh.colors.size() ? mesh.colors[i].linear() : Color::white();
        v[0] = p.x, v[1] = p.y, v[2] = p.z, v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
        v[6] = uv.x, v[7] = uv.y, v[8] = c.r, v[9] = c.g, v[10] = c.b, v[11] = c.a;
    }
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
        glBindVertexArray(e.vao);
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
        const GLsizei stride = kMeshFloats * sizeof(float);
        // Floats per attribute, in the order of the shader locations; the offsets come to 0, 3, 6
        // and 8 floats, or bytes 0, 12, 24 and 32.
        const int sizes[4] = {3, 3, 2, 4};
        size_t offset = 0;
        for (GLuint a = 0; a < 4; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[a]);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    } else {
        glBindVertexArray(e.vao);
        // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which is
        // not part of its state and has to be bound by hand.
        glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    }
    // glBufferData replaces the whole store, so a mesh may grow or shrink between uploads.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    // The vertex array goes first, so that later index buffer bindings cannot change it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    // Records which version the buffers now hold, so it can be compared with e.version to tell
    // whether they are out of date.
    e.uploadedVersion = e.version;
}

// Needs the owning context current. With the names back at 0, a later Upload builds the entry
// anew.
void RenderBackend::Release(MeshEntry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
    e.uploadedVersion = 0;
}

void RenderBackend::FreeTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    // The sample count tells what t.color names: a renderbuffer when multisampled, a texture
    // otherwise. It therefore has to be set before the first object of a target is made, as
    // EnsureTargets does, or a failed setup would be freed with the wrong call.
    if (t.samples > 0) {
        if (t.color) glDeleteRenderbuffers(1, &t.color);
    } else if (t.color) {
        glDeleteTextures(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

// Makes the targets fit the wanted size and sample count, and does nothing when they already do.
// Only an unusable resolve_ returns false; without multisampling the frame is drawn straight into
// resolve_, which is why that one has a depth buffer as well.
bool RenderBackend::EnsureTargets(int width, int height, int samples) {
    if (msaaBroken_) samples = 0;
    if (resolve_.fbo && (resolve_.width != width || resolve_.height != height)) FreeTarget(resolve_);
    // Asking for 0 samples frees the multisampled target too. Draw depends on this, because it
    // picks its target by testing msaa_.fbo.
    if (msaa_.fbo && (msaa_.width != width || msaa_.height != height || msaa_.samples != samples)) FreeTarget(msaa_);
    if (!resolve_.fbo) {
        Target& t = resolve_;
        t.width = width, t.height = height, t.samples = 0;
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        // With sRGB writes on, GL encodes the shader's linear output into this format, and it
        // decodes the texels again when the present pass samples them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: the colour target is not usable");
            FreeTarget(t);
            return false;
        }
    }
    if (samples > 0 && !msaa_.fbo) {
        Target& t = msaa_;
        t.width = width, t.height = height, t.samples = samples;
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_SRGB8_ALPHA8, width, height);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("Renderer: multisampling is not available here; drawing without it");
            FreeTarget(t);
            // Remembered so that later frames go straight to 0 samples instead of failing and
            // warning each time.
            msaaBroken_ = true;
        }
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return true;
}

void RenderBackend::FreeShadowMap() {
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    shadowFbo_ = shadowTexture_ = 0;
    shadowSize_ = 0;
}

// A false result makes Draw go on without shadows. The size is recorded only on success, so a
// failed attempt is repeated at the next call.
bool RenderBackend::EnsureShadowMap(int size) {
    if (shadowSize_ == size && shadowFbo_) return true;
    FreeShadowMap();
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a compare mode a lookup returns the outcome of the depth test rather than the depth: 1
    // where the point is no farther from the light than the stored surface. Linear filtering lets
    // it return values in between at shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum noColour = GL_NONE; // glDrawBuffers: GL ES has no glDrawBuffer
    // Without a colour attachment, the draw and read buffers have to be set to none for the
    // framebuffer to count as complete in GL 3.3.
    glDrawBuffers(1, &noColour);
    glReadBuffer(GL_NONE);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        Log::Error("Renderer: the shadow map is not usable");
        FreeShadowMap();
        return false;
    }
    shadowSize_ = size;
    return true;
}

// EnsureShadowMap must have succeeded for this frame. Leaves its framebuffer and viewport bound;
// Draw sets both again afterwards.
void RenderBackend::DrawShadows(const FramePlan& plan) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Has to come before the clear, which leaves depth untouched while depth writes are off.
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both sides cast, so open or single-sided meshes throw a shadow whichever way they face the
    // light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Stores depths slightly farther from the light, more so on steep slopes, so that surfaces do
    // not shadow themselves. The lit shader adds its own bias and normal offset to this.
    glPolygonOffset(1.5f, 3.0f);
    depth_.Use();
    glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, plan.lightViewProjection.m);
    for (const DrawItem& d : plan.casters) {
        glUniformMatrix4fv(depthModel_, 1, GL_FALSE, d.model.m);
        glBindVertexArray(d.mesh->vao);
        // With an index buffer bound, the last argument is a byte offset: firstIndex 300 starts at
        // byte 1200.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws the sky even without a camera, using a default view. It has to run before the other passes
// because it ignores depth and covers the whole viewport.
void RenderBackend::DrawSky(const FramePlan& plan) {
    if (!RenderSettings::sky) return;
    RenderView view = plan.hasView ? plan.view : RenderView{};
    // A viewport of height 0 would divide by zero, so it counts as square.
    const float aspect = plan.viewportPixels.height > 0 ? plan.viewportPixels.width / plan.viewportPixels.height : 1.0f;
    const Matrix4x4 inverse = view.GlViewProjection(aspect).inverse();
    glDisable(GL_DEPTH_TEST);
    // The cleared depth stays as it is, so whatever is drawn later lands in front of the sky.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    sky_.Use();
    glUniformMatrix4fv(skyInverse_, 1, GL_FALSE, inverse.m);
    SetLinear(skyTop_, RenderSettings::skyColor);
    SetLinear(skyHorizon_, RenderSettings::horizonColor);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Expects lit_ in use with the per-frame uniforms set. Blending and depth writes are left to the
// caller, which is how one loop serves both opaque and transparent items. Items are drawn in the
// order given.
void RenderBackend::DrawItems(const std::vector<DrawItem>& items) {
    for (const DrawItem& d : items) {
        const Material& m = d.material ? *d.material : DefaultMaterial();
        const Color c = m.color.linear();
        glUniform4f(u_.color, c.r, c.g, c.b, c.a);
        SetLinear(u_.emission, m.emission);
        glUniform1f(u_.smoothness, Mathf::Clamp01(m.smoothness));
        glUniform1i(u_.unlit, m.unlit ? 1 : 0);
        glUniform1i(u_.receiveShadows, d.receiveShadows ? 1 : 0);
        // A texture may exist without a GL name; 0 is then handled like no texture at all.
        unsigned int tex = m.mainTexture ? m.mainTexture->nativeTexture() : 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
        glUniform1i(u_.hasTexture, tex ? 1 : 0);
        float normal[9];
        NormalMatrix(d.model, normal);
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, d.model.m);
        glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, normal);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(d.firstIndex) * sizeof(uint32_t)));
    }
}

// Builds the quads on the CPU and makes one draw call per system. Depth testing is still on from
// Draw, so solid objects hide particles, while depth writes are off, so particles do not cut holes
// into one another.
void RenderBackend::DrawParticles(const FramePlan& plan) {
    if (plan.particles.empty()) return;
    // The camera's own axes in world space: quads spanned by them face the view plane. Normalizing
    // keeps a scaled camera from changing particle sizes.
    const Vector3 right = plan.cameraToWorld.MultiplyVector(Vector3::right()).normalized();
    const Vector3 up = plan.cameraToWorld.MultiplyVector(Vector3::up()).normalized();
    particle_.Use();
    glUniformMatrix4fv(particleViewProj_, 1, GL_FALSE, plan.viewProjection.m);
    glUniform1i(particleTexture_, 0);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // A tumbling piece is mirrored for half of its turn, which reverses its winding, and culling
    // would make it vanish.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    for (ParticleSystem* ps : plan.particles) {
        const auto& parts = ps->particles();
        if (parts.empty()) continue;
        // particleQuads_ is the number of quads the index buffer covers. The indices are the same
        // for all systems, so they are rewritten only when a larger system comes, at least
        // doubling: from 100, a need of 120 gives 200 and a need of 500 gives 500.
        if (parts.size() > particleQuads_) {
            particleQuads_ = std::max(parts.size(), particleQuads_ * 2);
            std::vector<uint32_t> idx(particleQuads_ * 6);
            for (size_t q = 0; q < particleQuads_; ++q) {
                const uint32_t b = static_cast<uint32_t>(q * 4);
                // Two triangles sharing the diagonal from corner 0 to corner 2; quad 2 uses 8, 9,
                // 10 and 8, 10, 11.
                const uint32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
                std::copy(quad, quad + 6, &idx[q * 6]);
            }
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                         GL_STATIC_DRAW);
        }
        // Four corners of nine floats each, so 10 particles take 360 floats.
        particleVertices_.resize(parts.size() * 4 * kParticleFloats);
        float* v = particleVertices_.data();
        static const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        static const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (const auto& p : parts) {
            const float half = ps->SizeOf(p) * 0.5f;
            const float angle = p.rotation * Mathf::Deg2Rad;
            const float cs = std::cos(angle), sn = std::sin(angle);
            // Fakes a flip by narrowing the quad: full width at phase 0, edge-on with no width at
            // a quarter turn, mirrored at a half turn.
            const float flip = ps->tumble ? std::cos(p.tumblePhase) : 1.0f;
            Color c = ps->ColorOf(p);
            // Alpha is coverage, not a colour, so it is taken before the conversion to linear.
            const float alpha = c.a;
            c = c.linear();
            for (int k = 0; k < 4; ++k) {
                const float x = corners[k][0] * half * flip, y = corners[k][1] * half;
                // Turns the corner within the view plane. With half = 1 and a rotation of 90
                // degrees, corner (1, 1) moves to (-1, 1).
                const Vector3 pos = p.position + right * (x * cs - y * sn) + up * (x * sn + y * cs);
                v[0] = pos.x, v[1] = pos.y, v[2] = pos.z, v[3] = uvs[k][0], v[4] = uvs[k][1];
                v[5] = c.r, v[6] = c.g, v[7] = c.b, v[8] = alpha;
                v += kParticleFloats;
            }
        }
        // Passing null first gives the buffer fresh storage, so the upload need not wait for an
        // earlier draw that still reads the old contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(float)),
                        particleVertices_.data());
        // Additive particles only brighten what is behind them, so their order does not matter.
        // Alpha-blended ones cover it, and they are drawn in the order of the list.
        if (ps->blend == ParticleBlend::Additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        unsigned int tex = ps->texture ? ps->texture->nativeTexture() : 0;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex ? tex : whiteTexture_);
        glUniform1i(particleHasTexture_, tex ? 1 : 0);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(parts.size() * 6), GL_UNSIGNED_INT, nullptr);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Runs the passes in a fixed order, as each relies on state or depth left by the one before. If
// the colour target cannot be made, it returns before drawing anything.
void RenderBackend::Draw(const FramePlan& plan) {
    // Empties the error flags left by earlier GL calls, so that they are not blamed on this frame
    // by a later check such as the one in ReadFrame.
    while (glGetError() != GL_NO_ERROR) {}
    if (!EnsureTargets(plan.renderWidth, plan.renderHeight, plan.msaaSamples)) return;
    const bool shadows = plan.shadows && EnsureShadowMap(plan.shadowMapSize);
    if (shadows) DrawShadows(plan);

    const Target& main = msaa_.fbo ? msaa_ : resolve_;
    glBindFramebuffer(GL_FRAMEBUFFER, main.fbo);
    glViewport(0, 0, main.width, main.height);
    // An enabled scissor box would limit the clear below as well as the drawing.
    glDisable(GL_SCISSOR_TEST);
    // Cleared with the colour as authored (the target stores sRGB); drawing is encoded by GL. GL ES
    // (WebGL 2) encodes clears of an sRGB target too: there the colour goes in linear.
    GlFeatures::SetSrgbWrites(false);
    // Asked after switching the writes off: if it still reports true, the encoding cannot be
    // turned off here.
    const Color bg = GlFeatures::SrgbWrites() ? RenderSettings::backgroundColor.linear() : RenderSettings::backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GlFeatures::SetSrgbWrites(true);
    const Rect& vp = plan.viewportPixels;
    // The clear above ignores the viewport, so when the view covers only part of the target, the
    // rest keeps the background colour.
    glViewport(static_cast<GLint>(vp.x), static_cast<GLint>(vp.y), static_cast<GLsizei>(vp.width),
               static_cast<GLsizei>(vp.height));
    DrawSky(plan);

    if (plan.hasView) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW); // engine meshes wind clockwise seen from the front
        glDisable(GL_BLEND);
        lit_.Use();
        glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, plan.viewProjection.m);
        glUniform1i(u_.texture, 0);
        // Set even when there are no shadows: GL refuses a draw in which two samplers of different
        // types point to the same unit, and both start at unit 0.
        glUniform1i(u_.shadowMap, 1);
        const Vector3 l = plan.lightDirection;
        glUniform3f(u_.lightDir, l.x, l.y, l.z);
        // Without a light, black switches off the diffuse part and the highlight, while ambient
        // light and emission still show.
        const Color lc = plan.hasLight ? plan.lightColor : Color::black();
        glUniform3f(u_.lightColor, lc.r, lc.g, lc.b);
        SetLinear(u_.ambient, RenderSettings::ambientLight);
        const Vector3 cam = plan.cameraPosition;
        glUniform3f(u_.cameraPos, cam.x, cam.y, cam.z);
        glUniform1i(u_.shadowMode, shadows ? (plan.softShadows ? 2 : 1) : 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadows ? shadowTexture_ : 0);
        glActiveTexture(GL_TEXTURE0);
        if (shadows) {
            glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, plan.lightViewProjection.m);
            glUniform1f(u_.shadowTexel, 1.0f / static_cast<float>(shadowSize_));
            // Moves the lookup one and a half shadow texels along the normal: with texels of 0.02
            // units that is 0.03 units.
            glUniform1f(u_.shadowNormalOffset, plan.shadowTexelWorld * 1.5f);
            // Expresses a fixed distance as a share of the map's 0..1 depth: a range of 40 gives
            // 0.02 / 40 = 0.0005. The lower limit avoids dividing by zero.
            glUniform1f(u_.shadowBias, 0.02f / std::max(plan.shadowDepthRange, 1e-3f));
            glUniform1f(u_.shadowStrength, Mathf::Clamp01(plan.shadowStrength));
        }
        glUniform1i(u_.fog, RenderSettings::fog ? 1 : 0);
        SetLinear(u_.fogColor, RenderSettings::fogColor);
        glUniform1f(u_.fogDensity, std::max(0.0f, RenderSettings::fogDensity));

        DrawItems(plan.opaque);
        if (!plan.transparent.empty()) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against the opaque ones but write no depth,
            // otherwise a near one drawn first would hide those behind it.
            glDepthMask(GL_FALSE);
            DrawItems(plan.transparent);
        }
        DrawParticles(plan);
        glActiveTexture(GL_TEXTURE1);
        // Unbound so that the shadow map is not still set up for sampling when the next frame
        // renders into it.
        glBindTexture(GL_TEXTURE_2D, 0);
        glActiveTexture(GL_TEXTURE0);
    }

    if (msaa_.fbo) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_.fbo);
        // Averages the samples of each pixel into resolve_. A multisampled blit needs both areas
        // to have the same size, which EnsureTargets provides. Depth is not copied, since the
        // present pass uses only colour.
        glBlitFramebuffer(0, 0, msaa_.width, msaa_.height, 0, 0, resolve_.width, resolve_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }

    // Out to the screen, scaled up when the quality draws at a lower resolution.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, plan.width, plan.height);
    // The present shader applies the sRGB curve itself, so GL must not encode a second time.
    GlFeatures::SetSrgbWrites(false);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    present_.Use();
    glUniform1i(presentSource_, 0);
    glUniform1i(presentFxaa_, plan.fxaa ? 1 : 0);
    // The size of a source texel, not of a screen pixel, because the edge smoothing looks at
    // neighbours in the drawn image.
    glUniform2f(presentTexel_, 1.0f / static_cast<float>(std::max(1, resolve_.width)),
                1.0f / static_cast<float>(std::max(1, resolve_.height)));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, resolve_.color);
    const bool scaled = resolve_.width != plan.width || resolve_.height != plan.height;
    // At equal sizes each pixel takes exactly one texel. When scaled, as with 1440 x 810 shown at
    // 1920 x 1080, linear filtering blends between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, scaled ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, scaled ? GL_LINEAR : GL_NEAREST);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);

    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // Back to GL's default winding, so that the engine's clockwise rule does not affect other
    // drawing in this context.
    glFrontFace(GL_CCW);
}

// Reads the default framebuffer as it stands, so it belongs after Draw. Rows come bottom first, as
// GL delivers them, at 4 bytes a pixel: 1920 x 1080 takes 8,294,400 bytes. It returns false for an
// empty size, leaving rgba untouched, and also when a GL error is flagged.
bool RenderBackend::ReadFrame(int width, int height, std::vector<std::uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // Rows are packed without padding, which matches the size reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    return glGetError() == GL_NO_ERROR;
}

} // namespace hideout
