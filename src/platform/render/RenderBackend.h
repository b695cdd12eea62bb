#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/GlShader.h"

namespace hideout {

class Mesh;
class ParticleSystem;

// The GL side of the renderer: programs, targets, the shadow map and mesh buffers.
// Made and destroyed only while its context is current.
class RenderBackend {
public:
    RenderBackend() = default;
    ~RenderBackend();
    RenderBackend(const RenderBackend&) = delete;
    RenderBackend& operator=(const RenderBackend&) = delete;

    bool Initialize(std::string* error);
    // Forgets every GL name without freeing it (the context is already gone).
    void Abandon();
    void Upload(MeshEntry& entry, const Mesh& mesh);
    void Release(MeshEntry& entry);
    // Draws the plan and leaves the sRGB-encoded image in framebuffer 0 with a full-screen viewport.
    void Draw(const FramePlan& plan);
    // Framebuffer 0 as RGBA bytes, bottom row first.
    bool ReadFrame(int width, int height, std::vector<std::uint8_t>& rgba) const;

private:
    struct Target {
        unsigned int fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0, samples = 0;
    };
    struct LitUniforms {
        int model, normalMatrix, viewProj, color, emission, smoothness, unlit, hasTexture, texture;
        int lightDir, lightColor, ambient, cameraPos, shadowMode, receiveShadows, shadowMap, lightViewProj;
        int shadowTexel, shadowNormalOffset, shadowBias, shadowStrength, fog, fogColor, fogDensity;
    };

    bool EnsureTargets(int width, int height, int samples);
    void FreeTarget(Target& t);
    bool EnsureShadowMap(int size);
    void FreeShadowMap();
    void DrawShadows(const FramePlan& plan);
    void DrawSky(const FramePlan& plan);
    void DrawItems(const std::vector<DrawItem>& items);
    void DrawParticles(const FramePlan& plan);

    GlShader lit_, depth_, sky_, particle_, present_;
    LitUniforms u_{};
    int depthModel_ = -1, depthViewProj_ = -1;
    int skyInverse_ = -1, skyTop_ = -1, skyHorizon_ = -1;
    int particleViewProj_ = -1, particleHasTexture_ = -1, particleTexture_ = -1;
    int presentSource_ = -1;
    int presentFxaa_ = -1;
    int presentTexel_ = -1;

    unsigned int emptyVao_ = 0;
    unsigned int particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    size_t particleQuads_ = 0;
    std::vector<float> particleVertices_;
    unsigned int whiteTexture_ = 0;

    Target msaa_, resolve_;
    bool msaaBroken_ = false;
    unsigned int shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
};

} // namespace hideout
