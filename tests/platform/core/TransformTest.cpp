#include <gtest/gtest.h>

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// A three-level chain with a sibling branch and an unrelated object.
struct Tree {
    Transform* root = GameObject::Create("root")->transform();
    Transform* middle = GameObject::Create("middle", root)->transform();
    Transform* leaf = GameObject::Create("leaf", middle)->transform();
    Transform* sibling = GameObject::Create("sibling", root)->transform();
    Transform* other = GameObject::Create("other")->transform();
};

// The version of a transform changes with every write that can move it, and only then.
TEST(TransformVersion, ChangesWithEveryWriteAboveOrAtTheTransform) {
    test::TestEngine t;
    Tree tree;
    struct Case {
        const char* what;
        std::function<void(Tree&)> write;
        bool leafMoves;
    };
    const Case cases[] = {
        {"own position",
         [](Tree& x) {
             x.leaf->SetLocalPosition({1, 0, 0});
         },
         true},
        {"own rotation", [](Tree& x) { x.leaf->SetRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"own scale",
         [](Tree& x) {
             x.leaf->SetLocalScale({2, 2, 2});
         },
         true},
        {"parent",
         [](Tree& x) {
             x.middle->SetLocalPosition({0, 1, 0});
         },
         true},
        {"grandparent",
         [](Tree& x) {
             x.root->Rotate({0, 10, 0});
         },
         true},
        {"grandparent twice, unread in between",
         [](Tree& x) {
             x.root->SetPosition({0, 0, 3});
             x.middle->SetPosition({0, 0, 4});
         },
         true},
        {"re-parented", [](Tree& x) { x.leaf->SetParent(x.other); }, true},
        {"its new parent",
         [](Tree& x) {
             x.other->SetLocalScale({1, 3, 1});
         },
         true},
        {"its old parent",
         [](Tree& x) {
             x.middle->SetLocalPosition({5, 5, 5});
         },
         false},
        {"a sibling branch",
         [](Tree& x) {
             x.sibling->SetLocalPosition({5, 5, 5});
         },
         false},
        {"sibling order", [](Tree& x) { x.leaf->SetAsFirstSibling(); }, false},
        {"back under the chain", [](Tree& x) { x.leaf->SetParent(x.middle, false); }, true},
        {"nothing", [](Tree&) {}, false},
    };
    for (const Case& c : cases) {
        const uint64_t before = tree.leaf->worldVersion();
        c.write(tree);
        EXPECT_EQ(tree.leaf->worldVersion() != before, c.leafMoves) << c.what;
    }
}

// A read of one transform's world pose must not hide a later move from the reader of another.
TEST(TransformVersion, AReadElsewhereDoesNotHideAMove) {
    test::TestEngine t;
    Tree tree;
    const uint64_t leaf = tree.leaf->worldVersion();
    tree.root->SetPosition({1, 0, 0});
    (void)tree.middle->worldVersion(); // someone reads the middle, not the leaf
    tree.root->SetPosition({2, 0, 0});
    EXPECT_NE(tree.leaf->worldVersion(), leaf);
    const uint64_t read = tree.leaf->worldVersion();
    (void)tree.middle->position();
    tree.middle->SetLocalPosition({0, 0, 1});
    EXPECT_NE(tree.leaf->worldVersion(), read);
}

} // namespace
} // namespace hideout
