/*
 * Checks how the hide score is put together from pose, paint, cover and the seekers' score, and
 * what movement, placement mode and bad input do to it. The fixture builds a player and a score
 * component; a test changes an input, runs frames and then reads the score's fields, since the
 * total is brought up to date by running frames. The envScore field may lag behind a change by the
 * 0.2 s cache, while GetEnvScore answers for the new situation one frame later. The seekers' view
 * is fed back by hand through SetEnemyScore.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "match/GameEvents.h"
#include "match/HideScore.h"
#include "match/ThirdPersonController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Layer 10 is the one the fixture puts into the score's mask, as 1 << 10; layer 9 stays outside
// it, so a box there must never count as cover.
constexpr int kCoverLayer = 10;
constexpr int kOtherLayer = 9;

// Moves the character's mover every frame, sideways when walking, so that its velocity is current.
struct Walker : Component {
    bool walking = false;
    // The zero move matters too: it brings the mover's velocity back to rest once walking is
    // switched off. At 60 frames a second, 0.05 m a frame is 3 m/s.
    void Update() override {
        if (auto* mover = GetComponent<CharacterController>()) mover->Move(Vector3(walking ? 0.05f : 0.0f, 0, 0));
    }
};

struct HideScoreWorld : ::testing::Test {
    test::TestEngine t;
    ThirdPersonController* character = nullptr;
    Walker* walker = nullptr;
    HideScore* score = nullptr;

    void SetUp() override {
        GameObject* player = GameObject::Create("Player");
        player->AddComponent<CharacterController>();
        character = player->AddComponent<ThirdPersonController>();
        character->SetEnabled(false); // the test moves it, not the joystick
        walker = player->AddComponent<Walker>();
        score = GameObject::Create("HideScore")->AddComponent<HideScore>();
        score->playerController = character;
        score->playerController3P = character;
        score->hidingObjectsLayer.value = 1u << kCoverLayer;
    }
    // A 1 m cube whose near face is `distance` m from the character, at chest height.
    GameObject* Cover(float distance, int layer) {
        GameObject* box = GameObject::Create("Cover");
        box->SetLayer(layer);
        // The cube is centred on its position, so its near face lies half a metre before it: for a
        // distance of 1.9 the centre goes to z = 2.4.
        box->transform()->SetPosition(Vector3(0, 0.5f, distance + 0.5f));
        box->AddComponent<BoxCollider>(Vector3::one());
        return box;
    }
    // Inputs set between frames reach totalHideScore only when frames run, so the total is read
    // after them.
    float Settle(int frames = 2) {
        t.Frames(frames);
        return score->totalHideScore;
    }
};

TEST_F(HideScoreWorld, WorkedExamples) {
    // Exposed, unpainted, still, no pose, no seeker score.
    EXPECT_FLOAT_EQ(Settle(), 0.0f);

    // Pose, two colours, cover within 2 m, still, the seekers' formula for these inputs.
    Cover(1.9f, kCoverLayer);
    score->SetInHidePose(true);
    score->RegisterColorUsed(Color(1, 0, 0, 1));
    score->RegisterColorUsed(Color(0, 0, 1, 1));
    // The first Settle has already cached "no cover", so without this wait the field behind
    // envContribution could still be 0.
    t.Seconds(0.3); // past the 0.2 s cache
    const float seekers = score->SeekerViewScore();
    // The view is a weighted mean of pose, paint and cover, with two colours worth 0.7: 0.366 /
    // 0.42 = 0.871428. The seekers' own score takes no part in it.
    EXPECT_NEAR(seekers, (0.12f * 1 + 0.18f * 0.7f + 0.12f * 1) / (0.12f + 0.12f + 0.18f), 1e-6);
    EXPECT_NEAR(seekers, 0.871428f, 1e-5);
    score->SetEnemyScore(seekers);
    // The total is the plain sum of the four contributions: 0.12 + 0.126 + 0.12 + 0.156857. The
    // last one is the seekers' score times its weight, 0.871428 x 0.18. Posed and standing still,
    // the character gets no reduction.
    EXPECT_NEAR(Settle(), 0.522857f, 1e-5);
    EXPECT_NEAR(score->poseContribution, 0.12f, 1e-6);
    EXPECT_NEAR(score->paintContribution, 0.126f, 1e-6);
    EXPECT_NEAR(score->envContribution, 0.12f, 1e-6);
    EXPECT_NEAR(score->enemyContribution, 0.156857f, 1e-5);
}

// Every seeker of one frame reads the same view; the next frame looks afresh.
TEST_F(HideScoreWorld, SeekerViewIsWorkedOutOnceAFrame) {
    Cover(1.0f, kCoverLayer);
    score->SetInHidePose(true);
    t.Frames(1);
    const float posed = score->SeekerViewScore();
    EXPECT_NEAR(posed, (0.12f + 0.12f) / 0.42f, 1e-6);
    score->SetInHidePose(false);
    // Still the same frame, so the view worked out with the pose, 0.24 / 0.42, has to come back
    // although the pose is gone.
    EXPECT_FLOAT_EQ(score->SeekerViewScore(), posed);
    t.Frames(1);
    EXPECT_NEAR(score->SeekerViewScore(), 0.12f / 0.42f, 1e-6);
}

// ViewScore is static and takes all its inputs as arguments, so this test needs no engine or
// scene.
TEST(HideScore, SeekerViewOfPosePaintAndCover) {
    struct Row {
        bool pose;
        int colors;
        float env;
        float poseW, paintW, envW;
        float expected;
    };
    // With only the paint weight set, the result is the paint score itself: 0.6 for one colour,
    // 1.0 for five, and still 1.0 for nine.
    const Row rows[] = {
        {false, 0, 0, 0.12f, 0.18f, 0.12f, 0.0f},
        {false, 1, 0, 0.0f, 1.0f, 0.0f, 0.6f},
        {false, 5, 0, 0.0f, 1.0f, 0.0f, 1.0f},
        {false, 9, 0, 0.0f, 1.0f, 0.0f, 1.0f},
        {true, 2, 1, 0.12f, 0.18f, 0.12f, (0.12f + 0.18f * 0.7f + 0.12f) / 0.42f},
        {true, 5, 1, 0.0f, 0.0f, 0.0f, 0.0f}, // no weights: 0, not NaN
    };
    for (const Row& r : rows) {
        const float v = HideScore::ViewScore(r.poseW, r.paintW, r.envW, r.pose, r.colors, r.env);
        EXPECT_NEAR(v, r.expected, 1e-5f) << r.pose << " " << r.colors << " " << r.env;
    }
}

TEST_F(HideScoreWorld, PlacementForcesCoverAndIgnoresThePenalties) {
    walker->walking = true;
    GameEvents::onModeChange.Raise(ModeType::CharPlacement);
    // No cover stands here, yet its 0.12 counts; the remaining 0.40 comes from placement. Walking
    // without a pose would otherwise cut the total to a quarter, 0.13.
    EXPECT_NEAR(Settle(), 0.52f, 1e-6);
    GameEvents::onModeChange.Raise(ModeType::CharController);
    EXPECT_FLOAT_EQ(score->placementScore, 0.0f);
}

TEST_F(HideScoreWorld, MovementAndPoseMultipliers) {
    Cover(1.0f, kCoverLayer);
    score->SetEnemyScore(1.0f); // sum = 0.12 + 0.18 = 0.30 without pose
    struct Case {
        bool moving, pose;
        float expected;
    };
    // Moving halves the sum and so does having no pose; together they leave a quarter, 0.30 x 0.25
    // = 0.075. A pose also adds its own 0.12, which makes the sum 0.42.
    const Case cases[] = {
        {true, false, 0.30f * 0.25f},
        {true, true, 0.42f * 0.5f},
        {false, false, 0.30f * 0.5f},
        {false, true, 0.42f},
    };
    // The two walking cases take six frames, 0.30 m sideways in all, so the character still faces
    // the cube, which reaches 0.5 m to each side.
    for (const Case& c : cases) {
        walker->walking = c.moving;
        score->SetInHidePose(c.pose);
        EXPECT_NEAR(Settle(3), c.expected, 1e-5) << c.moving << c.pose;
    }
}

TEST_F(HideScoreWorld, CoverCountsWithinReachOnItsLayerOnly) {
    struct Case {
        float distance;
        int layer;
        float expected;
    };
    // The first two rows bracket the 2 m reach from both sides; the third is well within reach but
    // on the wrong layer.
    const Case cases[] = {{1.9f, kCoverLayer, 1}, {2.1f, kCoverLayer, 0}, {1.0f, kOtherLayer, 0}};
    for (const Case& c : cases) {
        GameObject* box = Cover(c.distance, c.layer);
        t.Frames(1);
        EXPECT_FLOAT_EQ(score->GetEnvScore(), c.expected) << c.distance;
        Object::Destroy(box);
        // Lets the destroyed box leave the world before the next row places its own.
        t.Frames(1);
    }
}

// The surroundings test is cast again whenever the player or the cover it can meet has changed,
// while the player stands still.
TEST_F(HideScoreWorld, CoverTestFollowsEveryChangeOfThePlayerAndTheCover) {
    struct Case {
        const char* name;
        std::function<void(GameObject* player, GameObject* cover)> change;
        float expected;
    };
    // The first and last rows must keep the cover: a change that does not concern it may not lose
    // the result. In the others the cover has to be gone one frame after the change.
    const Case cases[] = {
        {"nothing", [](GameObject*, GameObject*) {}, 1},
        {"the cover moves away",
         [](GameObject*, GameObject* c) {
             c->transform()->SetPosition({0, 0.5f, 9});
         },
         0},
        {"the player steps away",
         [](GameObject* p, GameObject*) {
             p->transform()->SetPosition({0, 0, -5});
         },
         0},
        {"the cover leaves the layer", [](GameObject*, GameObject* c) { c->SetLayer(kOtherLayer); }, 0},
        {"the cover is switched off", [](GameObject*, GameObject* c) { c->GetComponent<BoxCollider>()->SetEnabled(false); }, 0},
        {"the cover's shape rises over the rays",
         [](GameObject*, GameObject* c) {
             auto* box = c->GetComponent<BoxCollider>();
             // The slab ends up around y = 0.5 + 0.2 = 0.7, from 0.65 to 0.75, still 1 m away but
             // above the rays.
             box->SetSize({1, 0.1f, 1});
             box->SetCenter({0, 0.2f, 0});
         },
         0},
        {"the cover is destroyed", [](GameObject*, GameObject* c) { Object::Destroy(c); }, 0},
        {"a box on another layer is added",
         [](GameObject*, GameObject*) {
             GameObject* other = GameObject::Create("Other");
             other->transform()->SetPosition({20, 0, 0});
             other->AddComponent<BoxCollider>();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* player = character->gameObject();
        // An earlier row may have moved the player to z = -5.
        player->transform()->SetPosition(Vector3::zero());
        GameObject* cover = Cover(1.0f, kCoverLayer);
        // One row destroys the cover itself; the Ref then yields null, so the cleanup below does
        // not destroy it a second time through a stale pointer.
        const Ref<GameObject> kept(cover);
        t.Frames(1);
        // Cover must be found before the change, or a 0 afterwards would prove nothing.
        ASSERT_FLOAT_EQ(score->GetEnvScore(), 1.0f);
        c.change(player, cover);
        t.Frames(1);
        EXPECT_FLOAT_EQ(score->GetEnvScore(), c.expected);
        if (GameObject* left = kept.get()) Object::Destroy(left);
        t.Frames(1);
    }
}

TEST_F(HideScoreWorld, CoverLogOnlyOnChangeAndCacheOfTwoTenths) {
    Log::Capture log;
    // Fills the cache while no cover stands, so that the box added next is noticed late.
    t.Frames(1);
    GameObject* box = Cover(1.0f, kCoverLayer);
    t.Frames(3); // 0.05 s: the cache still holds "no cover"
    EXPECT_FLOAT_EQ(score->envScore, 0.0f);
    t.Seconds(0.2);
    EXPECT_FLOAT_EQ(score->envScore, 1.0f);
    // Several cache periods pass with the cover in place, and the message must not be repeated.
    t.Seconds(1.0);
    EXPECT_EQ(log.Count("[HideScore] Env: hiding object found — full env score"), 1);
    Object::Destroy(box);
    t.Seconds(0.5);
    // The capture has run since before the first box, so a message about the empty start would
    // make this two.
    EXPECT_EQ(log.Count("[HideScore] Env: no hiding objects nearby — zero env score"), 1);
}

TEST_F(HideScoreWorld, ColoursNearWhiteDoNotCountAndBadScoresBecomeZero) {
    score->RegisterColorUsed(Color::white());
    score->RegisterColorUsed(Color(0.96f, 0.96f, 0.96f, 1));
    EXPECT_EQ(score->colorsUsed(), 0);
    // The same red five times gives full paint: registrations count, not distinct colours.
    for (int i = 0; i < 5; ++i) score->RegisterColorUsed(Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(score->GetPaintScore(), 1.0f);
    // A NaN or an infinity would spread through the weighted sum, so both become 0; a finite 3.0
    // is clamped to 1 instead.
    score->SetEnemyScore(std::nanf(""));
    score->SetPlacementScore(INFINITY);
    EXPECT_FLOAT_EQ(score->enemyScore, 0.0f);
    EXPECT_FLOAT_EQ(score->placementScore, 0.0f);
    score->SetEnemyScore(3.0f);
    EXPECT_FLOAT_EQ(score->enemyScore, 1.0f);
}

} // namespace
} // namespace hideout
