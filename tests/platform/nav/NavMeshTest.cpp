/*
 * Bakes simple boxes into a navigation mesh and checks the queries that read it: paths, nearest
 * points and rays. The fixture bakes the floor with its wall before each test, and a later
 * successful Bake replaces that mesh, while a failed one must leave it in place. Queries are
 * static calls that use the mesh held by the engine's NavMesh service, so they follow whatever was
 * baked last. Further tests cover the choice of cell size for large geometry and the conversion of
 * a Mesh into bake input.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/mesh/Mesh.h"
#include "support/TestEngine.h"
#include "tests/platform/nav/LevelGeometry.h"

namespace hideout {
namespace {

using test::Box;
using test::FloorWithWall;

class NavMeshTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(nav().Bake(FloorWithWall())); }
    NavMesh& nav() { return t.engine().Service<NavMesh>(); }
    test::TestEngine t;
};

TEST_F(NavMeshTest, PathGoesRoundTheWall) {
    // Both ways of partitioning the surface must lead to the same kind of path, so the bounds
    // below hold for either.
    for (NavMeshPartition partition : {NavMeshPartition::Watershed, NavMeshPartition::Monotone}) {
        SCOPED_TRACE(static_cast<int>(partition));
        NavMeshBuildSettings settings;
        settings.partition = partition;
        ASSERT_TRUE(nav().Bake(FloorWithWall(), settings));
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {5, 0, 0}, path));
        EXPECT_EQ(path.status, NavMeshPath::Complete);
        // Start, goal and at least one turning point at the wall's end.
        ASSERT_GE(path.corners.size(), 3u);
        EXPECT_NEAR(path.corners.front().x, -5, 0.01f);
        EXPECT_NEAR(path.corners.back().x, 5, 0.01f);
        // Round an end of the wall (|z| >= 6 plus the agent radius), never through it.
        float furthest = 0;
        for (const Vector3& c : path.corners) furthest = std::max(furthest, std::abs(c.z));
        // The wall ends at 6 and the agent's radius is 0.4, so corners are expected near 6.4; the
        // limit of 6.3 allows for the cells' coarseness.
        EXPECT_GT(furthest, 6.3f);
        // Corners alone could lie clear of the wall while a leg between them cuts through it, so
        // points along each leg are tested as well.
        for (size_t i = 1; i < path.corners.size(); ++i)
            for (float s = 0; s <= 1; s += 0.05f)
                EXPECT_FALSE(test::InsideWall(Vector3::Lerp(path.corners[i - 1], path.corners[i], s)));
        // The limits are the way through (0, 6), about 15.6 m, and the way through (0, 7), about
        // 17.2 m.
        EXPECT_GT(path.Length(), 2 * std::sqrt(25.0f + 36.0f));
        EXPECT_LT(path.Length(), 2 * std::sqrt(25.0f + 7.0f * 7.0f));
    }
}

TEST_F(NavMeshTest, PathToAnIslandIsPartial) {
    // A raised platform no ramp reaches.
    auto sources = FloorWithWall();
    sources.push_back(Box({6, 0, 6}, {9, 1.5f, 9}));
    ASSERT_TRUE(nav().Bake(sources));
    NavMeshPath path;
    // The call succeeds even though the goal is out of reach. Callers must look at the status to
    // tell a partial path from a complete one.
    ASSERT_TRUE(NavMesh::CalculatePath({-5, 0, 0}, {7.5f, 1.5f, 7.5f}, path));
    EXPECT_EQ(path.status, NavMeshPath::Partial);
    // The path ends on the floor and not on the platform 1.5 m above it.
    EXPECT_LT(path.corners.back().y, 0.2f);
}

TEST_F(NavMeshTest, SamplePositionKeepsOnlyPointsWithinTheDistance) {
    // The distance is measured in space, height included. The wall's centre is about 0.65 m from
    // the nearest mesh, so it fails at 0.2 and succeeds at 1. A negative or infinite distance is
    // refused even for a point on the floor.
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
    } cases[] = {
        {{3, 0.5f, 3}, 1.0f, true},                             // just above the floor
        {{3, 0.5f, 3}, 0.4f, false},                            // nearest point is 0.5 away
        {{3, 5, 3}, 2.0f, false},                               // far above
        {{3, 5, 3}, 6.0f, true},     {{40, 0, 0}, 5.0f, false}, // far beside the mesh
        {{0, 0, 0}, 0.2f, false},                               // inside the wall, the mesh keeps a radius away
        {{0, 0, 0}, 1.0f, true},     {{3, 0, 3}, -1.0f, false}, {{3, 0, 3}, Mathf::Infinity, false},
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        const bool found = NavMesh::SamplePosition(c.point, hit, c.maxDistance);
        EXPECT_EQ(found, c.found) << c.point.x << "," << c.point.y << "," << c.point.z << " within " << c.maxDistance;
        // The flag in the result must agree with the return value, on failure too.
        EXPECT_EQ(hit.hit, found);
        if (found) {
            EXPECT_LE(hit.distance, c.maxDistance);
            EXPECT_NEAR(hit.distance, Vector3::Distance(c.point, hit.position), 1e-4f);
            EXPECT_NEAR(hit.position.y, 0, 0.05f);
        }
    }
}

TEST_F(NavMeshTest, RaycastStopsAtTheWall) {
    NavMeshHit hit;
    // True means the ray was blocked. It stops at the mesh's edge, the wall's face at -0.25 less
    // the radius of 0.4, and not at the wall itself.
    EXPECT_TRUE(NavMesh::Raycast({-5, 0, 0}, {5, 0, 0}, hit));
    EXPECT_NEAR(hit.position.x, -0.25f - 0.4f, 0.2f);
    // At z = 8 the ray passes the wall's end at 6. The hit object still holds the blocked result,
    // so the call has to reset its flag.
    EXPECT_FALSE(NavMesh::Raycast({-5, 0, 8}, {5, 0, 8}, hit));
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavMeshTest, FailedBakeLogsAndKeepsThePreviousMesh) {
    NavMeshBuildSource badIndex = Box({-1, 0, -1}, {1, 1, 1});
    // A box has 24 vertices, so 999 is out of range. Three indices are added to keep whole
    // triangles, which leaves the range as the sole fault.
    badIndex.indices.push_back(999);
    badIndex.indices.push_back(0);
    badIndex.indices.push_back(1);
    NavMeshBuildSource nonFinite = Box({-1, 0, -1}, {1, 1, 1});
    nonFinite.vertices[0].x = Mathf::Infinity;
    NavMeshBuildSettings badSettings;
    badSettings.cellSize = 0;
    struct Case {
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
    } cases[] = {
        {{}, {}},
        {{badIndex}, {}},
        {{nonFinite}, {}},
        {FloorWithWall(), badSettings},
        {{Box({-10, 0, -10}, {10, 2, 10}, false)}, {}}, // nothing walkable
    };
    // Each failure starts from the mesh baked in SetUp, since none of the earlier cases may have
    // replaced it.
    for (const Case& c : cases) {
        Log::Capture log;
        EXPECT_FALSE(nav().Bake(c.sources, c.settings));
        // Exactly one error line per failed bake: neither silence nor a repeated message passes.
        EXPECT_EQ(std::count_if(
                      log.Lines().begin(), log.Lines().end(),
                      [](const Log::Line& l) { return l.level == LogLevel::Error && l.text.starts_with("NavMesh bake failed"); }),
                  1);
        EXPECT_TRUE(nav().HasMesh());
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, hit, 0.5f));
    }
    // Clearing removes the mesh at last, and the query that succeeded after each failure now finds
    // nothing.
    nav().Clear();
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, 3}, hit, 0.5f));
}

// Geometry that would take more cells than a bake's bounds at the settings' cell size is baked with
// larger cells, as much larger as keeps it within them. Before, a floor of 400 m was refused ("level
// too large for the cell size"), and a floor under large props took seconds to rasterise.
TEST_F(NavMeshTest, LargeGeometryIsBakedWithCellsLargeEnoughToStayWithinTheBounds) {
    const NavMeshBuildSettings defaults;
    NavMeshBuildSettings fewGridCells, fewRasterCells;
    // Bounds chosen low enough to be exceeded one at a time. With 2000 grid cells a 20 m floor
    // needs cells of about 0.45 m; with 100,000 raster cells the 8400 square metres of the shelves
    // need about 0.29 m.
    fewGridCells.maxGridCells = 2000;
    fewRasterCells.maxRasterCells = 100'000;
    std::vector<NavMeshBuildSource> shelves = {Box({-10, -0.2f, -10}, {10, 0, 10})};
    // Stacked shelves add covered area without widening the grid, so they load the rasterising
    // bound alone. The lowest hangs 3 m up, leaving the floor below open to walk.
    for (int i = 0; i < 10; ++i) shelves.push_back(Box({-10, 3.0f + i, -10}, {10, 3.5f + i, 10}, false));
    struct Case {
        const char* name;
        std::vector<NavMeshBuildSource> sources;
        NavMeshBuildSettings settings;
        float side;  // of the grid
        float cover; // square metres the triangles cover seen from above
    } cases[] = {
        {"a small level", FloorWithWall(), defaults, 20, 2 * 20 * 20},
        {"a floor of 400 m", {Box({-200, -0.2f, -200}, {200, 0, 200})}, defaults, 400, 400 * 400},
        {"past the grid's bound", FloorWithWall(), fewGridCells, 20, 2 * 20 * 20},
        {"past the rasterising's bound", shelves, fewRasterCells, 20, 20 * 20 * (1 + 10 * 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(nav().Bake(c.sources, c.settings));
        const float cs = nav().cellSize(), finest = c.settings.cellSize;
        // Both counts fall with the square of the cell size: the first is the grid's area in
        // cells, the second the triangles' area in cells.
        const auto cells = [&](float size) { return std::pair(c.side * c.side / (size * size), c.cover / (size * size)); };
        EXPECT_LE(cells(cs).first, c.settings.maxGridCells * 1.01);
        EXPECT_LE(cells(cs).second, c.settings.maxRasterCells * 1.01);
        // When the requested cell size fits both bounds it must be used unchanged. Otherwise at
        // least one bound has to be 70% used, so cells can't be made far larger than necessary.
        if (cells(finest).first <= c.settings.maxGridCells && cells(finest).second <= c.settings.maxRasterCells)
            EXPECT_EQ(cs, finest);
        else
            EXPECT_GE(std::max(cells(cs).first / c.settings.maxGridCells, cells(cs).second / c.settings.maxRasterCells), 0.7)
                << "no larger than needed: " << cs;
        // Still a mesh to walk on, from one side of the floor to the other.
        NavMeshPath path;
        // For a side of 20 this runs from x = -8 to x = 8 at z = -4, which on the floor with the
        // wall still means going round its end.
        const float across = c.side * 0.4f;
        ASSERT_TRUE(NavMesh::CalculatePath({-across, 0, -across * 0.5f}, {across, 0, -across * 0.5f}, path));
        EXPECT_EQ(path.status, NavMeshPath::Complete);
    }
}

TEST(NavMeshBuildSource, FromMeshMovesVerticesAndKeepsFacesOutward) {
    Mesh quad; // 2 x 2 floor facing up
    quad.vertices = {{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    // Height component of the first triangle's normal. It is positive when the vertices run
    // clockwise seen from above, as for the quad's (-1, -1), (-1, 1), (1, 1) in x and z, where it
    // is 4.
    auto upNormal = [](const NavMeshBuildSource& s) {
        const Vector3& a = s.vertices[s.indices[0]];
        return Vector3::Cross(s.vertices[s.indices[1]] - a, s.vertices[s.indices[2]] - a).y;
    };
    const NavMeshBuildSource moved = FromMesh(quad, Matrix4x4::TRS({5, 1, 0}, Quaternion::identity(), {2, 1, 2}));
    // Scale comes before translation: (1, 0, 1) becomes (2, 0, 2) and then (7, 1, 2).
    EXPECT_EQ(moved.vertices[2], Vector3(7, 1, 2));
    EXPECT_GT(upNormal(moved), 0);
    const NavMeshBuildSource mirrored = FromMesh(quad, Matrix4x4::Scale({-1, 1, 1}));
    EXPECT_EQ(mirrored.vertices[2], Vector3(-1, 0, 1));
    // Mirroring along x reverses the winding, and the same index order would give -4, a floor
    // facing down. FromMesh has to turn the triangles round while the vertices keep their places,
    // as the check of vertex 2 shows.
    EXPECT_GT(upNormal(mirrored), 0);
}

} // namespace
} // namespace hideout
