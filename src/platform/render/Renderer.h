#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderView.h"

namespace hideout {

class Texture2D;
class RenderBackend;

// GL textures made while a renderer had GL; freed with it while its context is still current.
struct GlTextureSet {
    void* context = nullptr;
    std::unordered_set<Texture2D*> live;
};

// Draws the scene once a frame (FramePhase::Render, order 0): the brightest directional light with
// a shadow map, ambient light, a sky gradient or clear colour, meshes culled by the main view,
// opaque first then transparent back to front, then particles. Lighting is done in linear space
// and the image lands in the default framebuffer sRGB-encoded, ready for the interface to draw
// over it. Headless (no GL) it does no frame work at all, unless asked to work out and count the
// same draws without issuing them (SetStatisticsWithoutGl, for tests and benchmarks).
class Renderer final : public EngineService {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Call once with a GL 3.3 core context current (the window's or an OffscreenContext).
    bool InitializeGL(int width, int height, std::string* error);
    // Frees every GL object; call before the context goes away. Headless afterwards.
    void ShutdownGL();
    bool glReady() const { return backend_ != nullptr; }
    // Screen size in pixels (sizes below 1 are ignored). Headless the size follows Screen.
    void Resize(int width, int height);
    int width() const;
    int height() const;

    // The main camera's view, kept until replaced or cleared. Without one only the sky is drawn.
    void SetMainView(const RenderView& view) { view_ = view; }
    void ClearMainView() { view_.reset(); }
    const std::optional<RenderView>& mainView() const { return view_; }

    // Without GL the frame (and the interface's geometry) is worked out only while this is on.
    void SetStatisticsWithoutGl(bool on) { statisticsWithoutGl_ = on; }
    bool statisticsWithoutGl() const { return statisticsWithoutGl_; }

    // Figures of the last drawn frame. Draw calls count mesh and particle draws, shadow pass included.
    // Headless they stay zero unless SetStatisticsWithoutGl is on.
    int drawCallsLastFrame() const { return stats_.drawCalls; }
    int64_t trianglesLastFrame() const { return stats_.triangles; }
    int shadowMapSizeLastFrame() const { return stats_.shadowMapSize; }
    int msaaSamplesLastFrame() const { return stats_.msaaSamples; }
    int renderWidthLastFrame() const { return stats_.renderWidth; }
    int renderHeightLastFrame() const { return stats_.renderHeight; }

    // Writes the finished frame (interface included) as PNG at the end of this frame, replacing
    // the file atomically. Needs GL.
    void RequestScreenshot(std::filesystem::path png);
    bool lastScreenshotOk() const { return lastScreenshotOk_; }

    // The current engine's renderer when it can issue GL calls now, else null.
    static Renderer* CurrentGL();
    const std::shared_ptr<GlTextureSet>& textureSet() const { return textures_; }

    // Works out the frame without drawing it (also used by the Render hook).
    FramePlan Plan();

private:
    struct Stats {
        int drawCalls = 0;
        int64_t triangles = 0;
        int shadowMapSize = 0;
        int msaaSamples = 0;
        int renderWidth = 0, renderHeight = 0;
    };

    void RenderFrame();
    void EndOfFrame();
    MeshEntry* Track(const std::shared_ptr<Mesh>& mesh);
    void SweepMeshes();
    void FitShadow(FramePlan& plan, const Bounds& casters, const Bounds& receivers, float distance) const;

    Engine& engine_;
    int renderHook_ = 0, endHook_ = 0;
    std::unique_ptr<RenderBackend> backend_;
    std::shared_ptr<GlTextureSet> textures_;
    int width_ = 0, height_ = 0;
    std::optional<RenderView> view_;
    Stats stats_;
    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    int64_t frame_ = 0;
    std::optional<std::filesystem::path> screenshot_;
    bool lastScreenshotOk_ = false;
    bool statisticsWithoutGl_ = false;
};

} // namespace hideout
