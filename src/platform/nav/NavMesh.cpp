/*
 * Bakes triangles into a one-tile Detour mesh, answers queries on it and steps the registered
 * agents once per Navigation phase. A bake runs through measuring, configuring, rasterising,
 * regions, polygons and the tile; each stage returns an empty string on success or the reason it
 * stopped. The finished mesh replaces the old one in a single move, so a failed bake leaves the
 * previous one in use. Queries snap points to a polygon first and pass that reference on, with 0
 * meaning none. Agents and obstacles are held as plain pointers, which the avoidance code reads
 * and the destructor detaches.
 */
#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"

namespace hideout {

namespace {

// The longest chain of polygons a path may hold. Detour keeps the start of a longer one, so Path
// reports it as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxCorners = 256;
// Bounds the nodes one search may open. When they run out, Detour returns the best route found so
// far, not a failure.
constexpr int kMaxQueryNodes = 2048;
// One tile holds the whole level; beyond this many cells the bake is refused (raise the cell size).
constexpr long long kMaxCells = 4LL * 1024 * 1024;

// Recast's messages, kept so a failed bake can say why.
class BuildContext final : public rcContext {
public:
    // The base constructor's false turns both logging and timers off; logging alone is turned on
    // again.
    BuildContext() : rcContext(false) { enableLog(true); }
    std::string lastError;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Each error replaces the one before, so a failed step reports its latest. A negative
        // length would become a huge size_t, hence the clamp.
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(std::max(len, 0)));
    }
};

// Recast and Detour allocate through their own allocators, so their objects must go back through
// the matching free functions, not through delete.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct NavDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter filter;
    // Detour's polygon flags are 16 bits wide, so the upper half of the mask is dropped: -1
    // becomes 0xffff and admits any flagged polygon. Baked polygons carry flag 1, so a mask
    // without its lowest bit, such as 2, finds nothing.
    filter.setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xffffu));
    filter.setExcludeFlags(0);
    return filter;
}

Vector3 FromArray(const float* v) { return {v[0], v[1], v[2]}; }

bool Positive(float v) { return std::isfinite(v) && v > 0.0f; }

using HeightfieldPtr = std::unique_ptr<rcHeightfield, HeightfieldDeleter>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, CompactDeleter>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, PolyMeshDeleter>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, DetailDeleter>;

// What a bake makes: the one-tile Detour mesh, its query and the size of the baked box.
struct BakedMesh {
    // Declared before the query, which points into it: members are destroyed in reverse order, so
    // the query goes first.
    std::unique_ptr<dtNavMesh, NavDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    float extent = 0.0f;
    float cellSize = 0.0f;
};

// Rejects NaN and infinity along with out-of-range values. The cell sizes and both cell budgets
// are divisors later on, so none may be zero.
bool ValidSettings(const NavMeshBuildSettings& s) {
    return Positive(s.agentRadius) && Positive(s.agentHeight) && std::isfinite(s.agentMaxClimb) && s.agentMaxClimb >= 0.0f &&
           std::isfinite(s.agentMaxSlope) && s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f && Positive(s.cellSize) &&
           Positive(s.cellHeight) && std::isfinite(s.maxGridCells) && s.maxGridCells >= 1.0 && std::isfinite(s.maxRasterCells) &&
           s.maxRasterCells >= 1.0;
}

// The box around the sources' vertices (of those with triangles); the first fault in their geometry otherwise.
std::string MeasureSources(const std::vector<NavMeshBuildSource>& sources, float bmin[3], float bmax[3]) {
    // The caller passes bmin at FLT_MAX and bmax at -FLT_MAX, so the first vertex sets both. Once
    // this returns an empty string, the later steps can index vertices without checking again.
    size_t triangles = 0;
    for (const auto& src : sources) {
        if (src.indices.size() % 3 != 0) return "index count is not a multiple of three";
        for (uint32_t i : src.indices)
            if (i >= src.vertices.size()) return "index out of range";
        // Loose vertices without triangles must not stretch the box, as a larger box can force
        // larger cells.
        if (src.indices.empty()) continue;
        for (const Vector3& v : src.vertices) {
            if (!Mathf::IsFinite(v)) return "non-finite vertex";
            bmin[0] = std::min(bmin[0], v.x), bmin[1] = std::min(bmin[1], v.y), bmin[2] = std::min(bmin[2], v.z);
            bmax[0] = std::max(bmax[0], v.x), bmax[1] = std::max(bmax[1], v.y), bmax[2] = std::max(bmax[2], v.z);
        }
        triangles += src.indices.size() / 3;
    }
    return triangles == 0 ? "no geometry" : "";
}

// Downward faces at the very bottom of the level (under the floor) can be no one's ceiling: they
// are left out, they are a large share of the rasterising.
bool UnderTheLevel(const Vector3& a, const Vector3& b, const Vector3& c, float lowest, float cellHeight) {
    // With the lowest point at 0 and a cell height of 0.2, a downward triangle reaching up to 0.15
    // is dropped and one reaching 0.25 is kept.
    return Vector3::Cross(b - a, c - a).y < 0.0f && std::max({a.y, b.y, c.y}) <= lowest + cellHeight;
}

// The cell size for these sources: the settings' one, or larger where the grid over the box or the
// cells the rasterised triangles cover would pass their bound at it.
float CellSizeFor(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s, const float bmin[3],
                  const float bmax[3]) {
    // A triangle covers about its area seen from above in cells, and a cell per cell size of its
    // extent along x and z (a wall seen from above is a line).
    double area = 0.0, extent = 0.0;
    for (const auto& src : sources) {
        for (size_t t = 0; t + 2 < src.indices.size(); t += 3) {
            const Vector3& a = src.vertices[src.indices[t]];
            const Vector3& b = src.vertices[src.indices[t + 1]];
            const Vector3& c = src.vertices[src.indices[t + 2]];
            // Rasterize drops the same triangles by the same test, so the estimate counts what
            // will really be drawn.
            if (UnderTheLevel(a, b, c, bmin[1], s.cellHeight)) continue;
            // Half the y part of the cross product is the triangle's area projected on the ground;
            // a vertical wall adds nothing here and counts through its extent instead.
            area += 0.5 * std::fabs(static_cast<double>(Vector3::Cross(b - a, c - a).y));
            extent += std::max({a.x, b.x, c.x}) - std::min({a.x, b.x, c.x}) + std::max({a.z, b.z, c.z}) - std::min({a.z, b.z, c.z});
        }
    }
    const double grid = static_cast<double>(bmax[0] - bmin[0]) * static_cast<double>(bmax[2] - bmin[2]);
    // The smallest size with area / size^2 + extent / size within the bound.
    const double r = s.maxRasterCells;
    // The positive root of r * size^2 - extent * size - area = 0. With r 100, area 600 and extent
    // 100 it is (100 + 500) / 200 = 3, and 600 / 9 + 100 / 3 is again 100 cells.
    const double raster = (extent + std::sqrt(extent * extent + 4.0 * r * area)) / (2.0 * r);
    // The largest of three lower limits satisfies them all. For the grid, a box of 100 by 100 with
    // 40000 cells allowed needs sqrt(10000 / 40000) = 0.5.
    return static_cast<float>(std::max({static_cast<double>(s.cellSize), std::sqrt(grid / s.maxGridCells), raster}));
}

// Recast's grid over the box for the agent; a level or agent the one tile cannot hold is refused.
std::string MakeConfig(const NavMeshBuildSettings& s, float cellSize, const float bmin[3], const float bmax[3], rcConfig& cfg) {
    cfg = rcConfig{};
    cfg.cs = cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded against the agent, so the mesh doesn't promise room it lacks: at a cell height of
    // 0.25, a height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1. Recast needs at least 3
    // cells of height.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / s.cellHeight)));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cellSize));
    // Recast wants this in cells: 12 units are 48 cells at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Both areas are in cells, so they grow with the cell size: 64 cells of 0.25 cover 4 square
    // units. Smaller isolated regions are dropped, and regions below the merge area are joined to
    // a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cellSize * 6.0f;
    cfg.detailSampleMaxError = s.cellHeight;
    rcVcopy(cfg.bmin, bmin);
    rcVcopy(cfg.bmax, bmax);
    // Recast puts a surface on the top of its voxel: start the grid just below a voxel boundary so
    // floors at whole cell heights above the lowest point stay where they are instead of rising a cell.
    cfg.bmin[1] -= s.cellHeight * 0.99f;
    // With a lowest point of 0 and a cell height of 0.2, the grid now starts at -0.198, and a
    // floor at 0 lands on the first voxel's top, 0.002. The cells are counted in floating point,
    // so a huge level is refused before rcCalcGridSize turns the sizes into ints.
    const double cellsX = std::ceil((cfg.bmax[0] - cfg.bmin[0]) / cellSize);
    const double cellsZ = std::ceil((cfg.bmax[2] - cfg.bmin[2]) / cellSize);
    if (cellsX * cellsZ > static_cast<double>(kMaxCells) || cellsX > 65000 || cellsZ > 65000)
        return "level too large for the cell size";
    // Recast's compact spans store the clearance above them in eight bits, so a height beyond 255
    // cells could not be compared with it.
    if (cfg.walkableRadius >= 255 || cfg.walkableClimb > 0xff || cfg.walkableHeight > 0xff)
        return "agent too large for the cell size";
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // rcCalcGridSize rounds to the nearest cell, so a level narrower than half a cell would get a
    // grid of width 0.
    cfg.width = std::max(cfg.width, 1);
    cfg.height = std::max(cfg.height, 1);
    return {};
}

// Rasterises the sources' triangles (the walkable ones marked) into the heightfield.
std::string Rasterize(BuildContext& ctx, const std::vector<NavMeshBuildSource>& sources, const rcConfig& cfg, float lowest,
                      rcHeightfield& solid) {
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    for (const auto& src : sources) {
        if (src.indices.empty()) continue;
        const int nv = static_cast<int>(src.vertices.size());
        const int nt = static_cast<int>(src.indices.size() / 3);
        tris.assign(src.indices.begin(), src.indices.end());
        // Triangles start as unwalkable, and those of a source not marked walkable stay so. They
        // are still rasterised, because they block the way and limit the headroom below them.
        areas.assign(static_cast<size_t>(nt), RC_NULL_AREA);
        // Recast reads the vertices as one flat float array, which the assertion below makes
        // possible. The first element exists, because a source with indices has passed the range
        // check.
        const float* verts = &src.vertices[0].x;
        static_assert(sizeof(Vector3) == 3 * sizeof(float));
        if (src.walkable) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nv, tris.data(), nt, areas.data());
        // Packs the kept triangles to the front in place. kept can't pass t, so no triangle is
        // overwritten before it is read, and its area moves along with it.
        int kept = 0;
        for (int t = 0; t < nt; ++t) {
            const Vector3& a = src.vertices[static_cast<size_t>(tris[t * 3])];
            const Vector3& b = src.vertices[static_cast<size_t>(tris[t * 3 + 1])];
            const Vector3& c = src.vertices[static_cast<size_t>(tris[t * 3 + 2])];
            if (UnderTheLevel(a, b, c, lowest, cfg.ch)) continue;
            std::copy_n(&tris[t * 3], 3, &tris[kept * 3]);
            areas[static_cast<size_t>(kept++)] = areas[static_cast<size_t>(t)];
        }
        if (kept == 0) continue;
        if (!rcRasterizeTriangles(&ctx, verts, nv, tris.data(), areas.data(), kept, solid, cfg.walkableClimb))
            return "rasterising failed " + ctx.lastError;
    }
    return {};
}

// The walkable spans of the rasterised sources, compacted, eroded by the agent's radius and cut into regions.
std::string BuildRegions(BuildContext& ctx, const std::vector<NavMeshBuildSource>& sources, const rcConfig& cfg, float lowest,
                         NavMeshPartition partition, CompactPtr& chf) {
    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return "out of memory for the heightfield";
    if (std::string why = Rasterize(ctx, sources, cfg, lowest, *solid); !why.empty()) return why;
    // The order matters: the first filter makes low steps within the climb walkable, and the next
    // two take away ledges and spans without headroom. Run last, it could bring back spans they
    // had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    chf.reset(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return "compacting failed " + ctx.lastError;
    // The compact form replaces the solid one from here on, so its memory is released before the
    // region work allocates more.
    solid.reset();
    // Pulls the walkable area back from its edges by the agent's radius, so queries can treat the
    // agent as a point.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return "erosion failed " + ctx.lastError;
    // Monotone partitioning works straight from the spans. The other way needs the distance field
    // first, and the && skips the regions if that fails. The border is 0 because there is no
    // neighbouring tile to overlap.
    const bool regions =
        partition == NavMeshPartition::Monotone
            ? rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)
            : rcBuildDistanceField(&ctx, *chf) && rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    if (!regions) return "regions failed " + ctx.lastError;
    return {};
}

// The regions' outlines as polygons with their detail mesh, every polygon of area 0.
std::string BuildPolygons(BuildContext& ctx, const rcConfig& cfg, rcCompactHeightfield& chf, PolyMeshPtr& pmesh,
                          DetailPtr& dmesh) {
    std::unique_ptr<rcContourSet, ContourDeleter> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return "contours failed " + ctx.lastError;
    pmesh.reset(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return "polygons failed " + ctx.lastError;
    dmesh.reset(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return "detail mesh failed " + ctx.lastError;
    // Detour's tile builder refuses both of these cases too, but returns only false; checking here
    // gives the caller a reason.
    if (pmesh->npolys == 0) return "nothing walkable";
    if (pmesh->nverts >= 0xffff) return "too many vertices for one tile";

    // Area 0 ("Walkable") with its flag bit, so area masks work as filter flags.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // The query filter tests the flags, not the area number. A polygon with flags of 0 would
        // match no mask at all.
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }
    return {};
}

// The Detour tile of the polygons and a query on it.
std::string CreateDetourMesh(const NavMeshBuildSettings& s, const rcConfig& cfg, const rcPolyMesh& pmesh,
                             const rcPolyMeshDetail& dmesh, BakedMesh& baked) {
    // Zeroed, so the tile has no off-mesh connections and sits at tile position 0, 0. The agent's
    // sizes go in as world units, unlike the cell counts in cfg.
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The bounding-volume tree lets nearest-polygon searches skip most of the tile.
    params.buildBvTree = true;

    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return "tile data failed";
    std::unique_ptr<dtNavMesh, NavDeleter> nav(dtAllocNavMesh());
    if (!nav) {
        dtFree(navData);
        return "out of memory";
    }
    // With this flag a successful init hands navData to the mesh, which frees it with the tile.
    // Until then it belongs to this function, hence the dtFree on both failure paths.
    if (dtStatusFailed(nav->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        return "mesh init failed";
    }
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    // The query keeps the mesh's address. Moving the owning pointers afterwards is fine, because
    // the mesh object itself stays where it is.
    if (!query || dtStatusFailed(query->init(nav.get(), kMaxQueryNodes))) return "query init failed";
    baked.mesh = std::move(nav);
    baked.query = std::move(query);
    return {};
}

// Recast's steps from the sources to a Detour mesh; the step that failed otherwise.
std::string BakeMesh(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s, BakedMesh& baked) {
    if (!ValidSettings(s)) return "bad settings";
    float bmin[3] = {FLT_MAX, FLT_MAX, FLT_MAX};
    float bmax[3] = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    if (std::string why = MeasureSources(sources, bmin, bmax); !why.empty()) return why;
    rcConfig cfg;
    if (std::string why = MakeConfig(s, CellSizeFor(sources, s, bmin, bmax), bmin, bmax, cfg); !why.empty()) return why;

    BuildContext ctx;
    CompactPtr chf;
    // Passes the measured bottom, not cfg.bmin[1], which MakeConfig has lowered by almost a cell;
    // CellSizeFor used the measured one as well.
    if (std::string why = BuildRegions(ctx, sources, cfg, bmin[1], s.partition, chf); !why.empty()) return why;
    PolyMeshPtr pmesh;
    DetailPtr dmesh;
    if (std::string why = BuildPolygons(ctx, cfg, *chf, pmesh, dmesh); !why.empty()) return why;
    if (std::string why = CreateDetourMesh(s, cfg, *pmesh, *dmesh, baked); !why.empty()) return why;
    // At least 1, so that FindNearest has a usable upper limit even for a tiny level.
    baked.extent = std::max({cfg.bmax[0] - cfg.bmin[0], cfg.bmax[1] - cfg.bmin[1], cfg.bmax[2] - cfg.bmin[2], 1.0f});
    baked.cellSize = cfg.cs;
    return {};
}

} // namespace

float NavMeshPath::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

struct NavMesh::Data {
    std::unique_ptr<dtNavMesh, NavDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    float extent = 0.0f; // largest side of the baked box
    float cellSize = 0.0f;
};

NavMesh::NavMesh(Engine& engine) : engine_(engine) {
    // The hook captures this, so the destructor must remove it before the object goes.
    hook_ = engine_.AddHook(FramePhase::Navigation, [this] { StepAgents(); });
}

NavMesh::~NavMesh() {
    engine_.RemoveHook(hook_);
    // Agents and obstacles may outlive the mesh; clearing their back pointers keeps them from
    // reaching a destroyed one.
    for (NavMeshAgent* a : agents_) a->mesh_ = nullptr;
    for (NavMeshObstacle* o : obstacles_) o->mesh_ = nullptr;
}

NavMesh* NavMesh::Current() {
    Engine* engine = Engine::TryCurrent();
    return engine ? &engine->Service<NavMesh>() : nullptr;
}

bool NavMesh::HasMesh() const { return data_ != nullptr; }

float NavMesh::cellSize() const { return data_ ? data_->cellSize : 0.0f; }

void NavMesh::Clear() {
    data_.reset();
    // Polygon references belong to one bake. A changed generation tells their holders to look them
    // up again.
    ++generation_;
}

bool NavMesh::Bake(const std::vector<NavMeshBuildSource>& sources, const NavMeshBuildSettings& s, std::string* error) {
    // Built aside: on failure the current mesh, settings and generation stay as they were.
    BakedMesh baked;
    if (const std::string why = BakeMesh(sources, s, baked); !why.empty()) {
        Log::Error("NavMesh bake failed: " + why);
        if (error) *error = why;
        return false;
    }
    auto data = std::make_unique<Data>();
    data->mesh = std::move(baked.mesh);
    data->query = std::move(baked.query);
    data->extent = baked.extent;
    data->cellSize = baked.cellSize;
    data_ = std::move(data);
    settings_ = s;
    ++generation_;
    return true;
}

NavMesh::Location NavMesh::FindNearest(const Vector3& point, const Vector3& halfExtents, int areaMask) const {
    Location out;
    if (!data_ || !Mathf::IsFinite(point) || !Mathf::IsFinite(halfExtents)) return out;
    const float limit = data_->extent;
    // Keeps the search box from being empty or larger than the level needs: a half extent of 1000
    // on a level 50 across becomes 50, and 0 becomes 0.001.
    const float ext[3] = {std::clamp(halfExtents.x, 0.001f, limit), std::clamp(halfExtents.y, 0.001f, limit),
                          std::clamp(halfExtents.z, 0.001f, limit)};
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box holds no polygon, leaving the reference at 0, so
    // both must be tested.
    if (dtStatusFailed(data_->query->findNearestPoly(&point.x, ext, &filter, &ref, nearest)) || ref == 0) return out;
    out.poly = ref;
    out.position = FromArray(nearest);
    return out;
}

// Slides from a known polygon towards a point, stopping at or following the mesh's edges. If the
// start is stale, the target isn't finite or Detour fails, it returns the start unchanged, so the
// caller can assign the result without a check.
NavMesh::Location NavMesh::MoveAlongSurface(const Location& from, const Vector3& to, int areaMask) const {
    if (!data_ || !IsValid(from.poly) || !Mathf::IsFinite(to)) return from;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float result[3];
    // Holds the polygons crossed, counted from the start. A move through more than 16 ends with
    // one that may not contain the result; the height lookup below then fails and the point is
    // pulled onto that polygon.
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(data_->query->moveAlongSurface(static_cast<dtPolyRef>(from.poly), &from.position.x, &to.x, &filter, result,
                                                      visited, &visitedCount, 16)) ||
        visitedCount == 0)
        return from;
    Location out{visited[visitedCount - 1], FromArray(result)};
    float h = 0.0f;
    // Detour slides without correcting the height, so it is read from the detail mesh.
    if (dtStatusSucceed(data_->query->getPolyHeight(static_cast<dtPolyRef>(out.poly), result, &h))) {
        out.position.y = h;
    } else {
        float closest[3];
        if (dtStatusSucceed(data_->query->closestPointOnPoly(static_cast<dtPolyRef>(out.poly), result, closest, nullptr)))
            out.position = FromArray(closest);
    }
    return out;
}

bool NavMesh::IsValid(uint64_t poly) const {
    // References are 32 bits wide in Detour. Without the range test, the cast would turn
    // 0x100000001 into 1 and test another polygon. This doesn't tell one bake from another;
    // generation_ does.
    return data_ && poly != 0 && poly <= 0xffffffffull && data_->mesh->isValidPolyRef(static_cast<dtPolyRef>(poly));
}

bool NavMesh::Path(const Location& from, const Location& to, NavMeshPath& path, int areaMask) const {
    // Cleared before any check, so a failed call can't leave the corners of an earlier path
    // behind.
    path.corners.clear();
    path.status = NavMeshPath::Invalid;
    if (!IsValid(from.poly) || !IsValid(to.poly)) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    const dtStatus status = data_->query->findPath(static_cast<dtPolyRef>(from.poly), static_cast<dtPolyRef>(to.poly),
                                                   &from.position.x, &to.position.x, &filter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    Vector3 end = to.position;
    // When the goal can't be reached, findPath succeeds with a chain to the polygon nearest to it,
    // so the last polygon is the sign of a partial path.
    const bool partial = polys[count - 1] != static_cast<dtPolyRef>(to.poly);
    if (partial) {
        float closest[3];
        // The corner search needs an end inside the chain, so the goal is moved to the closest
        // point of the last polygon.
        if (dtStatusFailed(data_->query->closestPointOnPoly(polys[count - 1], &to.position.x, closest, nullptr))) return false;
        end = FromArray(closest);
    }
    float straight[kMaxCorners * 3];
    int cornerCount = 0;
    // Pulls the route tight through the chain of polygons, leaving the start, the turns and the
    // end as corners.
    if (dtStatusFailed(data_->query->findStraightPath(&from.position.x, &end.x, polys, count, straight, nullptr, nullptr,
                                                      &cornerCount, kMaxCorners)) ||
        cornerCount == 0)
        return false;
    path.corners.reserve(static_cast<size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(FromArray(straight + i * 3));
    path.status = partial ? NavMeshPath::Partial : NavMeshPath::Complete;
    return true;
}

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.distance = Mathf::Infinity;
    NavMesh* nav = Current();
    if (!nav || !nav->HasMesh() || !std::isfinite(maxDistance) || maxDistance < 0.0f) return false;
    const Location loc = nav->FindNearest(point, {maxDistance, maxDistance, maxDistance}, areaMask);
    if (loc.poly == 0) return false;
    const float distance = Vector3::Distance(point, loc.position);
    // The search covers a box, whose corners lie farther off than maxDistance: with a limit of 4,
    // a point 3 along x and 4 along z is found but is 5 away. A limit of 0 accepts only a point
    // exactly on the mesh.
    if (distance > maxDistance) return false;
    hit.position = loc.position;
    hit.distance = distance;
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(const Vector3& from, const Vector3& to, NavMeshPath& path, int areaMask) {
    path.corners.clear();
    path.status = NavMeshPath::Invalid;
    NavMesh* nav = Current();
    if (!nav || !nav->HasMesh()) return false;
    const Location a = nav->FindNearest(from, kSnapExtents, areaMask);
    const Location b = nav->FindNearest(to, kSnapExtents, areaMask);
    // An end with no mesh within kSnapExtents has polygon 0, which Path refuses, so neither needs
    // a test here.
    return nav->Path(a, b, path, areaMask);
}

// True means the way is blocked. False covers both a clear way and no answer; the distance tells
// them apart, staying infinite when there is no mesh, no start polygon or a failed query.
bool NavMesh::Raycast(const Vector3& from, const Vector3& to, NavMeshHit& hit, int areaMask) {
    hit = NavMeshHit{};
    hit.distance = Mathf::Infinity;
    NavMesh* nav = Current();
    if (!nav || !nav->HasMesh() || !Mathf::IsFinite(to)) return false;
    const Location start = nav->FindNearest(from, kSnapExtents, areaMask);
    if (start.poly == 0) return false;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float t = 0.0f;
    float normal[3];
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    if (dtStatusFailed(nav->data_->query->raycast(static_cast<dtPolyRef>(start.poly), &start.position.x, &to.x, &filter, &t,
                                                  normal, polys, &count, kMaxPathPolys)))
        return false;
    // Detour gives the fraction of the way to the wall, or FLT_MAX when the end is reached. From x
    // 0 to x 10, t = 0.3 puts the hit at 3.
    const bool blocked = t <= 1.0f;
    const Vector3 end = blocked ? Vector3::LerpUnclamped(start.position, to, t) : to;
    hit.position = end;
    hit.distance = Vector3::Distance(start.position, end);
    hit.hit = blocked;
    return blocked;
}

void NavMesh::Register(NavMeshAgent* agent) {
    // Registering twice keeps a single entry, or the agent would be stepped twice a frame.
    if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavMesh::Unregister(NavMeshAgent* agent) {
    agents_.erase(std::remove(agents_.begin(), agents_.end(), agent), agents_.end());
}

void NavMesh::Register(NavMeshObstacle* obstacle) {
    if (std::find(obstacles_.begin(), obstacles_.end(), obstacle) == obstacles_.end()) obstacles_.push_back(obstacle);
}

void NavMesh::Unregister(NavMeshObstacle* obstacle) {
    obstacles_.erase(std::remove(obstacles_.begin(), obstacles_.end(), obstacle), obstacles_.end());
}

namespace {

// Whether (x, z) lies clearly farther than `reach` from the origin: by a margin far above the
// rounding of the distances worked out when it does not, so that those always agree.
bool Beyond(float x, float z, float reach) {
    const float r = reach * 1.001f + 1e-3f;
    // Compares each axis alone, which needs no square root: if one is longer than r, so is the
    // distance. A NaN sends the caller on to the full calculation, which then decides.
    return (std::fabs(x) > r || std::fabs(z) > r) && !std::isnan(x + z);
}

} // namespace

// Bends a step on the ground plane so that it doesn't bring the agent closer than its clearance to
// the others. Neighbours are handled in turn, agents before obstacles, each working on the step
// the last one left. A later bend can thus lead back towards an earlier neighbour; Intrudes can
// test the result against all of them.
Vector3 NavMesh::KeepClear(const NavMeshAgent& agent, const Vector3& from, const Vector3& to) const {
    Vector3 move(to.x - from.x, 0.0f, to.z - from.z);
    const float length = move.magnitude();
    if (length <= 0.0f) return to;
    float reach = length; // of the move as it stands
    auto avoid = [&](const Vector3& centre, float clearance) {
        const Vector3 away(from.x - centre.x, 0.0f, from.z - centre.z);
        if (Beyond(away.x, away.z, clearance + reach)) return; // ends at least `clearance` away
        const float before = away.magnitude();
        const Vector3 next = away + move; // from the centre, after the step
        const float after = next.magnitude();
        // Nothing to do when the step ends clear or leads away. With the centres almost on the
        // same spot there is no direction to push in, and the division below would blow up.
        if (after >= clearance || after >= before || before < 1e-4f) return;
        const Vector3 n = away / before;
        // n points from the neighbour to the agent, so a negative value is the part heading in. At
        // clearance 1, an agent at (1, 0) from the centre stepping (-0.3, 0.4) loses the -0.3 and
        // slides by (0, 0.4).
        const float into = Vector3::Dot(move, n);
        if (into < 0.0f) move -= n * into;
        // Less than half the step left would be a crawl, so what remains is stretched to the full
        // length. A head-on step of (-0.5, 0) in the same place leaves nothing, and becomes (0,
        // 0.5).
        if (move.magnitude() < 0.5f * length) {
            // Nearly straight at it: go round by its right-hand side (seen from the one walking in).
            const Vector3 right(-n.z, 0.0f, n.x);
            move = (move.sqrMagnitude() > 1e-10f ? move.normalized() : right) * length;
        }
        // Not closer than the clearance (or than it already was, for one that starts inside).
        const Vector3 slid = away + move;
        // The step is now at right angles to n or nearly so, and this takes back what rounding may
        // have let in.
        const float limit = std::min(clearance, before);
        if (slid.magnitude() < limit) move = slid.normalized() * limit - away;
        // The next neighbour's early test must measure the changed step, not the original one.
        reach = move.magnitude();
    };
    for (const NavMeshAgent* other : agents_) {
        if (other == &agent) continue;
        // The padding is that of the moving agent alone, so two agents can keep different
        // distances from each other.
        avoid(other->position_, agent.radius + other->radius + agent.avoidancePadding);
    }
    for (const NavMeshObstacle* obstacle : obstacles_)
        avoid(obstacle->transform()->position(), agent.radius + obstacle->radius + agent.avoidancePadding);
    return {from.x + move.x, to.y, from.z + move.z};
}

// Tells whether a step ends closer to a neighbour than KeepClear's limit allows. With a clearance
// of 1 and an agent already at 0.8, moving to 0.75 intrudes and moving to 0.85 does not, so one
// that starts inside can still leave.
bool NavMesh::Intrudes(const NavMeshAgent& agent, const Vector3& from, const Vector3& to) const {
    const float length = Vector2(to.x - from.x, to.z - from.z).magnitude();
    auto into = [&](const Vector3& centre, float clearance) {
        if (Beyond(from.x - centre.x, from.z - centre.z, clearance + length)) return false;
        const float before = Vector2(from.x - centre.x, from.z - centre.z).magnitude();
        const float after = Vector2(to.x - centre.x, to.z - centre.z).magnitude();
        // The small tolerance keeps a step that KeepClear has set exactly on the limit from
        // counting as an intrusion through rounding.
        return after < std::min(clearance, before) - 1e-4f;
    };
    for (const NavMeshAgent* other : agents_)
        if (other != &agent && into(other->position_, agent.radius + other->radius + agent.avoidancePadding)) return true;
    for (const NavMeshObstacle* obstacle : obstacles_)
        if (into(obstacle->transform()->position(), agent.radius + obstacle->radius + agent.avoidancePadding)) return true;
    return false;
}

void NavMesh::StepAgents() {
    const float dt = Time::deltaTime();
    // Goes by index and reads the size again each time, so an agent registered during a step can't
    // invalidate the loop. Agents move one after another, and later ones see the positions the
    // earlier ones have just taken.
    for (size_t i = 0; i < agents_.size(); ++i) agents_[i]->Step(dt);
}

} // namespace hideout
