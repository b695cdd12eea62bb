/*
 * Turns level files into scenes and compares the result with the parsed data, then feeds in names
 * and files that must be refused. The parameterised tests load a shipped level, build it in a
 * fresh TestEngine and probe the objects, colliders and nav mesh through lookups, raycasts and
 * paths. The remaining tests write their own files into a temporary tree that an environment
 * variable makes the asset root. That variable is shared by the whole process, so shipped text has
 * to be read before the redirect starts, and the old value is put back when it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/FileUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Light.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "scenes/AssetPath.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/LevelScenes.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// ASSERT macros need a void function, so a failed load is recorded with EXPECT and an empty level
// is returned to the caller.
LevelData Load(const std::string& name) {
    auto result = LevelLoader::LoadFile(*AssetPath("levels/" + name + ".json"));
    EXPECT_TRUE(result.ok()) << result.error;
    return result.ok() ? *result.level : LevelData{};
}

// Raycasts take a set of layers as bits, so layer 3 becomes 8. The layer has to be between 0 and
// 31.
uint32_t Mask(int layer) { return 1u << layer; }

// Matches a substring within a single logged line; text spread over two lines is not found.
bool Mentions(const Log::Capture& log, const std::string& text) {
    for (const auto& line : log.Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

// Points the game needs to reach: every spawn, seeker spawn and roam point.
std::vector<Vector3> Waypoints(const LevelData& level) {
    // Spawn points go in first, so points[0] is the first spawn whenever the level has one. The
    // path check uses it as its start.
    std::vector<Vector3> points;
    for (const auto& s : level.spawnPoints) points.push_back(s.position);
    for (const auto& s : level.seekers) {
        points.push_back(s.spawn);
        points.insert(points.end(), s.roam.begin(), s.roam.end());
    }
    return points;
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, BuildsObjectsCollidersLightAndAConnectedNavMesh) {
    test::TestEngine t;
    RegisterGameLayers();
    const LevelData level = Load(GetParam());
    // The capture begins after the file has been parsed, so the Info-only check below judges the
    // lines of the build.
    Log::Capture log;
    GameObject* root = BuildLevel(level);
    ASSERT_NE(root, nullptr);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    t.Frames(1);

    Transform* r = root->transform();
    EXPECT_EQ(root->name(), "Level");
    Transform* floor = r->Find(LevelObjects::kFloor);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->gameObject()->layer(), GameLayers::Ground);
    EXPECT_NE(floor->gameObject()->GetComponent<MeshRenderer>(), nullptr);

    // Every prop is there, on its layer, drawn (except blockers) and solid (except rugs).
    size_t props = r->Find(LevelObjects::kProps)->childCount() + r->Find(LevelObjects::kWalls)->childCount();
    // Walls hang under their own holder, so only the sum of both child counts can match the file.
    // A dropped or doubled prop changes it.
    EXPECT_EQ(props, level.props.size());
    for (const PropData& p : level.props) {
        GameObject* go = GameObject::Find(p.name);
        ASSERT_NE(go, nullptr) << p.name;
        EXPECT_EQ(go->layer(), p.layer) << p.name;
        if (p.kind != PropKind::Blocker) {
            auto* filter = go->GetComponent<MeshFilter>();
            ASSERT_TRUE(filter && filter->mesh && filter->mesh->IsValid()) << p.name;
            EXPECT_NE(go->GetComponent<MeshRenderer>(), nullptr) << p.name;
        }
        if (p.kind != PropKind::Rug) { EXPECT_NE(go->GetComponent<Collider>(), nullptr) << p.name; }
    }

    // Spawn and roam points as objects.
    Transform* spawns = r->Find(LevelObjects::kSpawnPoints);
    ASSERT_EQ(spawns->childCount(), static_cast<int>(level.spawnPoints.size()));
    for (size_t i = 0; i < level.spawnPoints.size(); ++i) {
        Transform* s = spawns->Find("SpawnPoint" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->position(), level.spawnPoints[i].position);
        // The rotations are compared by the angle between them, which leaves room for rounding
        // when the yaw becomes a quaternion.
        EXPECT_NEAR(Quaternion::Angle(s->rotation(), Quaternion::Euler(0, level.spawnPoints[i].yaw, 0)), 0.0f, 0.1f);
    }
    Transform* seekers = r->Find(LevelObjects::kSeekers);
    ASSERT_EQ(seekers->childCount(), static_cast<int>(level.seekers.size()));
    Transform* seeker0 = seekers->Find("Seeker0");
    ASSERT_NE(seeker0, nullptr);
    // Indexing seekers[0] is valid here: the child count equals the file's count, and Seeker0 was
    // found among the children.
    EXPECT_EQ(seeker0->position(), level.seekers[0].spawn);
    ASSERT_EQ(seeker0->childCount(), static_cast<int>(level.seekers[0].roam.size()));
    if (!level.seekers[0].roam.empty()) { EXPECT_EQ(seeker0->Find("RoamPoint0")->position(), level.seekers[0].roam[0]); }

    // The look of the level.
    Light* sun = Light::MainDirectional();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->color, level.light.color);
    EXPECT_FLOAT_EQ(sun->intensity, level.light.intensity);
    EXPECT_EQ(RenderSettings::ambientLight, level.ambient);
    EXPECT_EQ(RenderSettings::skyColor, level.sky);

    // The ground is under every waypoint for physics, each waypoint lies on the nav mesh and
    // every one can be walked to from the first spawn point.
    ASSERT_TRUE(Engine::Current().Service<NavMesh>().HasMesh());
    const auto points = Waypoints(level);
    for (const Vector3& p : points) {
        RaycastHit hit;
        // The ray starts 3 above the point and is 4 long, so ground down to 1 below the point
        // counts. The mask keeps props over the ground from being hit instead.
        EXPECT_TRUE(Physics::Raycast(p + Vector3(0, 3, 0), Vector3::down(), hit, 4.0f, Mask(GameLayers::Ground)))
            << p.x << "," << p.z;
        NavMeshHit nav;
        ASSERT_TRUE(NavMesh::SamplePosition(p, nav, 0.5f)) << p.x << "," << p.z;
        NavMeshPath path;
        // The status is checked as well as the return value, so a route that stops short does not
        // count as reachable.
        EXPECT_TRUE(NavMesh::CalculatePath(points[0], p, path) && path.status == NavMeshPath::Complete)
            << "no way to " << p.x << "," << p.z;
    }
}

TEST_P(ShippedLevel, WallsAndCoverAreWhereTheFileSays) {
    test::TestEngine t;
    const LevelData level = Load(GetParam());
    BuildLevel(level);
    int walls = 0, cover = 0;
    for (const PropData& p : level.props) {
        // Only walls and hiding places are probed; props on other layers make no promise about
        // blocking a ray.
        if (p.layer != GameLayers::Wall && p.layer != GameLayers::HidingObjects) continue;
        if (p.kind == PropKind::Tree) continue; // the trunk is narrower than the footprint
        // A ray from 3 m in front of the prop at knee height hits it on its own layer.
        const Vector3 front = Quaternion::Euler(0, p.yaw, 0) * Vector3::forward();
        // A prop's position is at its base. One 0.4 tall is probed at 0.2, its middle, and one 2
        // tall at 0.3, so the ray does not pass over low props.
        const Vector3 centre = p.position + Vector3(0, std::min(0.3f, 0.5f * p.size.y), 0);
        // For a depth of 2 the ray starts 4 from the centre, 3 in front of the near face. Its
        // length of 3 + 2 = 5 ends at the far face.
        const Vector3 from = centre + front * (0.5f * p.size.z + 3.0f);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(from, -front, hit, 3.0f + p.size.z, Mask(p.layer))) << p.name;
        (p.layer == GameLayers::Wall ? walls : cover)++;
    }
    // These minimums keep the test from passing when the filter above has skipped nearly
    // everything.
    EXPECT_GE(walls, 4);
    EXPECT_GE(cover, 15);
}

// Both tests run once for each name here, so a newly shipped level is covered only after it is
// added to the list.
INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values("Garden", "House", "Warehouse"));

// Points HIDEOUT_SOURCE_DIR at a scratch tree for one test.
class ScratchAssets {
public:
    ScratchAssets() {
        const char* old = std::getenv("HIDEOUT_SOURCE_DIR");
        // The value is copied because the setenv call below may invalidate the pointer that getenv
        // returned.
        if (old) previous_ = old;
        std::filesystem::create_directories(dir_ / "assets" / "levels");
        setenv("HIDEOUT_SOURCE_DIR", dir_.path().c_str(), 1);
    }
    // The body runs before dir_ is destroyed, so the variable stops pointing at the folder before
    // the folder's owner goes. An empty old value is treated like an unset one.
    ~ScratchAssets() {
        if (previous_.empty())
            unsetenv("HIDEOUT_SOURCE_DIR");
        else
            setenv("HIDEOUT_SOURCE_DIR", previous_.c_str(), 1);
    }
    std::filesystem::path levels() const { return dir_ / "assets" / "levels"; }
    const std::filesystem::path& root() const { return dir_.path(); }

private:
    test::TempDir dir_;
    std::string previous_;
};

// An unreadable file gives empty text and records no failure. Call this before creating a
// ScratchAssets, which moves the asset root.
std::string ShippedText(const std::string& name) {
    return FileUtil::ReadFile(*AssetPath("levels/" + name + ".json")).value_or("");
}

TEST(LevelScenes, RegistersOneSceneAFileSortedAndSkipsTakenOrOddNames) {
    test::TestEngine t;
    const std::string house = ShippedText("House");
    ScratchAssets assets;
    // Zoo is written before Attic, so the order expected below has to come from sorting and not
    // from creation.
    for (const char* file : {"Zoo.json", "Attic.json", "Splash.json", "bad name.json", "notes.txt"})
        std::ofstream(assets.levels() / file) << house;
    Engine& engine = t.engine();
    // This scene takes index 0 and the name Splash, so Splash.json collides and the levels start
    // at index 1.
    engine.RegisterScene("Splash", [] {});
    Log::Capture log;
    // Of five files, Splash.json is taken, one name has a space and one is not JSON, which leaves
    // two. With the scene above that makes three.
    EXPECT_EQ(RegisterLevelScenes(engine), 2);
    ASSERT_EQ(engine.sceneCount(), 3);
    EXPECT_EQ(engine.SceneNameAt(1), "Attic");
    EXPECT_EQ(engine.SceneNameAt(2), "Zoo");
    EXPECT_TRUE(Mentions(log, "bad name.json"));
    EXPECT_TRUE(Mentions(log, "Splash"));
}

TEST(LevelScenes, ABrokenLevelLogsItsErrorAndBuildsNothing) {
    test::TestEngine t;
    std::string text = ShippedText("House");
    const std::string from = "\"size\": [";
    // The first prop's size gets a zero height.
    const size_t props = text.find("\"props\"");
    // Starting at the props key skips the floor's size, which has only two numbers and would match
    // first if it came earlier.
    const size_t size = text.find(from, props) + from.size();
    const size_t comma = text.find(',', size);
    // Replaces what stands between the first and second comma, so a size of [2, 1, 3] becomes [2,
    // 0, 3].
    text.replace(comma + 1, text.find(',', comma + 1) - comma - 1, " 0");
    ScratchAssets assets;
    std::ofstream(assets.levels() / "Broken.json") << text;
    // Comparing against this count shows that a refused level leaves no half-built objects behind.
    const size_t before = t.engine().objectCount();
    Log::Capture log;
    EXPECT_EQ(BuildLevelScene("Broken"), nullptr);
    EXPECT_EQ(t.engine().objectCount(), before);
    EXPECT_TRUE(log.Contains("assets/levels/Broken.json: props[0].size[1]: must be > 0")) << text.substr(0, 400);
    EXPECT_EQ(BuildLevelScene("Missing"), nullptr);
    EXPECT_TRUE(log.Contains("assets/levels/Missing.json: cannot be read"));
    EXPECT_EQ(BuildLevelScene("../House"), nullptr);
    EXPECT_EQ(t.engine().objectCount(), before);
}

// A level the loader takes but whose nav mesh cannot be baked used to start with seekers that
// never moved: it is refused like a level the loader refuses, and builds nothing.
TEST(LevelScenes, ALevelWhoseNavMeshCannotBeBakedIsRefusedAndBuildsNothing) {
    test::TestEngine t;
    RegisterGameLayers();
    // A slab lower than a seeker over the whole floor: nothing is left to walk on.
    const std::string covered = R"({"version": 1, "name": "Covered",
        "floor": {"size": [12, 10], "color": [0.6, 0.6, 0.6]},
        "props": [{"kind": "box", "position": [0, 0, 0], "size": [12, 1, 10], "color": [0.5, 0.5, 0.5], "layer": "Default"}],
        "spawnPoints": [{"position": [-3, 0, -3]}, {"position": [3, 0, -3]}, {"position": [-3, 0, 2]}, {"position": [0, 0, -1]}],
        "light": {"rotation": [50, -30, 0], "color": [1, 1, 1], "intensity": 1, "shadows": false},
        "ambient": [0.4, 0.4, 0.4], "sky": [0.5, 0.6, 0.8], "seekers": [{"spawn": [4, 0, -3]}]})";
    ScratchAssets assets;
    std::ofstream(assets.levels() / "Covered.json") << covered;
    const size_t before = t.engine().objectCount();
    Log::Capture log;
    std::string error;
    EXPECT_EQ(BuildLevelScene("Covered", &error), nullptr);
    EXPECT_EQ(error, "assets/levels/Covered.json: the navigation mesh cannot be baked: nothing walkable");
    EXPECT_TRUE(log.Contains(error));
    // Destroyed objects leave with a frame, so one is run before the count is compared.
    t.Frames(1);
    EXPECT_EQ(t.engine().objectCount(), before);
    EXPECT_FALSE(t.engine().Service<NavMesh>().HasMesh());
}

TEST(AssetPath, StaysInsideTheAssetsFolder) {
    ScratchAssets assets;
    std::ofstream(assets.root() / "secret.txt") << "x";
    std::ofstream(assets.levels() / "A.json") << "{}";
    // The link sits inside the assets folder but leads back to the scratch root, so a path through
    // it looks contained until links are resolved.
    std::filesystem::create_directory_symlink(assets.root(), assets.levels() / "out");
    struct Case {
        const char* relative;
        bool allowed;
    };
    // A missing file under levels is still allowed, while secret.txt exists and is refused: what
    // decides is where the path leads, not whether it exists. Backslashes are refused too,
    // although POSIX treats them as ordinary name characters.
    const Case cases[] = {
        {"levels/A.json", true},
        {"levels", true},
        {"levels/missing.json", true},
        {"", false},
        {"../secret.txt", false},
        {"levels/../../secret.txt", false},
        {"/etc/passwd", false},
        {"levels/out/secret.txt", false},
        {"levels\\..\\..\\secret.txt", false},
    };
    for (const Case& c : cases) { EXPECT_EQ(AssetPath(c.relative).has_value(), c.allowed) << c.relative; }
}

} // namespace
} // namespace hideout
