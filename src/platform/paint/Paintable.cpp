/*
 * Keeps a paint texture per object and finds which of its texels lie inside a world-space sphere.
 * EnsureReady compares texture size, renderer and mesh with what was last set up, and redoes just
 * the stale part. BuildMap turns the mesh's UV layout into a list of texels with object-space
 * points, sorted into a grid. PaintSphere walks the grid cells near the brush, writes pixels and
 * sets dirty_, and ApplyPaint uploads them later. Enabled instances stand in one shared list that
 * the brush reads through All().
 */
#include "platform/paint/Paintable.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"

namespace hideout {

namespace {

// A function-local static is constructed on first use, so the list exists whichever object asks
// for it first.
std::vector<Paintable*>& Registry() {
    static std::vector<Paintable*> all;
    return all;
}

// Upper bound per axis, reached along the longest side of the points' box; shorter sides get fewer
// cells.
constexpr int kCellsPerAxis = 16;

// Twice the signed area of triangle a, b, p, positive when they turn counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Edge(const Vector2& a, const Vector2& b, const Vector2& p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

} // namespace

Paintable::Paintable() { receivesFrameSteps_ = false; }

Paintable::~Paintable() {
    auto& all = Registry();
    // Covers an object destroyed while still listed; when OnDisable has already removed it, this
    // erases nothing.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Paintable*>& Paintable::All() { return Registry(); }

void Paintable::OnCreate() { EnsureReady(); }

void Paintable::OnEnable() { Registry().push_back(this); }

void Paintable::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::shared_ptr<Texture2D> Paintable::paintTexture() {
    EnsureReady();
    return texture_;
}

size_t Paintable::mappedTexelCount() {
    EnsureMap();
    return texels_.size();
}

const Mesh* Paintable::paintableMesh() {
    EnsureReady();
    return meshUsable_ ? mappedMesh_.get() : nullptr;
}

Bounds Paintable::worldBounds() const {
    if (auto* r = GetComponent<MeshRenderer>()) return r->bounds();
    // Without a renderer the box has zero size, so a brush reaches it only when its sphere covers
    // the object's position.
    return Bounds(transform()->position(), Vector3::zero());
}

void Paintable::BuildTexture() {
    texture_ = std::make_shared<Texture2D>(textureSize, textureSize, TextureFormat::RGBA32, false);
    texture_->name = gameObject()->name() + " paint";
    texture_->wrapMode = TextureWrapMode::Clamp;
    texture_->compactWhileUniform = true;
    Clear();
}

// Fills and uploads at once, so no painted texels are left waiting. The texel map stays, since it
// depends on the mesh and the texture size but not on colour.
void Paintable::Clear() {
    if (!texture_) return;
    texture_->Fill(baseColor);
    texture_->Apply();
    dirty_ = false;
}

// Sets the texture up on first use, after a size change and after the renderer appears; drops
// the texel map when the mesh was replaced or changed (EnsureMap builds it again).
bool Paintable::EnsureReady() {
    bool rebuildMap = false;
    // The wanted size is clamped before the comparison, so a textureSize of 0 is compared as 1.
    if (!texture_ || texture_->width() != std::clamp(textureSize, 1, Texture2D::kMaxSize)) {
        BuildTexture();
        // Forgetting the renderer makes the block below run again, otherwise its materials would
        // go on showing the old texture.
        setUpRenderer_.reset();
        rebuildMap = true;
    }
    auto* renderer = GetComponent<MeshRenderer>();
    if (renderer && setUpRenderer_.get() != renderer) {
        // Own copies, so parts sharing a material do not share their paint.
        if (renderer->materials.empty()) renderer->materials.push_back(std::make_shared<Material>());
        for (auto& m : renderer->materials) {
            auto copy = std::make_shared<Material>(m ? *m : Material{});
            copy->mainTexture = texture_;
            m = std::move(copy);
        }
        setUpRenderer_ = renderer;
    }
    auto* filter = GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> mesh = filter ? filter->mesh : nullptr;
    // The pointer test notices a swapped mesh, the version test an edit made to the same mesh
    // object.
    if (mesh != mappedMesh_ || (mesh && mesh->version() != mappedVersion_)) rebuildMap = true;
    if (rebuildMap) {
        mappedMesh_ = mesh;
        mappedVersion_ = mesh ? mesh->version() : 0;
        // One UV per vertex is required because BuildMap and the brush's raycast index uv with
        // vertex indices.
        meshUsable_ = mesh && mesh->IsValid() && mesh->uv.size() == mesh->vertices.size() && !mesh->vertices.empty();
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<Texel>().swap(texels_);
        // Two zero offsets describe a single empty cell, matching the 1 x 1 x 1 grid set next.
        cellStart_.assign(2, 0);
        cells_[0] = cells_[1] = cells_[2] = 1;
        mapBuilt_ = false;
    }
    return meshUsable_;
}

// Kept apart from EnsureReady so that setup and raycasts do not pay for the map. A mesh that
// yields no texels still counts as built and is not tried again until something changes.
bool Paintable::EnsureMap() {
    if (!EnsureReady()) return false;
    if (!mapBuilt_) {
        BuildMap(*mappedMesh_);
        mapBuilt_ = true;
    }
    return true;
}

void Paintable::BuildMap(const Mesh& mesh) {
    const int size = texture_->width();
    const size_t count = static_cast<size_t>(size) * static_cast<size_t>(size);
    std::vector<uint8_t> covered(count, 0);
    std::vector<Vector3> point(count);

    // Every texel whose centre lies in a triangle's UV image takes the matching surface point.
    const float fs = static_cast<float>(size);
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        const Vector2 p0 = mesh.uv[i0] * fs, p1 = mesh.uv[i1] * fs, p2 = mesh.uv[i2] * fs;
        if (!Mathf::IsFinite(p0) || !Mathf::IsFinite(p1) || !Mathf::IsFinite(p2)) continue;
        const float area = Edge(p0, p1, p2);
        if (!(std::fabs(area) > 1e-12f)) continue; // degenerate
        // Dividing by the signed area makes inside weights positive for either winding: area -2
        // and edge value -1 give 0.5.
        const float inv = 1.0f / area;
        // Texel range of the UV box, clamped while still a float.
        auto texel = [size](float f) { return static_cast<int>(std::clamp(f, 0.0f, static_cast<float>(size - 1))); };
        const int x0 = texel(std::floor(std::min({p0.x, p1.x, p2.x}))), x1 = texel(std::ceil(std::max({p0.x, p1.x, p2.x})));
        const int y0 = texel(std::floor(std::min({p0.y, p1.y, p2.y}))), y1 = texel(std::ceil(std::max({p0.y, p1.y, p2.y})));
        const Vector3 &v0 = mesh.vertices[i0], &v1 = mesh.vertices[i1], &v2 = mesh.vertices[i2];
        // Slight tolerance, so that rounding does not leave a texel centre on a shared edge
        // outside both triangles.
        constexpr float kEps = -1e-5f;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Each weight belongs to the corner opposite its edge, and the three add up to 1,
                // so they blend the vertices into the surface point.
                const float w0 = Edge(p1, p2, c) * inv, w1 = Edge(p2, p0, c) * inv, w2 = Edge(p0, p1, c) * inv;
                if (w0 < kEps || w1 < kEps || w2 < kEps) continue;
                const size_t idx = static_cast<size_t>(y) * size + x;
                // Where UV triangles overlap, the first one in index order keeps the texel.
                if (covered[idx]) continue;
                covered[idx] = 1;
                point[idx] = v0 * w0 + v1 * w1 + v2 * w2;
            }
        }
    }

    // One texel of dilation: an empty texel next to a covered one shows that one's point.
    std::vector<uint8_t> mapped = covered;
    // Direct neighbours come before diagonal ones, so the point is borrowed from the closest
    // covered texel.
    static constexpr int kNeighbours[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const size_t idx = static_cast<size_t>(y) * size + x;
            if (covered[idx]) continue;
            for (const auto& n : kNeighbours) {
                const int nx = x + n[0], ny = y + n[1];
                if (nx < 0 || ny < 0 || nx >= size || ny >= size) continue;
                const size_t nidx = static_cast<size_t>(ny) * size + nx;
                // Looks at covered, not mapped, so a texel filled by this pass cannot pass its
                // point on and the border stays one texel wide.
                if (!covered[nidx]) continue;
                point[idx] = point[nidx];
                mapped[idx] = 1;
                break;
            }
        }
    }

    std::vector<Texel> texels;
    Vector3 mn(Mathf::Infinity, Mathf::Infinity, Mathf::Infinity), mx = -mn;
    for (size_t idx = 0; idx < count; ++idx) {
        if (!mapped[idx]) continue;
        texels.push_back({point[idx], static_cast<uint16_t>(idx % size), static_cast<uint16_t>(idx / size)});
        mn = Vector3::Min(mn, point[idx]);
        mx = Vector3::Max(mx, point[idx]);
    }
    // texels_ stays empty here and PaintSphere returns 0 before it touches the grid.
    if (texels.empty()) return;

    // Grid over the points' box, cells about equal in size along the longest side.
    const Vector3 extent = mx - mn;
    const float longest = std::max({extent.x, extent.y, extent.z, 1e-6f});
    const float cell = longest / kCellsPerAxis;
    const float ext[3] = {extent.x, extent.y, extent.z};
    // Extents 4, 1 and 0 give cells of 0.25 and counts of 16, 4 and 1; the flat axis would be 0
    // without the clamp.
    for (int a = 0; a < 3; ++a) cells_[a] = std::clamp(static_cast<int>(std::ceil(ext[a] / cell)), 1, kCellsPerAxis);
    gridMin_ = mn;
    // Worked out again from the rounded counts so the cells fill the box exactly. The lower bound
    // keeps the divisions below away from zero on a flat axis.
    cellSize_ = {std::max(extent.x / cells_[0], 1e-6f), std::max(extent.y / cells_[1], 1e-6f),
                 std::max(extent.z / cells_[2], 1e-6f)};
    auto cellOf = [&](const Vector3& p) {
        // A point on the box's upper face would land one past the last cell; the clamp puts it
        // back.
        const int cx = std::clamp(static_cast<int>((p.x - gridMin_.x) / cellSize_.x), 0, cells_[0] - 1);
        const int cy = std::clamp(static_cast<int>((p.y - gridMin_.y) / cellSize_.y), 0, cells_[1] - 1);
        const int cz = std::clamp(static_cast<int>((p.z - gridMin_.z) / cellSize_.z), 0, cells_[2] - 1);
        return static_cast<size_t>((cz * cells_[1] + cy) * cells_[0] + cx);
    };
    const size_t cellCount = static_cast<size_t>(cells_[0]) * cells_[1] * cells_[2];
    cellStart_.assign(cellCount + 1, 0);
    // Counting sort: counts are stored one slot ahead, then summed. Cells holding 2, 0 and 3
    // texels give 0, 2, 0, 3 and then 0, 2, 2, 5, so cell c owns the range from cellStart_[c] up
    // to cellStart_[c + 1].
    for (const Texel& t : texels) ++cellStart_[cellOf(t.local) + 1];
    for (size_t c = 0; c < cellCount; ++c) cellStart_[c + 1] += cellStart_[c];
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    texels_.resize(texels.size());
    // fill holds the next free place of each cell and moves on as texels are dropped in.
    for (const Texel& t : texels) texels_[fill[cellOf(t.local)]++] = t;
}

int Paintable::PaintSphere(const Vector3& worldCenter, float radius, const Color& color) {
    if (!(radius > 0.0f) || !Mathf::IsFinite(worldCenter) || !EnsureMap() || texels_.empty()) return 0;
    const Matrix4x4 toWorld = transform()->localToWorldMatrix();
    const Matrix4x4 toLocal = toWorld.inverse();
    const Vector3 c = toLocal.MultiplyPoint3x4(worldCenter);
    // World distances from object-space offsets d: |A d|^2 = d . (G d) with G = A^T A.
    float g[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            g[i][j] = toWorld(0, i) * toWorld(0, j) + toWorld(1, i) * toWorld(1, j) + toWorld(2, i) * toWorld(2, j);
    auto sqrWorld = [&g](const Vector3& d) {
        return g[0][0] * d.x * d.x + g[1][1] * d.y * d.y + g[2][2] * d.z * d.z +
               2.0f * (g[0][1] * d.x * d.y + g[0][2] * d.x * d.z + g[1][2] * d.y * d.z);
    };

    // The brush sphere seen in object space is an ellipsoid; walk the cells of its box.
    int lo[3], hi[3];
    const float centre[3] = {c.x, c.y, c.z};
    const float gmin[3] = {gridMin_.x, gridMin_.y, gridMin_.z};
    const float csize[3] = {cellSize_.x, cellSize_.y, cellSize_.z};
    for (int a = 0; a < 3; ++a) {
        // Half the ellipsoid's box along an object axis is the radius times the length of that row
        // of the inverse. With a uniform scale of 2, radius 1 becomes 0.5.
        const float half =
            radius * std::sqrt(toLocal(a, 0) * toLocal(a, 0) + toLocal(a, 1) * toLocal(a, 1) + toLocal(a, 2) * toLocal(a, 2));
        const float from = (centre[a] - half - gmin[a]) / csize[a], to = (centre[a] + half - gmin[a]) / csize[a];
        if (!(to >= 0.0f) || !(from < static_cast<float>(cells_[a]))) return 0; // outside the grid (or NaN)
        // Clamped while still a float, because converting a value beyond the int range is
        // undefined.
        lo[a] = static_cast<int>(std::max(from, 0.0f));
        hi[a] = static_cast<int>(std::min(to, static_cast<float>(cells_[a] - 1)));
    }
    const float r2 = radius * radius;
    // World radius of a cell around its centre: the farthest of its corners.
    const Vector3 h = cellSize_ * 0.5f;
    float cellRadius2 = 0.0f;
    // An offset and its opposite have the same length, so four of the eight corners are enough.
    for (int k = 0; k < 4; ++k) cellRadius2 = std::max(cellRadius2, sqrWorld({(k & 1) ? -h.x : h.x, (k & 2) ? -h.y : h.y, h.z}));
    const float cellRadius = std::sqrt(cellRadius2);
    int painted = 0;
    for (int z = lo[2]; z <= hi[2]; ++z) {
        for (int y = lo[1]; y <= hi[1]; ++y) {
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const size_t cell = static_cast<size_t>((z * cells_[1] + y) * cells_[0] + x);
                const uint32_t begin = cellStart_[cell], end = cellStart_[cell + 1];
                if (begin == end) continue;
                const Vector3 cmin = gridMin_ + Vector3::Scale(cellSize_, Vector3(float(x), float(y), float(z))) - c;
                // When the cell's centre is farther away than both radii together, no texel in it
                // can be reached.
                if (std::sqrt(sqrWorld(cmin + h)) - cellRadius > radius) continue; // wholly outside
                // A cell whose corners are all inside the sphere is inside it whole.
                bool whole = true;
                for (int k = 0; k < 8 && whole; ++k) {
                    const Vector3 corner(cmin.x + ((k & 1) ? cellSize_.x : 0.0f), cmin.y + ((k & 2) ? cellSize_.y : 0.0f),
                                         cmin.z + ((k & 4) ? cellSize_.z : 0.0f));
                    whole = sqrWorld(corner) <= r2;
                }
                for (uint32_t i = begin; i < end; ++i) {
                    const Texel& t = texels_[i];
                    // Cells known to be wholly inside skip the distance test for each texel.
                    if (!whole && sqrWorld(t.local - c) > r2) continue;
                    texture_->SetPixel(t.x, t.y, color);
                    ++painted;
                }
            }
        }
    }
    if (painted) dirty_ = true;
    return painted;
}

void Paintable::ApplyPaint() {
    // Returns early when no stroke has painted since the last upload, so a spare call costs
    // nothing.
    if (!dirty_ || !texture_) return;
    texture_->Apply();
    dirty_ = false;
}

} // namespace hideout
