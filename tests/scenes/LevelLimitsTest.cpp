// Levels at the edge of what the format allows build in bounded work: the decoration a prop makes is
// capped whatever its size, and a level of the most, largest props stays within a fixed number of
// vertices and bakes its nav mesh. How long that takes is measured in bench/level_build.cpp.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/nav/NavMesh.h"
#include "scenes/GameLayers.h"
#include "scenes/levels/LevelBuilder.h"
#include "scenes/levels/LevelLoader.h"
#include "scenes/levels/PropFactory.h"
#include "scenes/levels/PropKind.h"
#include "support/LimitsLevel.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// A sofa of normal size has about 2,300 vertices; the largest prop of any kind stays near that.
constexpr size_t kMaxPropVertices = 4096;

size_t Vertices(const PropModel& m) { return m.mesh ? m.mesh->vertices.size() : 0; }

TEST(LevelLimits, EveryKindAtTheLargestSizeHasBoundedDecoration) {
    for (PropKind kind : AllPropKinds()) {
        for (const Vector3 size :
             {Vector3(100, 100, 100), Vector3(100, 0.05f, 100), Vector3(0.05f, 100, 100), Vector3(100, 100, 0.05f)}) {
            PropData p;
            p.kind = kind;
            p.size = size;
            p.color = p.accent = Color(0.5f, 0.4f, 0.3f, 1);
            const PropModel m = PropFactory::Build(p);
            EXPECT_LE(Vertices(m), kMaxPropVertices) << PropKindName(kind) << " " << size.x << "x" << size.y << "x" << size.z;
            EXPECT_TRUE(!m.mesh || m.mesh->IsValid()) << PropKindName(kind);
        }
    }
    // The floor at its largest with the smallest tiles: at most 200 x 200 tiles.
    FloorData floor;
    floor.size = {200, 200};
    floor.tile = 1e-6f;
    EXPECT_LE(Vertices(PropFactory::Floor(floor)), 200u * 200u * 4u + 24u);
}

TEST(LevelLimits, ALevelAtEveryLimitBuildsWithinAFixedSize) {
    test::TestEngine t;
    RegisterGameLayers();
    const LevelLoadResult loaded = LevelLoader::Parse(test::LimitsLevelJson(), "limits.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    ASSERT_EQ(loaded.level->props.size(), 4000u);
    GameObject* root = BuildLevel(*loaded.level);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(t.engine().Service<NavMesh>().HasMesh()) << "baked, with cells as large as its size needs";
    size_t vertices = 0, props = 0;
    Transform* holder = root->transform()->Find(LevelObjects::kProps);
    ASSERT_NE(holder, nullptr);
    for (int i = 0; i < holder->childCount(); ++i) {
        ++props;
        if (auto* filter = holder->GetChild(i)->gameObject()->GetComponent<MeshFilter>())
            if (filter->mesh) vertices += filter->mesh->vertices.size();
    }
    EXPECT_GT(props, 3000u);       // walls are kept apart
    EXPECT_LE(vertices, 4000000u); // about 3.2 million; before the caps one large shelf alone had 1.2 million
}

} // namespace
} // namespace hideout
