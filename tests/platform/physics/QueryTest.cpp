/*
 * Checks the static physics queries (rays, sphere casts, overlaps, closest points) and the
 * collider bounds against small scenes whose answers can be worked out by hand. Each scene is
 * built after its own TestEngine, because the objects and the queries work on the engine that is
 * current. The first tests pin down the geometry and the filters of a single query. The later ones
 * change a scene between queries and check that the change arrives, and two parameterised tables
 * also check that unrelated changes cause no new sync and no new query version. Most shapes sit on
 * the z axis in front of a ray from the origin, so a distance is usually the centre's z minus half
 * the depth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "platform/core/LayerMask.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBounds.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/TestEngine.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace hideout {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Infinity is a valid maximum distance for a cast but not a valid coordinate of an origin;
// BadArgumentsGiveNoHit relies on both.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares axis by axis, so the tolerance bounds each component and not the length of the
// difference. A failure is reported at the lines in here, which is why table tests add a trace or
// a message to tell their cases apart.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// One ray along +z and what it should report. The scene is kept as a function and not as an
// object, since it may only be built once the engine of its own case exists.
struct RayCase {
    const char* name;
    std::function<GameObject*()> build;
    Vector3 origin;
    float distance;
    Vector3 normal;
    // Stays -1 for shapes that report no triangle; of the cases below only the non-convex mesh
    // names one, and only it has a texture coordinate other than zero.
    int triangle = -1;
    Vector2 uv;
    // Applies to the distance and the normal; the convex mesh needs a wider one than the exact
    // shapes.
    float tolerance = 1e-3f;
};

TEST(PhysicsQuery, RaycastMeetsEachShapeAtItsSurface) {
    const RayCase cases[] = {
        {"box",
         [] {
             // The centre is at z = 5 and half the depth is 1, so the near face is at 4.
             return test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
         },
         {0, 0, 0},
         4.0f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"turned box",
         [] {
             // The quarter turn about y brings the 4 m side onto the z axis: 5 - 4 / 2 = 3. If the
             // rotation were ignored the answer would be 5 - 0.5 = 4.5.
             GameObject* go = test::MakeBox("box", {0, 0, 5}, {4, 2, 1});
             go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
             return go;
         },
         {0, 0, 0},
         3.0f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"box with centre",
         [] {
             GameObject* go = test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
             // The offset adds to the object's position: the centre is at 5 + 1 = 6 and the near
             // face at 5.
             go->GetComponent<BoxCollider>()->SetCenter({0, 0, 1});
             return go;
         },
         {0, 0, 0},
         5.0f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"box near its edge",
         [] {
             // The ray runs at x = 0.99, just within the half width of 1, and must still meet the
             // flat face with an unbent normal.
             return test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
         },
         {0.99f, 0.5f, 0},
         4.0f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"sphere",
         [] {
             return test::MakeSphere("sphere", {0, 0, 5}, 1.0f);
         },
         {0, 0, 0},
         4.0f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"scaled sphere",
         [] {
             GameObject* go = test::MakeSphere("sphere", {0, 0, 5}, 1.0f);
             // A sphere stays a sphere under uneven scale and takes the largest axis: the radius
             // becomes 1 * 2 = 2, so the ray stops at 5 - 2 = 3 although z itself is not scaled.
             go->transform()->SetLocalScale({2, 1, 1});
             return go;
         },
         {0, 0, 0},
         3.0f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"capsule across",
         [] {
             GameObject* go = GameObject::Create("capsule");
             go->transform()->SetPosition({0, 0, 5});
             // Radius 0.5, height 3, lying along axis 0 (x). The ray meets the side of the
             // capsule, so only the radius counts: 5 - 0.5 = 4.5.
             go->AddComponent<CapsuleCollider>(0.5f, 3.0f, 0);
             return go;
         },
         {0, 0, 0},
         4.5f,
         {0, 0, -1},
         -1,
         {},
         1e-3f},
        {"capsule cap",
         [] {
             GameObject* go = GameObject::Create("capsule");
             go->transform()->SetPosition({0, 0, 5});
             // The height includes the caps, so the upper cap is centred at y = 2 / 2 - 0.5 = 0.5.
             // The ray at y = 0.8 passes 0.3 above that and meets the cap sqrt(0.25 - 0.09) = 0.4
             // before z = 5, at 4.6. The normal is (0, 0.3, -0.4) / 0.5 = (0, 0.6, -0.8).
             go->AddComponent<CapsuleCollider>(0.5f, 2.0f, 1);
             return go;
         },
         {0, 0.8f, 0},
         4.6f,
         {0, 0.6f, -0.8f},
         -1,
         {},
         1e-3f},
        {"mesh",
         [] {
             GameObject* go = GameObject::Create("mesh");
             go->transform()->SetPosition({0, 0, 5});
             // The texture coordinate is interpolated over the triangle that was hit. At x = 0.5
             // and y = 0.25 it is 0.5 / 2 + 0.5 = 0.75 and 0.25 / 2 + 0.5 = 0.625.
             go->AddComponent<MeshCollider>(test::MakeQuad());
             return go;
         },
         {0.5f, 0.25f, 0},
         5.0f,
         {0, 0, -1},
         1,
         {0.75f, 0.625f},
         1e-3f},
        {"convex mesh",
         [] {
             GameObject* go = GameObject::Create("hull");
             go->transform()->SetPosition({0, 0, 5});
             // The second argument makes the collider convex. The hit is then on a hull, which
             // reports no triangle and no texture coordinate, unlike the plain mesh above.
             go->AddComponent<MeshCollider>(test::MakeCubeMesh(), true);
             return go;
         },
         {0, 0, 0},
         4.0f,
         {0, 0, -1},
         -1,
         {},
         0.02f},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each case keeps the shapes of earlier cases out of the way of this ray.
        test::TestEngine t;
        GameObject* target = c.build();
        RaycastHit hit;
        // The direction has length 2 on purpose: the distance must come back in metres, not in
        // multiples of the direction, which would halve it.
        ASSERT_TRUE(Physics::Raycast(c.origin, {0, 0, 2}, hit));
        EXPECT_EQ(hit.collider->gameObject(), target);
        EXPECT_EQ(hit.gameObject(), target);
        EXPECT_NEAR(hit.distance, c.distance, c.tolerance);
        ExpectNear(hit.normal, c.normal, std::max(c.tolerance, 1e-3f));
        // Measured from the reported distance and not the expected one, so this checks that point
        // and distance agree even in the case with the wide tolerance.
        ExpectNear(hit.point, c.origin + Vector3(0, 0, hit.distance));
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-3f);
        // Brackets the surface from both sides to test the maximum distance. The 0.05 must stay
        // larger than the widest tolerance in the table, 0.02, or a permitted error could flip the
        // result.
        EXPECT_FALSE(Physics::Raycast(c.origin, {0, 0, 1}, c.distance - 0.05f));
        EXPECT_TRUE(Physics::Raycast(Ray(c.origin, {0, 0, 1}), c.distance + 0.05f));
        // The collider's own cast agrees.
        RaycastHit own;
        ASSERT_TRUE(hit.collider->Raycast(Ray(c.origin, {0, 0, 1}), own, 100.0f));
        EXPECT_NEAR(own.distance, hit.distance, 1e-4f);
    }
}

TEST(PhysicsQuery, RayStartingInsideAColliderSeesOnlyWhatLiesBeyond) {
    test::TestEngine t;
    // The ray starts at the centre of this box. Neither the box itself nor its far face at z = 1
    // may be reported, so the first hit is the next box at 5 - 1 = 4.
    test::MakeBox("around", {0, 0, 0}, {2, 2, 2});
    GameObject* far = test::MakeBox("far", {0, 0, 5}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject(), far);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // A mesh is one-sided: from behind it is not hit.
    GameObject* wall = GameObject::Create("wall");
    // The quad's front looks towards -z, as the mesh case of the table above shows. A ray from z =
    // -3 going down reaches it from the other side after 2 m, well within the 10 m allowed, so
    // only the facing can explain the miss.
    wall->transform()->SetPosition({0, 0, -5});
    wall->AddComponent<MeshCollider>(test::MakeQuad());
    EXPECT_FALSE(Physics::Raycast({0, 0, -3}, {0, 0, -1}, 10.0f));
}

TEST(PhysicsQuery, LayerMaskAndTriggerPolicy) {
    struct Case {
        const char* name;
        // Bit n admits layer n, so 1u << 9 admits only the wall.
        uint32_t mask;
        QueryTriggerInteraction q;
        // Value given to Physics::queriesHitTriggers for the case. It only matters with UseGlobal;
        // Ignore and Collide decide for themselves.
        bool global;
        const char* expected; // nullptr: no hit
    };
    // The four boxes of the scene stand behind one another: trigger (layer 10), hidden (2), wall
    // (9), far (0). The name of the nearest hit therefore tells which of the boxes before it were
    // filtered out. Getting "wall" under the default mask, for example, means that both the
    // trigger and the box on layer 2 were passed over.
    const Case cases[] = {
        {"triggers hit by default", kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "trigger"},
        {"global switch off", kDefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "wall"},
        {"ignore triggers", kDefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "wall"},
        {"collide overrides the switch", kDefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "trigger"},
        {"all layers include Ignore Raycast", kAllLayers, QueryTriggerInteraction::Ignore, true, "hidden"},
        {"wall layer only", 1u << 9, QueryTriggerInteraction::Collide, true, "wall"},
        {"trigger layer, ignoring triggers", 1u << 10, QueryTriggerInteraction::Ignore, true, nullptr},
        {"default layers but the wall's", kDefaultRaycastLayers & ~(1u << 9), QueryTriggerInteraction::Ignore, true, "far"},
        {"no layers", 0u, QueryTriggerInteraction::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestEngine t;
        test::MakeBox("trigger", {0, 0, 3}, {2, 2, 1}, 10, true);
        test::MakeBox("hidden", {0, 0, 4}, {2, 2, 0.5f}, 2);
        test::MakeBox("wall", {0, 0, 5}, {2, 2, 0.5f}, 9);
        test::MakeBox("far", {0, 0, 8}, {2, 2, 0.5f}, 0);
        // The switch is static and outlives the engine of the case. It is put back straight after
        // the query and before the ASSERT, which would leave the test on failure and pass the
        // changed value on to other tests.
        const bool saved = Physics::queriesHitTriggers;
        Physics::queriesHitTriggers = c.global;
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f, c.mask, c.q);
        Physics::queriesHitTriggers = saved;
        ASSERT_EQ(found, c.expected != nullptr);
        if (found) { EXPECT_EQ(hit.gameObject()->name(), c.expected); }
    }
}

TEST(PhysicsQuery, RaycastAllGivesOneHitPerColliderNearestFirst) {
    test::TestEngine t;
    // Created out of order, the farthest first, so that hits returned in order of creation would
    // fail the checks on the order below.
    test::MakeBox("c", {0, 0, 9}, {2, 2, 2});
    test::MakeBox("a", {0, 0, 3}, {2, 2, 2});
    GameObject* mesh = GameObject::Create("b");
    mesh->transform()->SetPosition({0, 0, 6});
    mesh->AddComponent<MeshCollider>(test::MakeQuad());
    // The ray goes through the front and the back of both boxes, yet each collider may count once
    // only, at its entry: 2 for a, 6 for the quad b and 8 for c.
    const auto hits = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject()->name(), "a");
    EXPECT_EQ(hits[1].gameObject()->name(), "b");
    EXPECT_EQ(hits[2].gameObject()->name(), "c");
    EXPECT_NEAR(hits[1].distance, 6.0f, 1e-3f);
    // The nearest face is at z = 2, so a length of 1 reaches nothing and the list is empty.
    EXPECT_TRUE(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 1.0f).empty());
}

TEST(PhysicsQuery, BadArgumentsGiveNoHit) {
    test::TestEngine t;
    // The box reaches from -2 to 2 on each axis. With valid arguments the casts and overlaps below
    // would find it, so a miss can only come from the bad argument.
    test::MakeBox("box", {0, 0, 0}, {4, 4, 4});
    const Vector3 out(0, 0, -5), fwd(0, 0, 1);
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast(out, fwd, hit, kInf)); // the set-up works
    // A zero direction cannot be normalised and has to end as a miss, not as a hit with NaN in it.
    EXPECT_FALSE(Physics::Raycast(out, Vector3::zero(), hit));
    EXPECT_FALSE(Physics::Raycast(out, {kNaN, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({kNaN, 0, -5}, fwd, hit));
    EXPECT_FALSE(Physics::Raycast({kInf, 0, -5}, fwd, hit));
    // A negative length is a miss; it is neither turned around nor taken as unlimited.
    EXPECT_FALSE(Physics::Raycast(out, fwd, hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast(out, fwd, hit, kNaN));
    EXPECT_TRUE(Physics::RaycastAll(out, fwd, kNaN).empty());
    // A negative or NaN radius is refused as well, rather than treated as a plain ray.
    EXPECT_FALSE(Physics::SphereCast(out, -0.5f, fwd, hit, 10.0f));
    EXPECT_FALSE(Physics::SphereCast(out, kNaN, fwd, hit, 10.0f));
    EXPECT_FALSE(Physics::SphereCast(out, 0.5f, Vector3::zero(), hit, 10.0f));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, kNaN));
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, -1.0f));
    EXPECT_TRUE(Physics::OverlapSphere({kNaN, 0, 0}, 1.0f).empty());
    // A direction that is not unit length still measures distance in metres.
    ASSERT_TRUE(Physics::Raycast(out, {0, 0, 0.001f}, hit));
    // From z = -5 to the face at z = -2. Measured in lengths of the direction it would be 3000.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

TEST(PhysicsQuery, SphereCastReportsCentreTravelAndTheSurfacePoint) {
    test::TestEngine t;
    GameObject* box = test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
    test::MakeBox("around", {0, 0, 0}, {0.5f, 0.5f, 0.5f}); // overlapped at the start: not reported
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 10.0f));
    EXPECT_EQ(hit.gameObject(), box);
    // The distance is how far the centre travels, not how far away the surface is: the face is at
    // z = 4 and the sphere touches it when its centre is at 4 - 0.5 = 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 2e-3f);
    // The point lies on the box, one radius ahead of where the centre stopped.
    ExpectNear(hit.point, {0, 0, 4}, 2e-3f);
    ExpectNear(hit.normal, {0, 0, -1}, 2e-3f);
    // A sphere passing beside the box grazes it only when wide enough.
    EXPECT_FALSE(Physics::SphereCast({1.6f, 0, 0}, 0.5f, {0, 0, 1}, hit, 10.0f));
    // The side of the box is at x = 1. From x = 1.4 the sphere reaches in to 0.9 and clips the
    // edge, while from 1.6 it only reaches 1.1 and passes.
    ASSERT_TRUE(Physics::SphereCast({1.4f, 0, 0}, 0.5f, {0, 0, 1}, hit, 10.0f));
    EXPECT_NEAR(hit.point.x, 1.0f, 4e-3f); // box edges are rounded by the margin
    // The limit applies to the travel of the centre as well: 3.4 is short of the 3.5 needed.
    EXPECT_FALSE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 3.4f));
    EXPECT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, kInf));
}

TEST(PhysicsQuery, CheckSphereAndOverlapSphereFindWhatTheSphereTouches) {
    test::TestEngine t;
    test::MakeBox("near", {1.4f, 0, 0}, {1, 1, 1});      // face at 0.9
    test::MakeBox("corner", {1.2f, 1.2f, 0}, {1, 1, 1}); // corner at (0.7, 0.7): 0.99 away
    test::MakeBox("far", {3, 0, 0}, {1, 1, 1});
    test::MakeBox("zone", {0, 0, 0}, {1, 1, 1}, 0, true);
    // The surface is 1.5 - 0.6 = 0.9 away. It is the only shape here on layer 9, which the masked
    // queries below depend on.
    test::MakeSphere("ball", {0, -1.5f, 0}, 0.6f, 9);
    GameObject* floor = GameObject::Create("floor");
    floor->transform()->SetPosition({0, 0, -0.9f});
    floor->AddComponent<MeshCollider>(test::MakeQuad());

    // Sorts the names so that the comparisons do not depend on the order in which the overlap
    // returns its colliders.
    auto names = [](std::vector<Collider*> cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject()->name());
        std::sort(out.begin(), out.end());
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f)), (Names{"ball", "corner", "floor", "near", "zone"}));
    // The corner box drops out at 0.95. Its corner at (0.7, 0.7) is within the sphere's bounding
    // cube but 0.99 from the centre, so this fails if overlap is judged by bounds alone. The zone
    // drops out because triggers are ignored.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.95f, kAllLayers, QueryTriggerInteraction::Ignore)),
              (Names{"ball", "floor", "near"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 1.0f, 1u << 9)), (Names{"ball"}));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.95f, kAllLayers, QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Physics::CheckSphere({0, 5, 5}, 0.5f));
    // The zone surrounds this point but is on layer 0, and the ball on layer 9 is 0.9 away, beyond
    // the radius of 0.5.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.5f, 1u << 9));
}

TEST(PhysicsQuery, ClosestPointOnConvexShapes) {
    test::TestEngine t;
    auto* box = test::MakeBox("box", {0, 0, 0}, {2, 2, 2})->GetComponent<Collider>();
    GameObject* turned = test::MakeBox("turned", {10, 0, 0}, {2, 2, 2});
    turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* sphere = test::MakeSphere("sphere", {0, 10, 0}, 1.0f)->GetComponent<Collider>();
    GameObject* cap = GameObject::Create("capsule");
    cap->transform()->SetPosition({0, 0, 10});
    // Upright along y with radius 0.5 and height 3: the straight part runs from y = -1 to 1 and
    // the caps end at -1.5 and 1.5. That gives 1.5 for the point above it and x = 0.5 for those
    // beside it.
    auto* capsule = cap->AddComponent<CapsuleCollider>(0.5f, 3.0f, 1);
    struct Case {
        Collider* c;
        Vector3 p, expected;
    };
    // Turned by 45 degrees, the box has a face looking along the diagonal of x and z, 1 m from its
    // centre. The middle of that face is at 1 / sqrt(2) = d / 2 = 0.707 on both axes, and the
    // point asked about lies on the same diagonal.
    const float d = std::sqrt(2.0f);
    const Case cases[] = {
        {box, {5, 0, 0}, {1, 0, 0}},
        {box, {5, 5, -5}, {1, 1, -1}},
        {box, {0.5f, 0.2f, 0}, {0.5f, 0.2f, 0}}, // inside: the point itself
        {turned->GetComponent<Collider>(), {10 + 5, 0, 5}, {10 + d / 2, 0, d / 2}},
        {sphere, {0, 10, 3}, {0, 10, 1}},
        {sphere, {0, 10.2f, 0}, {0, 10.2f, 0}},
        {capsule, {2, 1, 10}, {0.5f, 1, 10}},
        {capsule, {0, 5, 10}, {0, 1.5f, 10}},
        {capsule, {3, 0, 10}, {0.5f, 0, 10}},
    };
    for (const Case& c : cases) {
        // Points and results are in world space, and the method on the collider and the static
        // call must give the same answer.
        ExpectNear(c.c->ClosestPoint(c.p), c.expected);
        ExpectNear(Physics::ClosestPoint(c.p, *c.c), c.expected);
    }
}

TEST(PhysicsQuery, QueriesSeeTransformAndFieldChangesAtOnce) {
    test::TestEngine t;
    GameObject* parent = GameObject::Create("parent");
    GameObject* box = test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
    // The parent is still at the origin, so the box keeps its place and the first distance is 5 -
    // 1 = 4.
    box->transform()->SetParent(parent->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);

    box->transform()->SetPosition({0, 0, 7});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);

    // The box has a local z of 7 under the parent, so it comes to 6 and its face to 5.
    parent->transform()->SetPosition({0, 0, -1}); // moves the child too
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    parent->transform()->SetLocalScale({1, 1, 2}); // child at z = -1 + 14, half depth 2
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 11.0f, 1e-3f);

    // The size is in local units and goes through the parent's scale: 4 * 2 = 8 deep, so the face
    // is at 13 - 4 = 9.
    box->GetComponent<BoxCollider>()->SetSize({2, 2, 4});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    box->SetLayer(9);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 0));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 9));

    box->GetComponent<BoxCollider>()->SetIsTrigger(true);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 9, QueryTriggerInteraction::Ignore));
    box->GetComponent<BoxCollider>()->SetIsTrigger(false);

    // The box is on layer 9 by now, which the default mask admits, so the miss comes from the
    // disabled collider alone. Enabling it again must bring it back.
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // Only the parent is switched off; the box below it must vanish from queries too.
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

// Queries sync only what moved since the last one: every way a collider's world pose can change
// without its own transform being written must still reach the next query.
TEST(PhysicsQuery, QueriesSeeEveryMoveSinceTheLastQuery) {
    test::TestEngine t;
    GameObject* root = GameObject::Create("root");
    GameObject* middle = GameObject::Create("middle", root->transform());
    GameObject* box = test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
    box->transform()->SetParent(middle->transform());
    GameObject* other = GameObject::Create("other");
    other->transform()->SetPosition({0, 0, 20});
    // A real hit has no negative distance, so a miss can share the float with the distances in the
    // table.
    constexpr float kMiss = -1.0f;
    // Each call is itself a query and so brings the world up to date. The next step is then tested
    // only for what it changed since.
    auto distance = [] {
        RaycastHit hit;
        return Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit) ? hit.distance : kMiss;
    };
    EXPECT_NEAR(distance(), 4.0f, 1e-3f);

    struct Step {
        const char* what;
        std::function<void()> change;
        float distance;
    };
    // The steps build on one another and must run in this order, since each one starts from the
    // hierarchy and the poses the last one left. The box is at local z = 5 under middle, which is
    // under root, and its near face is 1 before its centre.
    const Step steps[] = {
        {"the grandparent moves",
         [&] {
             root->transform()->SetPosition({0, 0, 1});
         },
         5.0f},
        {"the grandparent, then the parent, move before a query",
         [&] {
             // Two ancestors change between two queries and both must count: 2 + 1 + 5 = 8, so the
             // face is at 7.
             root->transform()->SetPosition({0, 0, 2});
             middle->transform()->SetLocalPosition({0, 0, 1});
         },
         7.0f},
        {"a read of the world pose in between",
         [&] {
             (void)box->transform()->position();
             // The world pose was read just before this move. That read must not make the box pass
             // for up to date: it is now at 2 + 2 + 5 = 9, the face at 8.
             middle->transform()->SetLocalPosition({0, 0, 2});
         },
         8.0f},
        {"the parent turns", [&] { middle->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }, kMiss},
        {"moved and moved back",
         [&] {
             // Takes back the turn of the previous step, which had swung the box 5 m off to the
             // side of the ray. The root then goes away and returns with no query in between, so
             // the box has to be found at 9 again.
             middle->transform()->SetLocalRotation(Quaternion::identity());
             root->transform()->SetPosition({0, 0, 9});
             root->transform()->SetPosition({0, 0, 2});
         },
         8.0f},
        {"re-parented, keeping its world pose", [&] { box->transform()->SetParent(other->transform()); }, 8.0f},
        {"the new parent moves",
         [&] {
             // Moves by 1 from 20 to 21 and takes the box along from 9 to 10.
             other->transform()->SetPosition({0, 0, 21});
         },
         9.0f},
        {"the old parent moves",
         [&] {
             // The box no longer hangs below root, so this must leave its distance alone.
             root->transform()->SetPosition({0, 0, -5});
         },
         9.0f},
        {"re-parented at its local pose", [&] { box->transform()->SetParent(root->transform(), false); }, kMiss},
        {"that parent moves",
         [&] {
             // The box kept its local z of 9 - 20 = -11 when it was put under root without keeping
             // its world pose. At root z = -5 that placed it behind the ray at -16; now it is at
             // 25 - 11 = 14, the face at 13.
             root->transform()->SetPosition({0, 0, 25});
         },
         13.0f},
        {"taken to the top, keeping its world pose", [&] { box->transform()->SetParent(nullptr); }, 13.0f},
        {"its old parent moves",
         [&] {
             // The box has no parent any more and stays at 14.
             root->transform()->SetPosition({0, 0, 0});
         },
         13.0f},
    };
    for (const Step& step : steps) {
        step.change();
        // The query runs after every step, even where no change is expected, and the message names
        // the step that failed.
        EXPECT_NEAR(distance(), step.distance, 1e-3f) << step.what;
    }
}

// A query looks at the world again only when something a query sees may have changed; every such
// change reaches it, nothing else makes it look.
struct SyncCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(GameObject* box, GameObject* bystander, MeshPtr mesh)> change;
    // Whether the query after the change must raise the count of full syncs.
    bool looks;
    float distance; // to the box afterwards
};

// Adds nothing to its base; it gives the parameterised test a suite of its own to instantiate.
class QuerySyncTable : public ::testing::TestWithParam<SyncCase> {};

TEST_P(QuerySyncTable, LooksAgainOnlyAfterAChange) {
    test::TestEngine t;
    GameObject* box = test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
    GameObject* bystander = GameObject::Create("bystander");
    MeshPtr quad = test::MakeQuad();
    GameObject* wall = GameObject::Create("wall");
    // 30 m above the ray, so it never affects the distance. It is there so that the quad is in use
    // by a collider when a case marks it changed.
    wall->transform()->SetPosition({0, 30, 5});
    wall->AddComponent<MeshCollider>(quad);
    RaycastHit hit;
    // This first query takes in the whole set-up. Without it the objects just created would count
    // as changes of the case.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    PhysicsWorld& world = PhysicsWorld::Current();
    const uint64_t before = world.syncCounts().full;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    ASSERT_EQ(world.syncCounts().full, before) << "nothing changed";

    GetParam().change(box, bystander, quad);
    // Restricted to layer 0 without triggers, so that a box which changed its layer or became a
    // trigger reads as a miss, -1, though it is still in the scene.
    const bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, 1u << 0, QueryTriggerInteraction::Ignore);
    // Asks only whether the count rose, not by how much, as one case may make several changes.
    EXPECT_EQ(world.syncCounts().full > before, GetParam().looks);
    EXPECT_NEAR(found ? hit.distance : -1.0f, GetParam().distance, 1e-3f);
}

// Two kinds of case keep the distance at 4: those that must not cause a sync, and the marked mesh,
// which must cause one although nothing on the ray moved. The other distances follow from the new
// face, such as 5 - 4 / 2 = 3 for the deeper box and 2 - 0.5 = 1.5 for the added one.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuerySyncTable,
    ::testing::Values(
        SyncCase{"Nothing", [](GameObject*, GameObject*, MeshPtr) {}, false, 4.0f},
        SyncCase{"AnotherObjectMoves", [](GameObject*, GameObject* o, MeshPtr) { o->transform()->SetPosition({1, 2, 3}); },
                 false, 4.0f},
        SyncCase{"TheBoxMoves", [](GameObject* b, GameObject*, MeshPtr) { b->transform()->SetPosition({0, 0, 7}); }, true,
                 6.0f},
        SyncCase{"ItsNewParentMoves",
                 [](GameObject* b, GameObject* o, MeshPtr) {
                     // The bystander has no collider and is at the origin, so the box stays at 5
                     // here. The move that follows carries it to 6 and its face to 5.
                     b->transform()->SetParent(o->transform());
                     o->transform()->SetPosition({0, 0, 1});
                 },
                 true, 5.0f},
        SyncCase{"ItsSizeIsSet", [](GameObject* b, GameObject*, MeshPtr) { b->GetComponent<BoxCollider>()->SetSize({2, 2, 4}); },
                 true, 3.0f},
        SyncCase{"ItBecomesATrigger",
                 [](GameObject* b, GameObject*, MeshPtr) { b->GetComponent<BoxCollider>()->SetIsTrigger(true); }, true, -1.0f},
        SyncCase{"ItsLayerChanges", [](GameObject* b, GameObject*, MeshPtr) { b->SetLayer(3); }, true, -1.0f},
        SyncCase{"ItIsDisabled", [](GameObject* b, GameObject*, MeshPtr) { b->GetComponent<BoxCollider>()->SetEnabled(false); },
                 true, -1.0f},
        SyncCase{"AMeshIsMarkedChanged", [](GameObject*, GameObject*, MeshPtr m) { m->MarkChanged(); }, true, 4.0f},
        SyncCase{"ABoxIsAdded",
                 [](GameObject*, GameObject*, MeshPtr) { test::MakeBox("near", {0, 0, 2}, {1, 1, 1}); }, true, 1.5f}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// The query version of some layers changes with every change a query of them could meet, and
// only then.
struct VersionCase {
    const char* name;
    std::function<void(GameObject* box, GameObject* elsewhere, MeshPtr mesh)> change;
    // Whether the version for layer 0 must differ afterwards; the table compares versions only for
    // equality, not for order.
    bool changes;
};

class QueryVersionTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(QueryVersionTable, ChangesWithWhatTheLayersHold) {
    test::TestEngine t(0.02);
    // Only layer 0 is watched. The box is on it, while elsewhere is on layer 5 and must not count
    // until it joins.
    constexpr uint32_t kMask = 1u << 0;
    GameObject* box = test::MakeBox("box", {0, 0, 5}, {2, 2, 2});
    GameObject* elsewhere = test::MakeBox("elsewhere", {0, 9, 5}, {1, 1, 1}, 5);
    MeshPtr quad = test::MakeQuad();
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({0, 30, 5});
    wall->AddComponent<MeshCollider>(quad);
    // Lets the set-up pass through the engine first, so that its effects are not taken for those
    // of the case.
    t.Frames(2);
    const uint64_t before = Physics::QueryVersion(kMask);
    // Reading the version must not change it, or every comparison below would succeed by itself.
    ASSERT_EQ(Physics::QueryVersion(kMask), before);
    GetParam().change(box, elsewhere, quad);
    // Gives the change a frame to take effect. For the case without a change it also shows that a
    // passing frame leaves the version alone.
    t.Frames(1);
    EXPECT_EQ(Physics::QueryVersion(kMask) != before, GetParam().changes);
}

// The object should already have its collider. In these tests a kinematic body rests until it is
// told to move, while one that is not kinematic falls.
Rigidbody* AddBody(GameObject* go, bool kinematic) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    return rb;
}

TEST(PhysicsQuery, QueryVersionFollowsWhatTheStepMoves) {
    test::TestEngine t(0.02);
    constexpr uint32_t kMask = 1u << 0;
    // The paddle is on the watched layer and the crate on layer 5, so at first only the paddle can
    // change the version.
    Rigidbody* paddle = AddBody(test::MakeBox("paddle", {0, 0, 5}, {1, 1, 1}), true);
    Rigidbody* crate = AddBody(test::MakeBox("crate", {0, 9, 5}, {1, 1, 1}, 5), false);
    t.Frames(2);
    uint64_t v = Physics::QueryVersion(kMask);
    t.Frames(1);
    EXPECT_EQ(Physics::QueryVersion(kMask), v) << "the crate on another layer falls, the paddle stays";
    // The move is carried out by the physics step and not by a write to the transform, so a frame
    // has to run before the version is compared.
    paddle->MovePosition({0, 0, 6});
    t.Frames(1);
    EXPECT_NE(Physics::QueryVersion(kMask), v) << "moved by the step";
    // Taken anew after each change, so that the next comparison cannot succeed because of the
    // previous one.
    v = Physics::QueryVersion(kMask);
    crate->gameObject()->SetLayer(0);
    t.Frames(1);
    EXPECT_NE(Physics::QueryVersion(kMask), v) << "the crate joins the layers";
    // The change of layer is already counted in this value; what is left for the next frame is the
    // crate's fall, now on a watched layer.
    v = Physics::QueryVersion(kMask);
    t.Frames(1);
    EXPECT_NE(Physics::QueryVersion(kMask), v) << "and falls";
}

// The version has to follow more than positions: triggers, layers, bodies and collision rules
// count as well. Only changes confined to layer 5, or none at all, may leave it as it was.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryVersionTable,
    ::testing::Values(
        VersionCase{"Nothing", [](GameObject*, GameObject*, MeshPtr) {}, false},
        VersionCase{"AShapeOnAnotherLayerMoves",
                    [](GameObject*, GameObject* e, MeshPtr) {
                        e->transform()->SetPosition({1, 9, 5});
                    },
                    false},
        VersionCase{"AShapeOnAnotherLayerIsAdded",
                    [](GameObject*, GameObject*, MeshPtr) {
                        // The last argument puts the box on layer 5, outside the mask. The same
                        // call without it, in ABoxIsAdded, must change the version.
                        test::MakeBox("more", {0, 0, 2}, {1, 1, 1}, 5);
                    },
                    false},
        VersionCase{"TheBoxMoves",
                    [](GameObject* b, GameObject*, MeshPtr) {
                        b->transform()->SetPosition({0, 0, 7});
                    },
                    true},
        VersionCase{"ItsParentMoves",
                    [](GameObject* b, GameObject* e, MeshPtr) {
                        // The new parent is on layer 5, but its move takes the box on layer 0
                        // along, so the version of layer 0 has to change.
                        b->transform()->SetParent(e->transform());
                        e->transform()->SetPosition({0, 8, 5});
                    },
                    true},
        VersionCase{"ItsSizeIsSet",
                    [](GameObject* b, GameObject*, MeshPtr) {
                        b->GetComponent<BoxCollider>()->SetSize({2, 2, 4});
                    },
                    true},
        VersionCase{"ItBecomesATrigger",
                    [](GameObject* b, GameObject*, MeshPtr) { b->GetComponent<BoxCollider>()->SetIsTrigger(true); }, true},
        VersionCase{"ItLeavesTheLayers", [](GameObject* b, GameObject*, MeshPtr) { b->SetLayer(3); }, true},
        VersionCase{"AnotherShapeJoinsTheLayers", [](GameObject*, GameObject* e, MeshPtr) { e->SetLayer(0); }, true},
        VersionCase{"ItIsDisabled",
                    [](GameObject* b, GameObject*, MeshPtr) { b->GetComponent<BoxCollider>()->SetEnabled(false); }, true},
        VersionCase{"ItIsDestroyed", [](GameObject* b, GameObject*, MeshPtr) { Object::Destroy(b); }, true},
        VersionCase{"ABoxIsAdded",
                    [](GameObject*, GameObject*, MeshPtr) {
                        test::MakeBox("near", {0, 0, 2}, {1, 1, 1});
                    },
                    true},
        VersionCase{"AMeshIsMarkedChanged", [](GameObject*, GameObject*, MeshPtr m) { m->MarkChanged(); }, true},
        VersionCase{"ItGetsABody", [](GameObject* b, GameObject*, MeshPtr) { AddBody(b, true); }, true},
        VersionCase{"ACollisionRuleChanges", [](GameObject*, GameObject*, MeshPtr) { Physics::IgnoreLayerCollision(0, 5); },
                    true}),
    [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PhysicsQuery, EditedMeshIsReadAgainOnceMarkedChanged) {
    test::TestEngine t;
    MeshPtr quad = test::MakeQuad();
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->SetPosition({0, 0, 5});
    // The collider uses the same mesh object that the test goes on to edit.
    wall->AddComponent<MeshCollider>(quad);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    // Writes straight into the vertex list, which tells nobody. The surface would now be at 5 - 2
    // = 3, but queries keep the shape they read before until the mesh is marked.
    for (Vector3& v : quad->vertices) v.z = -2;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f); // not until marked
    quad->MarkChanged();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
}

TEST(PhysicsQuery, BoundsOfColliders) {
    test::TestEngine t;
    GameObject* root = test::MakeBox("root", {1, 2, 3}, {2, 4, 6});
    // In world space: the centre is the object's position and the size is the full extent, not
    // half of it.
    const Bounds b = root->GetComponent<Collider>()->bounds();
    ExpectNear(b.center, {1, 2, 3});
    ExpectNear(b.size(), {2, 4, 6});

    GameObject* child = test::MakeSphere("child", {10, 2, 3}, 1.0f);
    // Keeps the sphere's world position, so it still spans 9 to 11 on x.
    child->transform()->SetParent(root->transform());
    // Encloses the object's own collider and those of its children. The box spans 0 to 2, 4 and 6
    // on the three axes; the sphere lies within that on y and z and only pushes the maximum x out
    // to 11.
    const Bounds all = PhysicsBounds::OfColliders(*root);
    ExpectNear(all.min(), {0, 0, 0});
    ExpectNear(all.max(), {11, 4, 6});
    // A disabled collider no longer counts, so the bounds shrink back to those of the box.
    child->GetComponent<Collider>()->SetEnabled(false);
    ExpectNear(PhysicsBounds::OfColliders(*root).size(), {2, 4, 6});

    // With no collider to enclose, the result is a box of zero size at the object's own position,
    // not at the origin.
    GameObject* bare = GameObject::Create("bare");
    bare->transform()->SetPosition({5, 5, 5});
    const Bounds none = PhysicsBounds::OfColliders(*bare);
    ExpectNear(none.center, {5, 5, 5});
    ExpectNear(none.size(), Vector3::zero());
}

} // namespace
} // namespace hideout
