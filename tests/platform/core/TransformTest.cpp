/*
 * Checks how transforms in a small tree notice moves: through a counter for watched transforms, a
 * version number per transform and a cached world pose. The tests run a table of edits over one
 * tree that is never rebuilt, so each row starts from the state the rows above it left, and their
 * order matters. The pose test works the expected result out again from local values by walking up
 * the parents. An engine must exist before the tree, because the objects are created in it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Matrix4x4.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// A three-level chain with a sibling branch and an unrelated object.
struct Tree {
    // Members are initialised in the order they are declared, so a parent has to stand above its
    // children here.
    Transform* root = GameObject::Create("root")->transform();
    Transform* middle = GameObject::Create("middle", root)->transform();
    Transform* leaf = GameObject::Create("leaf", middle)->transform();
    Transform* sibling = GameObject::Create("sibling", root)->transform();
    Transform* other = GameObject::Create("other")->transform();
};

// Moves of a watched transform, or above it, are counted; moves elsewhere are not.
TEST(TransformWatch, CountsTheMovesOfWatchedTransformsOnly) {
    test::TestEngine t;
    Tree tree;
    // Only the leaf is watched; moves of the others count just when they carry the leaf along.
    tree.leaf->AddWatch();
    struct Case {
        const char* what;
        std::function<void(Tree&)> write;
        bool counted;
    };
    const Case cases[] = {
        {"the leaf moves", [](Tree& x) { x.leaf->SetLocalPosition({1, 0, 0}); }, true},
        {"its grandparent turns", [](Tree& x) { x.root->SetLocalRotation(Quaternion::Euler(0, 30, 0)); }, true},
        {"a sibling moves", [](Tree& x) { x.sibling->SetLocalPosition({0, 2, 0}); }, false},
        {"an unrelated object moves", [](Tree& x) { x.other->SetLocalPosition({0, 0, 3}); }, false},
        {"the leaf changes parent", [](Tree& x) { x.leaf->SetParent(x.other); }, true},
        {"its new parent moves", [](Tree& x) { x.other->SetLocalScale({2, 2, 2}); }, true},
        {"its old parent moves", [](Tree& x) { x.middle->SetLocalPosition({0, 5, 0}); }, false},
    };
    for (const Case& c : cases) {
        (void)tree.leaf->position(); // read, as a watcher does after each count it acts on
        const uint64_t before = Transform::watchedMoves();
        // From the fifth case on the leaf hangs under "other", so moves there count and moves of
        // its old parent no longer do.
        c.write(tree);
        // Only whether the counter changed is checked, not by how much; one write may raise it by
        // more than one.
        EXPECT_EQ(Transform::watchedMoves() != before, c.counted) << c.what;
    }
    tree.leaf->RemoveWatch();
    (void)tree.leaf->position();
    // Taken after the watch is removed and the leaf read, so the move that follows is the only
    // thing that could change it.
    const uint64_t before = Transform::watchedMoves();
    tree.leaf->SetLocalPosition({9, 9, 9});
    EXPECT_EQ(Transform::watchedMoves(), before) << "no longer watched";
}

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
             // Two moves above the leaf with no read between them; the second must not cancel or
             // hide the first.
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
        // Reading the version also brings the leaf up to date, so the next row starts from a
        // transform that has been read.
        const uint64_t before = tree.leaf->worldVersion();
        c.write(tree);
        // The version is compared only for being different, and a reader can rely on no more than
        // that.
        EXPECT_EQ(tree.leaf->worldVersion() != before, c.leafMoves) << c.what;
    }
}

// A read of one transform's world pose must not hide a later move from the reader of another.
TEST(TransformVersion, AReadElsewhereDoesNotHideAMove) {
    test::TestEngine t;
    Tree tree;
    const uint64_t leaf = tree.leaf->worldVersion();
    // The first move leaves the leaf out of date. Reading the middle then settles the middle
    // alone, and the second move must still reach the leaf.
    tree.root->SetPosition({1, 0, 0});
    (void)tree.middle->worldVersion(); // someone reads the middle, not the leaf
    tree.root->SetPosition({2, 0, 0});
    EXPECT_NE(tree.leaf->worldVersion(), leaf);
    const uint64_t read = tree.leaf->worldVersion();
    (void)tree.middle->position();
    tree.middle->SetLocalPosition({0, 0, 1});
    // The same for a write one level lower: the middle has been read since the leaf's version was
    // taken, and its move must still show at the leaf.
    EXPECT_NE(tree.leaf->worldVersion(), read);
}

// The world pose worked out afresh from the local poses, the way an uncached transform would.
Matrix4x4 FreshMatrix(const Transform* t) {
    const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // The parent's matrix stands on the left, so a point goes through the local pose first and
    // then up the chain to the root.
    return t->parent() ? FreshMatrix(t->parent()) * local : local;
}
Quaternion FreshRotation(const Transform* t) {
    // Same order as the matrix: the parent's rotation on the left, the local one applied first.
    return t->parent() ? FreshRotation(t->parent()) * t->localRotation() : t->localRotation();
}
Vector3 FreshScale(const Transform* t) {
    // Multiplies component by component. A parent scale of (1, 2, 1) and a local one of (2, 0.5,
    // 1.5) give (2, 1, 1.5).
    return t->parent() ? Vector3::Scale(FreshScale(t->parent()), t->localScale()) : t->localScale();
}

void ExpectExact(const Vector3& a, const Vector3& b) {
    // Compares the floats directly, with no tolerance, so a result reached by a different order of
    // operations can fail through rounding alone.
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << a.x << " " << a.y << " " << a.z;
}

// The cached world pose of every transform equals the one worked out afresh after each edit,
// bit for bit: a cache that missed a move shows as a difference.
TEST(TransformCache, WorldPoseStaysExactThroughEveryKindOfEdit) {
    test::TestEngine t;
    Tree tree;
    Transform* all[] = {tree.root, tree.middle, tree.leaf, tree.sibling, tree.other};
    // Three different values, none of them zero, so swapped axes or a lost component change the
    // result.
    const Vector3 probe(0.25f, -1.5f, 2.0f);
    struct Edit {
        const char* what;
        std::function<void(Tree&)> apply;
    };
    // The rows alternate between moving, re-parenting and reading, so that caches are filled at
    // one level while another changes.
    const Edit edits[] = {
        {"nothing yet", [](Tree&) {}},
        {"grandparent moved",
         [](Tree& x) {
             x.root->SetPosition({1, 2, 3});
         }},
        {"grandparent turned", [](Tree& x) { x.root->SetRotation(Quaternion::Euler(10, 70, -20)); }},
        {"parent scaled",
         [](Tree& x) {
             x.middle->SetLocalScale({2, 0.5f, 1.5f});
         }},
        {"leaf placed in world space",
         [](Tree& x) {
             x.leaf->SetPositionAndRotation({4, 0, -2}, Quaternion::Euler(0, 45, 0));
         }},
        {"parent moved after a read of the leaf",
         [](Tree& x) {
             (void)x.leaf->position();
             // The leaf has just been read and its pose is cached; moving the parent must make
             // that cached pose stale.
             x.middle->Translate({0, 1, 0});
         }},
        {"grandparent and parent moved, nothing read between",
         [](Tree& x) {
             x.root->Rotate({0, 15, 0}, Space::World);
             // The middle changes while the root's turn has not been read by anyone, so a world
             // space operation must first take that turn into account.
             x.middle->RotateAround({0, 0, 0}, {0, 1, 0}, 30);
         }},
        {"leaf re-parented, keeping its world pose", [](Tree& x) { x.leaf->SetParent(x.other); }},
        {"its new parent moved",
         [](Tree& x) {
             x.other->SetPosition({-3, 1, 8});
         }},
        {"its old parent moved",
         [](Tree& x) {
             x.middle->SetLocalPosition({0, 0, 9});
         }},
        {"middle re-parented under the sibling at its local pose", [](Tree& x) { x.middle->SetParent(x.sibling, false); }},
        {"sibling turned",
         [](Tree& x) {
             x.sibling->LookAt({5, 5, 5});
         }},
        {"leaf back under the middle", [](Tree& x) { x.leaf->SetParent(x.middle); }},
        {"root scaled",
         [](Tree& x) {
             x.root->SetLocalScale({1, 2, 1});
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // All five transforms are read after each edit, so the next one always meets filled
        // caches.
        e.apply(tree);
        for (Transform* tr : all) {
            // Names the transform in a failure message, next to the edit traced above.
            SCOPED_TRACE(tr->gameObject()->name());
            const Matrix4x4 fresh = FreshMatrix(tr);
            EXPECT_TRUE(tr->localToWorldMatrix() == fresh);
            EXPECT_TRUE(tr->rotation().Equals(FreshRotation(tr)));
            ExpectExact(tr->lossyScale(), FreshScale(tr));
            // A position is the local position taken through the parent's matrix; a root has no
            // parent, so its local position is already the world one.
            ExpectExact(tr->position(),
                        tr->parent() ? FreshMatrix(tr->parent()).MultiplyPoint3x4(tr->localPosition()) : tr->localPosition());
            ExpectExact(tr->TransformPoint(probe), fresh.MultiplyPoint3x4(probe));
            // The expected value comes from inverting the fresh matrix, so a stale cached inverse
            // shows up even where the forward matrix is right.
            ExpectExact(tr->InverseTransformPoint(probe), fresh.inverse().MultiplyPoint3x4(probe));
            EXPECT_TRUE(tr->worldToLocalMatrix() == fresh.inverse());
        }
    }
}

} // namespace
} // namespace hideout
