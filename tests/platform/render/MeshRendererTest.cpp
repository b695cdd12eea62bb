/*
 * Checks that the box reported for an object spans the enabled mesh renderers on it and on its
 * child, follows when one is switched off, and shrinks to a point when there is nothing to
 * enclose.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MeshRendererTest, BoundsOfAnObjectEncloseItsEnabledRenderers) {
    test::TestEngine t;
    GameObject* root = GameObject::Create("root");
    root->transform()->SetPosition({1, 2, 3});
    root->AddComponent<MeshFilter>(Primitives::Box({2, 2, 2}));
    root->AddComponent<MeshRenderer>();
    GameObject* child = GameObject::Create("child", root->transform());
    child->transform()->SetLocalPosition({10, 0, 0});
    child->AddComponent<MeshFilter>(Primitives::Box({2, 2, 2}));
    auto* childRenderer = child->AddComponent<MeshRenderer>();

    // The root's box is 2 wide around (1, 2, 3). The child's local x of 10 puts it at world x 11,
    // so the union runs in x from 0 to 12.
    const Bounds both = MeshRenderer::BoundsOf(*root);
    ExpectNear(both.min(), {0, 1, 2});
    ExpectNear(both.max(), {12, 3, 4});
    childRenderer->SetEnabled(false);
    ExpectNear(MeshRenderer::BoundsOf(*root).max(), {2, 3, 4});

    // With no renderer, the result sits at the object's own position, not at the world origin.
    GameObject* bare = GameObject::Create("bare");
    bare->transform()->SetPosition({5, 5, 5});
    const Bounds none = MeshRenderer::BoundsOf(*bare);
    ExpectNear(none.center, {5, 5, 5});
    ExpectNear(none.size(), Vector3::zero());
}

} // namespace
} // namespace hideout
