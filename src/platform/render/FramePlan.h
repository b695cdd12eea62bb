#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Rect.h"
#include "platform/render/Material.h"
#include "platform/mesh/Mesh.h"
#include "platform/render/RenderView.h"

namespace hideout {

class ParticleSystem;

// What the renderer knows about one mesh between frames; GPU buffers when GL is there.
struct MeshEntry {
    std::weak_ptr<Mesh> owner;
    uint64_t version = 0; // version seen last (bounds and validity checked for it)
    bool valid = false;
    uint64_t uploadedVersion = 0;
    unsigned int vao = 0, vbo = 0, ibo = 0;
};

struct DrawItem {
    MeshEntry* mesh = nullptr;
    const Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    Matrix4x4 model;
    float distance = 0.0f; // camera to bounds centre, for sorting
    bool receiveShadows = true;
};

// Everything one frame draws, worked out the same way with or without GL.
struct FramePlan {
    int width = 0, height = 0;             // screen
    int renderWidth = 0, renderHeight = 0; // 3D target at the quality's resolution scale
    int msaaSamples = 0;
    bool fxaa = false; // smooth edges on the way to the screen
    bool hasView = false;
    RenderView view;
    Rect viewportPixels; // in the 3D target
    Matrix4x4 viewProjection = Matrix4x4::identity();
    Matrix4x4 cameraToWorld = Matrix4x4::identity();
    Vector3 cameraPosition;

    bool hasLight = false;
    Vector3 lightDirection{0.0f, -1.0f, 0.0f};
    Color lightColor = Color::black(); // linear, times intensity
    bool shadows = false;
    int shadowMapSize = 0;
    bool softShadows = false;
    float shadowStrength = 1.0f;
    float shadowTexelWorld = 0.0f; // size of one shadow texel in metres
    float shadowDepthRange = 1.0f; // metres between the shadow map's near and far planes
    Matrix4x4 lightViewProjection = Matrix4x4::identity();

    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent; // back to front
    std::vector<DrawItem> casters;
    std::vector<ParticleSystem*> particles;

    int drawCalls = 0;
    int64_t triangles = 0;
};

} // namespace hideout
