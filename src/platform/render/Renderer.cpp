/*
 * Turns the scene's components into a FramePlan once a frame and hands it to the backend.
 * RenderFrame, run by the Render hook, calls Plan, which culls against the main view, fills the
 * draw lists and lets FitShadow place the light's box; Track keeps the cached mesh entries in step
 * with their GL copies. EndOfFrame serves a pending screenshot once the frame is finished.
 * InitializeGL and ShutdownGL switch between drawing and headless work. GL names mean something
 * only in the context recorded in textures_, so drawing first checks that it is current.
 */
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/render/Cursor.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Light.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Texture2D.h"

namespace hideout {

namespace {

// The buffers of a dead mesh can stay allocated for up to this many frames before SweepMeshes
// finds them.
constexpr int kSweepEveryFrames = 120;

// A point is on the inner side when a*x + b*y + c*z + d >= 0. The normal is not scaled to unit
// length, so the sum is good for its sign, not as a distance.
struct Plane {
    float a, b, c, d;
};

// The six planes of a GL clip transform, pointing inwards.
void FrustumPlanes(const Matrix4x4& m, Plane out[6]) {
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    // A clip-space point is inside when -w <= x <= w, and likewise for y and z. The left test x +
    // w >= 0 is the dot product of r3 + r0 with the point, and the other five follow the same way.
    const Vector4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) out[i] = {p[i].x, p[i].y, p[i].z, p[i].w};
}

// Tests, for each plane, the box corner lying farthest along its normal; if that one is outside,
// so is the whole box. With normal (1, 0, 0) and d = -5, a box ending at x = 4 gives -1 and is
// rejected. A box near a frustum edge can pass without being visible, which costs a draw but loses
// nothing.
bool BoxInside(const Plane planes[6], const Bounds& b) {
    const Vector3 mn = b.min(), mx = b.max();
    for (int i = 0; i < 6; ++i) {
        const Plane& p = planes[i];
        const float x = p.a >= 0 ? mx.x : mn.x, y = p.b >= 0 ? mx.y : mn.y, z = p.c >= 0 ? mx.z : mn.z;
        if (p.a * x + p.b * y + p.c * z + p.d < 0.0f) return false;
    }
    return true;
}

// Encloses all eight transformed corners, as rotation can make any of them the extreme one. The
// bits of i pick max over min for x, y and z, so i = 5 is (max, min, max). The result can be
// larger than the mesh itself needs.
Bounds WorldBounds(const Bounds& local, const Matrix4x4& m) {
    const Vector3 mn = local.min(), mx = local.max();
    Bounds world(m.MultiplyPoint3x4(mn), Vector3::zero());
    for (int i = 1; i < 8; ++i)
        world.Encapsulate(m.MultiplyPoint3x4({(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z}));
    return world;
}

// Shared by whatever has no material of its own. It lives until the program ends, so draw items
// can keep its address.
Material& FallbackMaterial() {
    static Material m;
    return m;
}

} // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
    renderHook_ = engine_.AddHook(
        FramePhase::Render, [this] { RenderFrame(); }, 0);
    endHook_ = engine_.AddHook(
        FramePhase::EndOfFrame, [this] { EndOfFrame(); }, 0);
}

Renderer::~Renderer() {
    // The hooks capture this, so they must be gone before the members they use.
    engine_.RemoveHook(renderHook_);
    engine_.RemoveHook(endHook_);
    ShutdownGL();
    Cursor::Reset();
}

bool Renderer::InitializeGL(int width, int height, std::string* error) {
    if (backend_) return true;
    void* context = SDL_GL_GetCurrentContext();
    if (!context) {
        if (error) *error = "no GL context is current";
        return false;
    }
    // Kept local until it has initialised, so a failure leaves backend_ null and the renderer
    // headless.
    auto backend = std::make_unique<RenderBackend>();
    if (!backend->Initialize(error)) return false;
    backend_ = std::move(backend);
    textures_ = std::make_shared<GlTextureSet>();
    textures_->context = context;
    // Buffers belong to a context, so meshes tracked before this call have to be uploaded again by
    // Track.
    for (auto& [mesh, entry] : meshes_) entry.uploadedVersion = 0;
    Resize(width, height);
    Cursor::ApplyToWindow();
    return true;
}

void Renderer::ShutdownGL() {
    if (!backend_) return;
    // Under another context the same numbers could name unrelated objects, so names are deleted
    // only when this one is current and otherwise just forgotten.
    const bool current = textures_ && SDL_GL_GetCurrentContext() == textures_->context;
    if (textures_) {
        // Textures can outlive the renderer, so they are told here that their GL name and set are
        // gone.
        for (Texture2D* t : textures_->live) {
            if (current && t->glName_) glDeleteTextures(1, &t->glName_);
            t->glName_ = 0;
            t->glSet_.reset();
        }
        textures_.reset();
    }
    for (auto& [mesh, entry] : meshes_) {
        if (current) backend_->Release(entry);
        entry.vao = entry.vbo = entry.ibo = 0;
        entry.uploadedVersion = 0;
    }
    if (current) {
        backend_.reset();
    } else {
        // The context is gone, and its objects with it; the backend must not call GL.
        Log::Warning("Renderer: GL shut down without its context; its objects went with the context");
        backend_->Abandon();
        backend_.reset();
    }
}

void Renderer::Resize(int width, int height) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    Screen::SetSize(width, height);
}

int Renderer::width() const { return backend_ && width_ > 0 ? width_ : Screen::width(); }
int Renderer::height() const { return backend_ && height_ > 0 ? height_ : Screen::height(); }

Renderer* Renderer::CurrentGL() {
    Engine* e = Engine::TryCurrent();
    Renderer* r = e ? e->FindService<Renderer>() : nullptr;
    // GL calls go to whichever context the thread has current, so owning a backend is not enough.
    if (!r || !r->backend_ || !r->textures_ || SDL_GL_GetCurrentContext() != r->textures_->context) return nullptr;
    return r;
}

void Renderer::RequestScreenshot(std::filesystem::path png) { screenshot_ = std::move(png); }

// Refreshes a mesh's entry in three steps: identity, then bounds and validity, then the GL copy.
// An unchanged mesh costs little more than a lookup. The returned pointer survives later
// insertions, since unordered_map does not move its elements, and lasts until SweepMeshes erases
// the entry.
MeshEntry* Renderer::Track(const std::shared_ptr<Mesh>& mesh) {
    MeshEntry& e = meshes_[mesh.get()];
    if (e.owner.lock() != mesh) {
        // New, or a new mesh at the address of a freed one.
        if (backend_) backend_->Release(e);
        e = MeshEntry{};
        e.owner = mesh;
    }
    if (e.version != mesh->version()) {
        // Stored before the checks, so a broken mesh is warned about once per version and not
        // every frame.
        e.version = mesh->version();
        mesh->RecalculateBounds();
        const bool valid = mesh->IsValid();
        if (!valid) Log::Warning("Renderer: mesh \"" + mesh->name + "\" has mismatched arrays or indices; not drawn");
        // A consistent but empty mesh is skipped without a warning.
        e.valid = valid && !mesh->vertices.empty() && !mesh->indices.empty();
    }
    if (backend_ && e.valid && e.uploadedVersion != e.version) backend_->Upload(e, *mesh);
    return &e;
}

void Renderer::SweepMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            // The entry holds the last record of these buffers, so they are released before it is
            // erased.
            if (backend_) backend_->Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

// Places an orthographic box in light space. Sideways it covers the overlap of the near view
// frustum and the receivers, where shadows can be seen; in depth it starts at the casters, which
// may stand outside the view and still shade it. If that leaves nothing to cover, it turns
// plan.shadows off instead.
void Renderer::FitShadow(FramePlan& plan, const Bounds& casters, const Bounds& receivers, float distance) const {
    const Vector3 dir = plan.lightDirection;
    // The up vector must not be parallel to the light, so one within about 8 degrees of vertical
    // uses forward instead.
    const Quaternion lightRotation = Quaternion::LookRotation(dir, std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up());
    // Rotation alone keeps the world's origin and scale, so lengths in light space are world
    // units.
    const Matrix4x4 worldToLight = Matrix4x4::Rotate(lightRotation.Inverse());
    auto lightBox = [&](const Bounds& b) { return WorldBounds(b, worldToLight); };

    // The near part of the view frustum, in light space.
    const RenderView& v = plan.view;
    const float aspect = plan.viewportPixels.width / std::max(1.0f, plan.viewportPixels.height);
    const float nearD = std::max(v.nearClip, 1e-3f);
    // The max keeps the upper limit from falling below the lower one, for which std::clamp is
    // undefined.
    const float farD = std::clamp(distance, nearD + 0.01f, std::max(v.farClip, nearD + 0.01f));
    Bounds frustum;
    bool first = true;
    for (float d : {nearD, farD}) {
        // With a 60 degree view and d = 10, halfH is tan(30) * 10, about 5.77. An orthographic
        // view is equally large at both depths.
        const float halfH = v.orthographic ? v.orthographicSize : std::tan(v.fieldOfView * 0.5f * Mathf::Deg2Rad) * d;
        const float halfW = halfH * aspect;
        for (int i = 0; i < 4; ++i) {
            const Vector3 cam((i & 1) ? halfW : -halfW, (i & 2) ? halfH : -halfH, d);
            const Vector3 l = worldToLight.MultiplyPoint3x4(plan.cameraToWorld.MultiplyPoint3x4(cam));
            if (first)
                frustum = Bounds(l, Vector3::zero()), first = false;
            else
                frustum.Encapsulate(l);
        }
    }
    const Bounds r = lightBox(receivers), c = lightBox(casters);
    const Vector3 lo = Vector3::Max(frustum.min(), r.min()), hi = Vector3::Min(frustum.max(), r.max());
    if (lo.x >= hi.x || lo.y >= hi.y) {
        plan.shadows = false;
        return;
    }
    // Light travels towards +z here, so the nearest caster sets the start of the range, with one
    // unit to spare.
    const float nearZ = c.min().z - 1.0f;
    // Only x and y were checked for overlap, so hi.z can lie below lo.z; the larger one is taken.
    const float farZ = std::max(hi.z, lo.z) + 1.0f;
    if (farZ <= nearZ) {
        plan.shadows = false;
        return;
    }
    // A square map moved in whole texels, so edges do not crawl as the camera moves.
    const float size = std::max(hi.x - lo.x, hi.y - lo.y) * 1.02f;
    // A size of 20.48 on a 2048 map gives texels of 0.01, and a centre at 3.1234 snaps to 3.12.
    // The 2 percent added to the size leaves room for that shift of up to half a texel.
    const float texel = size / static_cast<float>(plan.shadowMapSize);
    const float cx = std::round((lo.x + hi.x) * 0.5f / texel) * texel;
    const float cy = std::round((lo.y + hi.y) * 0.5f / texel) * texel;
    const float h = size * 0.5f;
    plan.lightViewProjection = Matrix4x4::Ortho(cx - h, cx + h, cy - h, cy + h, nearZ, farZ) * RenderView::ToGlView(worldToLight);
    plan.shadowTexelWorld = texel;
    plan.shadowDepthRange = farZ - nearZ;
}

// The order matters. The light comes before the meshes, because unseen meshes are kept only if
// they may cast shadows; fitting the shadow comes after them, because it needs the boxes of all
// casters and receivers. Issues no draws, though Track may upload meshes.
FramePlan Renderer::Plan() {
    FramePlan plan;
    const QualityLevel& q = QualitySettings::current();
    plan.width = width();
    plan.height = height();
    plan.renderWidth = std::max(1, static_cast<int>(std::lround(plan.width * q.resolutionScale)));
    plan.renderHeight = std::max(1, static_cast<int>(std::lround(plan.height * q.resolutionScale)));
    plan.msaaSamples = q.msaaSamples;
    plan.fxaa = q.fxaa;
    plan.viewportPixels = Rect(0, 0, float(plan.renderWidth), float(plan.renderHeight));
    // The sizes and the full-frame viewport are already set, which is what a frame without a
    // camera needs.
    if (!view_) return plan;

    const RenderView& v = *view_;
    const float vx = Mathf::Clamp01(v.viewport.x), vy = Mathf::Clamp01(v.viewport.y);
    // The viewport is cut at the screen edge, not moved: x = 0.75 with width 0.5 leaves a width of
    // 0.25.
    const float vw = Mathf::Clamp(v.viewport.width, 0.0f, 1.0f - vx), vh = Mathf::Clamp(v.viewport.height, 0.0f, 1.0f - vy);
    const Rect px(std::round(vx * plan.renderWidth), std::round(vy * plan.renderHeight), std::round(vw * plan.renderWidth),
                  std::round(vh * plan.renderHeight));
    // Less than a pixel counts as no view, which also keeps the aspect division below from
    // dividing by zero.
    if (px.width < 1 || px.height < 1) return plan;
    plan.hasView = true;
    plan.view = v;
    plan.viewportPixels = px;
    plan.viewProjection = v.GlViewProjection(px.width / px.height);
    plan.cameraToWorld = v.worldToCamera.inverse();
    plan.cameraPosition = plan.cameraToWorld.GetPosition();
    Plane planes[6];
    FrustumPlanes(plan.viewProjection, planes);

    if (Light* light = Light::MainDirectional()) {
        plan.hasLight = true;
        plan.lightDirection = light->direction().normalized();
        plan.lightColor = light->color.linear() * std::max(0.0f, light->intensity);
        // Only a first answer: it turns false later if nothing casts or receives, or if the box
        // cannot be fitted.
        plan.shadows = light->shadows != LightShadows::None && q.shadowMapSize > 0 && light->shadowStrength > 0.0f;
        plan.softShadows = light->shadows == LightShadows::Soft && q.softShadows;
        plan.shadowStrength = light->shadowStrength;
        plan.shadowMapSize = plan.shadows ? q.shadowMapSize : 0;
    }

    // Casters wait here with their bounds, because the light's planes are unknown until FitShadow
    // has run.
    struct Candidate {
        DrawItem item;
        Bounds bounds;
    };
    std::vector<Candidate> casters;
    Bounds casterBox, receiverBox;
    bool anyCaster = false, anyReceiver = false;

    for (MeshRenderer* mr : MeshRenderer::All()) {
        if (!mr->isActiveAndEnabled()) continue;
        GameObject* go = mr->gameObject();
        // Masking with 31 keeps the shift inside the 32-bit mask, as a larger shift is undefined.
        if (!(v.cullingMask & (1u << (go->layer() & 31)))) continue;
        auto* filter = go->GetComponent<MeshFilter>();
        if (!filter || !filter->mesh) continue;
        MeshEntry* entry = Track(filter->mesh);
        if (!entry->valid) continue;
        const Mesh& mesh = *filter->mesh;
        const Matrix4x4 model = mr->transform()->localToWorldMatrix();
        const Bounds world = WorldBounds(mesh.bounds(), model);
        const bool visible = BoxInside(planes, world);
        const bool casts = plan.shadows && mr->castShadows;
        // A mesh outside the view can still throw its shadow into it.
        if (!visible && !casts) continue;
        const float distance = (world.center - plan.cameraPosition).magnitude();
        for (size_t s = 0; s < mesh.subMeshCount(); ++s) {
            const Mesh::SubMesh sub = mesh.subMesh(s);
            if (sub.indexCount < 3) continue;
            // Submeshes beyond the list share the last material: with two materials, submesh 3
            // uses index 1.
            const Material* material =
                mr->materials.empty() ? &FallbackMaterial() : mr->materials[std::min(s, mr->materials.size() - 1)].get();
            if (!material) material = &FallbackMaterial();
            // Leftover indices that make no whole triangle are cut off, so 10 indices draw 9.
            DrawItem item{entry, material, sub.firstIndex,    sub.indexCount - sub.indexCount % 3,
                          model, distance, mr->receiveShadows};
            if (visible) {
                (material->transparent ? plan.transparent : plan.opaque).push_back(item);
                plan.triangles += item.indexCount / 3;
            }
            if (casts && !material->transparent) casters.push_back({item, world});
        }
        if (casts) {
            if (!anyCaster)
                casterBox = world, anyCaster = true;
            else
                casterBox.Encapsulate(world);
        }
        if (visible && mr->receiveShadows) {
            if (!anyReceiver)
                receiverBox = world, anyReceiver = true;
            else
                receiverBox.Encapsulate(world);
        }
    }
    // Near meshes first, so the depth test can reject hidden pixels behind them.
    std::sort(plan.opaque.begin(), plan.opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
    // Blending needs what lies behind to be drawn already. Submeshes of one mesh share a distance,
    // and the stable sort keeps them in order.
    std::stable_sort(plan.transparent.begin(), plan.transparent.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    if (plan.shadows && anyCaster && anyReceiver) {
        FitShadow(plan, casterBox, receiverBox, q.shadowDistance);
    } else {
        plan.shadows = false;
    }
    if (plan.shadows) {
        Plane lightPlanes[6];
        FrustumPlanes(plan.lightViewProjection, lightPlanes);
        // Casters outside the fitted box cannot reach the visible receivers. Those kept add to the
        // triangle count again, since a visible caster is drawn in both passes.
        for (const auto& c : casters)
            if (BoxInside(lightPlanes, c.bounds)) {
                plan.casters.push_back(c.item);
                plan.triangles += c.item.indexCount / 3;
            }
        if (plan.casters.empty()) plan.shadows = false;
    }
    // Shadows may have been dropped after the size was set, so it is cleared to match.
    if (!plan.shadows) plan.shadowMapSize = 0;

    for (ParticleSystem* ps : ParticleSystem::All()) {
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0) continue;
        if (!(v.cullingMask & (1u << (ps->gameObject()->layer() & 31)))) continue;
        if (!BoxInside(planes, ps->bounds())) continue;
        plan.particles.push_back(ps);
        // Each particle counts as a quad of two triangles.
        plan.triangles += 2 * ps->particleCount();
    }
    plan.drawCalls = static_cast<int>(plan.opaque.size() + plan.transparent.size() + plan.casters.size() + plan.particles.size());
    return plan;
}

void Renderer::RenderFrame() {
    // Runs before Plan, because draw items point into meshes_ and an erase in between would leave
    // them dangling.
    if (++frame_ % kSweepEveryFrames == 0) SweepMeshes();
    if (backend_ && SDL_GL_GetCurrentContext() != textures_->context) {
        Log::Warning("Renderer: its GL context is not current; frame skipped");
        return;
    }
    if (!backend_ && !statisticsWithoutGl_) {
        stats_ = {};
        return;
    }
    FramePlan plan = Plan();
    // The braces fill Stats by position, so this order must match its declaration.
    stats_ = {plan.drawCalls, plan.triangles, plan.shadowMapSize, plan.msaaSamples, plan.renderWidth, plan.renderHeight};
    if (backend_) backend_->Draw(plan);
}

void Renderer::EndOfFrame() {
    if (!screenshot_) return;
    const std::filesystem::path path = *screenshot_;
    // Cleared before anything can fail, so a failed request is reported once and not tried again
    // next frame.
    screenshot_.reset();
    lastScreenshotOk_ = false;
    if (!CurrentGL()) {
        Log::Error("Screenshot " + path.string() + " not taken: the renderer has no GL");
        return;
    }
    const int w = width(), h = height();
    std::vector<std::uint8_t> rgba;
    if (!backend_->ReadFrame(w, h, rgba)) {
        Log::Error("Screenshot " + path.string() + " not taken: the frame could not be read");
        return;
    }
    // Files start with the top row; GL gives the bottom row first.
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Output row 0 of a 1080-row frame comes from source row 1079. Pixels shrink from 4 bytes
        // to 3 as alpha is dropped.
        const std::uint8_t* src = &rgba[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4];
        std::uint8_t* dst = &rows[static_cast<size_t>(y) * static_cast<size_t>(w) * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    const std::string png = ImageCodec::EncodePng(w, h, 3, rows.data());
    if (png.empty()) {
        Log::Error("Screenshot " + path.string() + " not taken: PNG encoding failed");
        return;
    }
    lastScreenshotOk_ = FileUtil::WriteFileAtomic(path, png);
    if (lastScreenshotOk_) Log::Info("Screenshot written: " + path.string());
}

} // namespace hideout
