/*
 * Checks the player and seeker rigs, their animation clips and the ragdoll by building real
 * objects and measuring where the bones end up. The pose tests bypass the animator: ApplyPose
 * writes a clip's sample straight into the bone transforms, then At and LowestPoint read world
 * positions and renderer bounds back. The state and ragdoll tests set parameters or switch bodies
 * instead, and let a TestEngine run simulated time before they look. Tests that build a rig create
 * their TestEngine first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "MeshChecks.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/mesh/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameLayers.h"
#include "scenes/rigs/HumanoidClips.h"
#include "scenes/rigs/HumanoidRig.h"
#include "scenes/rigs/PlayerRig.h"
#include "scenes/rigs/Ragdoll.h"
#include "scenes/rigs/SeekerRig.h"
#include "support/TestEngine.h"

namespace hideout {
namespace {

// Puts every bone of the rig in the clip's pose at `time` (bind pose where the clip has no key).
void ApplyPose(Transform* rig, const AnimationClip& clip, float time) {
    // Each bone is reset before the clip is sampled, so the same rig can take one pose after
    // another: nothing of the earlier pose survives on a bone the new clip leaves out.
    for (const char* name : HumanoidBones::kNames) {
        Transform* bone = FindBone(rig, name);
        // A failed ASSERT returns from this helper only. The failure is recorded, but the calling
        // test carries on with a half-posed rig.
        ASSERT_NE(bone, nullptr) << name;
        bone->SetLocalRotation(Quaternion::identity());
        bone->SetLocalPosition(HumanoidBones::BindPosition(name));
        if (const BoneTrack* track = clip.FindTrack(name)) {
            // The two channels are tested separately because a track may key just one of them; the
            // empty one is not sampled and keeps its bind value.
            if (!track->rotations.empty()) bone->SetLocalRotation(track->SampleRotation(time));
            if (!track->positions.empty()) bone->SetLocalPosition(track->SamplePosition(time));
        }
    }
}

// World position, not local. The lookup's result is used directly, so the bone has to exist in the
// rig.
Vector3 At(Transform* rig, const char* bone) { return FindBone(rig, bone)->position(); }

// Takes the minimum over the bounds of the rig's renderers, so it sees the bottom of a bounding
// volume rather than a vertex. A rig without renderers gives 1e9, which fails the ground checks
// instead of passing them by accident.
float LowestPoint(GameObject* rig) {
    float lowest = 1e9f;
    for (MeshRenderer* r : rig->GetComponentsInChildren<MeshRenderer>()) {
        // Setting DEBUG_LOW in the environment, to whatever value, lists each renderer's lowest
        // bound and so shows which mesh decides the result.
        if (getenv("DEBUG_LOW")) printf("%s %f\n", r->gameObject()->name().c_str(), r->bounds().min().y);
        lowest = std::min(lowest, r->bounds().min().y);
    }
    return lowest;
}

TEST(PlayerRig, HasEveryBoneAndEachBodyPartHasItsOwnPaintableMesh) {
    test::TestEngine t;
    GameObject* rig = BuildPlayerRig(nullptr);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->layer(), GameLayers::Player);
    // Holds addresses, so two parts count as sharing only if they point at the same material
    // object; two equal-looking materials pass. The second insert of one address reports false and
    // fails the check below.
    std::set<const Material*> materials;
    for (const char* name : HumanoidBones::kNames) {
        SCOPED_TRACE(name);
        Transform* bone = FindBone(rig->transform(), name);
        ASSERT_NE(bone, nullptr);
        // Meshes hang under their bones by naming rule: the bone "Head" carries "Head.Mesh".
        // Renaming either side breaks this lookup.
        Transform* part = bone->Find(std::string(name) + ".Mesh");
        ASSERT_NE(part, nullptr);
        auto* filter = part->gameObject()->GetComponent<MeshFilter>();
        auto* renderer = part->gameObject()->GetComponent<MeshRenderer>();
        // The chain stops at the first null, so the filter is known to exist before its mesh is
        // read, and the renderer before its material.
        ASSERT_TRUE(filter && filter->mesh && renderer && renderer->material());
        const Mesh& mesh = *filter->mesh;
        EXPECT_TRUE(mesh.IsValid());
        EXPECT_GT(mesh.triangleCount(), 20u);
        EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
        EXPECT_EQ(test::OverlappingUvSamples(mesh), 0);
        EXPECT_TRUE(materials.insert(renderer->material().get()).second) << "material shared";
    }
    // Trimmings (face, hair, soles) can be painted too: no mesh of the rig reuses a texel.
    for (MeshFilter* filter : rig->GetComponentsInChildren<MeshFilter>()) {
        // Asserted, unlike in the loop above: a mesh whose uv list does not match its vertices
        // ends the test before it reaches OverlappingUvSamples.
        ASSERT_EQ(filter->mesh->uv.size(), filter->mesh->vertices.size()) << filter->gameObject()->name();
        EXPECT_EQ(test::OverlappingUvSamples(*filter->mesh), 0) << filter->gameObject()->name();
    }
    // Bind pose: standing on the ground, about 1.8 m tall, facing +z.
    EXPECT_NEAR(LowestPoint(rig), 0.0f, 0.02f);
    // The head bone sits below the crown, so 0.27 is added before comparing with the body height.
    // The bone itself must therefore lie between 1.48 and 1.58.
    EXPECT_NEAR(At(rig->transform(), "Head").y + 0.27f, 1.8f, 0.05f);
    // Facing +z puts the left side at negative x; a mirrored rig would pass the height checks and
    // fail here.
    EXPECT_LT(At(rig->transform(), "UpperArm.L").x, 0.0f);
}

// Looks only at the controller's data, so no engine or rig is needed. Whether the parameters
// really move the state machine is left to the next test.
TEST(PlayerRig, AnimatorUsesTheCharacterParameterNames) {
    auto controller = PlayerAnimatorController();
    struct Param {
        const char* name;
        AnimatorParameterType type;
    };
    const Param expected[] = {
        {"Speed", AnimatorParameterType::Float},       {"Grounded", AnimatorParameterType::Bool},
        {"Jump", AnimatorParameterType::Bool},         {"FreeFall", AnimatorParameterType::Bool},
        {"MotionSpeed", AnimatorParameterType::Float}, {"HidePose", AnimatorParameterType::Bool},
        {"PoseIndex", AnimatorParameterType::Float},   {"Victory", AnimatorParameterType::Trigger},
        {"InPlacement", AnimatorParameterType::Bool},
    };
    for (const Param& p : expected) {
        const int i = controller->FindParameter(p.name);
        // The index must be non-negative before it is used on the parameter list in the next line,
        // hence an assertion that stops the test.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(controller->parameters[i].type, p.type) << p.name;
    }
    for (const char* state : {"Idle", "Locomotion", "JumpStart", "InAir", "Land", "Pose1", "Pose2", "Pose3", "Pose4", "Placement",
                              "Victory", "Shoot"})
        EXPECT_GE(controller->FindState(state), 0) << state;
}

// The steps run on one animator and parameters are not reset between them, so each row starts from
// what the earlier ones left. The row that expects Pose1 sets only PoseIndex, because HidePose is
// still true from the row before. Reordering or removing a row changes the meaning of those after
// it.
TEST(PlayerRig, ParametersDriveTheStates) {
    test::TestEngine t;
    GameObject* rig = BuildPlayerRig(nullptr);
    auto* animator = rig->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // The setter is a std::function because the lambdas capture the animator, which a plain
    // function pointer could not hold.
    struct Step {
        std::function<void()> set;
        const char* state;
    };
    // The first row sets nothing: it checks the state the controller reaches by itself.
    const Step steps[] = {
        {[] {}, "Idle"},
        {[&] { animator->SetFloat("Speed", 5.0f); }, "Locomotion"},
        {[&] { animator->SetFloat("Speed", 0.0f); }, "Idle"},
        {[&] {
             animator->SetFloat("PoseIndex", 3.0f);
             animator->SetBool("HidePose", true);
         },
         "Pose3"},
        {[&] { animator->SetFloat("PoseIndex", 1.0f); }, "Pose1"},
        {[&] { animator->SetBool("HidePose", false); }, "Idle"},
        {[&] { animator->SetBool("InPlacement", true); }, "Placement"},
        {[&] { animator->SetBool("InPlacement", false); }, "Idle"},
        {[&] {
             // Both parameters change before time moves on, so the animator sees the take-off as
             // one event. A state passed through on the way up goes unnoticed, since the check
             // comes 1.5 s later.
             animator->SetBool("Jump", true);
             animator->SetBool("Grounded", false);
         },
         "InAir"},
        {[&] {
             animator->SetBool("Jump", false);
             animator->SetBool("Grounded", true);
         },
         "Idle"},
        {[&] { animator->SetTrigger("Victory"); }, "Victory"},
    };
    for (const Step& s : steps) {
        s.set();
        // Long enough for transitions to finish, yet Victory must still be showing after it: a
        // shorter clip or a longer wait would fail the last row.
        t.Seconds(1.5);
        EXPECT_EQ(animator->currentStateName(), s.state);
    }
}

TEST(HumanoidClips, HidePosesAreDistinctAndLookLikeTheirNames) {
    test::TestEngine t;
    GameObject* rig = BuildPlayerRig(nullptr);
    Transform* r = rig->transform();
    std::vector<AnimationClipPtr> poses;
    // Hide poses are numbered from 1 but stored from 0, so poses[0] is "Pose1". That is the reason
    // for the a + 1 in the name check.
    for (int i = 1; i <= HumanoidClips::kHidePoseCount; ++i) poses.push_back(HumanoidClips::HidePose(i));
    for (size_t a = 0; a < poses.size(); ++a) {
        EXPECT_EQ(poses[a]->name, "Pose" + std::to_string(a + 1));
        for (size_t b = a + 1; b < poses.size(); ++b) {
            // Two poses are as far apart as their most different bone. One bone turned by more
            // than 45 degrees is enough, however alike the rest are.
            float largest = 0.0f;
            for (const char* bone : HumanoidBones::kNames) {
                const BoneTrack* ta = poses[a]->FindTrack(bone);
                const BoneTrack* tb = poses[b]->FindTrack(bone);
                // A bone without a track counts as unrotated, the same default ApplyPose uses, so
                // the comparison matches what is seen on the rig.
                const Quaternion qa = ta ? ta->SampleRotation(0) : Quaternion::identity();
                const Quaternion qb = tb ? tb->SampleRotation(0) : Quaternion::identity();
                largest = std::max(largest, Quaternion::Angle(qa, qb));
            }
            EXPECT_GT(largest, 45.0f) << poses[a]->name << " vs " << poses[b]->name;
        }
    }
    // Has to be read before the first ApplyPose, while the rig is still in its bind pose. With the
    // head bone near 1.53 the crouch limit below comes to about 1.15.
    const float headStanding = At(r, "Head").y;

    ApplyPose(r, *poses[0], 0); // crouched ball
    EXPECT_LT(At(r, "Head").y, 0.75f * headStanding);
    EXPECT_NEAR(LowestPoint(rig), 0.0f, 0.08f);
    EXPECT_GT(At(r, "LowerLeg.L").z, At(r, "Hips").z); // knees in front

    ApplyPose(r, *poses[1], 0); // statue: right hand raised above the head
    EXPECT_GT(At(r, "Hand.R").y, At(r, "Head").y);
    EXPECT_NEAR(LowestPoint(rig), 0.0f, 0.08f);

    ApplyPose(r, *poses[2], 0); // flat against a wall: arms spread at shoulder height
    EXPECT_NEAR(At(r, "Hand.L").y, At(r, "UpperArm.L").y, 0.1f);
    // The height check alone would also accept arms stretched forwards, so the sideways reach is
    // checked on each side.
    EXPECT_LT(At(r, "Hand.L").x, -0.6f);
    EXPECT_GT(At(r, "Hand.R").x, 0.6f);

    ApplyPose(r, *poses[3], 0); // lying down, face up
    EXPECT_LT(At(r, "Head").y, 0.4f);
    EXPECT_GT(LowestPoint(rig), -0.05f);
    // The y of a unit vector is the cosine of its angle to straight up, so above 0.5 means the
    // face points within 60 degrees of the sky. Lying face down would give a negative value.
    EXPECT_GT(FindBone(r, "Head")->forward().y, 0.5f);
}

TEST(HumanoidClips, GaitsAlternateTheFeetAndRaiseFootsteps) {
    test::TestEngine t;
    GameObject* rig = BuildPlayerRig(nullptr);
    Transform* r = rig->transform();
    for (const AnimationClipPtr& clip : {HumanoidClips::Walk(), HumanoidClips::Run()}) {
        SCOPED_TRACE(clip->name);
        EXPECT_TRUE(clip->loop);
        ApplyPose(r, *clip, 0);
        // The left foot leads by more than 20 cm at the start of the cycle and the right one by as
        // much half a cycle later, which a clip that moves both legs together cannot satisfy.
        EXPECT_GT(At(r, "Foot.L").z, At(r, "Foot.R").z + 0.2f);
        EXPECT_LT(At(r, "Hand.L").z, At(r, "Hand.R").z); // arms swing against the legs
        ApplyPose(r, *clip, 0.5f * clip->length);
        EXPECT_LT(At(r, "Foot.L").z + 0.2f, At(r, "Foot.R").z);
        int steps = 0;
        // Each comparison adds 0 or 1, so this counts the matching events: two per cycle, one for
        // each foot.
        for (const AnimationEvent& e : clip->events) steps += e.functionName == "OnFootstep";
        EXPECT_EQ(steps, 2);
    }
    int lands = 0;
    // The pointer gets a name so that it outlives the loop; as a temporary inside the range
    // expression it could be gone before the first event is read.
    const AnimationClipPtr land = HumanoidClips::Land();
    for (const AnimationEvent& e : land->events) lands += e.functionName == "OnLand";
    EXPECT_EQ(lands, 1);
}

TEST(SeekerRig, HasItsSocketsGunAndParameters) {
    test::TestEngine t;
    GameObject* rig = BuildSeekerRig(nullptr);
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->layer(), GameLayers::Enemy);
    Transform* r = rig->transform();
    for (const char* name : HumanoidBones::kNames) EXPECT_NE(FindBone(r, name), nullptr) << name;
    Transform* hand = FindBone(r, SeekerRigNames::kHandSocket);
    Transform* back = FindBone(r, SeekerRigNames::kBackSocket);
    Transform* idle = FindBone(r, SeekerRigNames::kIdleSocket);
    ASSERT_TRUE(hand && back && idle);
    EXPECT_EQ(hand->parent(), FindBone(r, "Hand.R"));
    EXPECT_EQ(back->parent(), FindBone(r, "Chest"));
    Transform* gun = FindBone(r, SeekerRigNames::kGun);
    ASSERT_NE(gun, nullptr);
    // The gun starts in the idle socket. The hand and back sockets are empty places for it to be
    // moved to later.
    EXPECT_EQ(gun->parent(), idle);
    ASSERT_NE(gun->Find(SeekerRigNames::kMuzzle), nullptr);
    EXPECT_NE(gun->gameObject()->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_NE(FindBone(r, "Head.Cap"), nullptr);

    auto controller = SeekerAnimatorController();
    for (const char* p : {"Speed", "MotionSpeed", "Grounded", "FreeFall", "Fire", "FireExit"})
        EXPECT_GE(controller->FindParameter(p), 0) << p;

    // Aiming in the hand socket points the gun where the arm points: ahead.
    ApplyPose(r, *HumanoidClips::Fire(), 0.0f);
    // Two axes are needed: forward alone, within about 26 degrees of ahead, would still allow the
    // gun to be rolled around its barrel.
    EXPECT_GT(hand->forward().z, 0.9f);
    EXPECT_GT(hand->up().y, 0.8f);
}

TEST(SeekerRig, FireAndFireExitSwitchAimingOnAndOff) {
    test::TestEngine t;
    GameObject* rig = BuildSeekerRig(nullptr);
    auto* animator = rig->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    animator->SetTrigger("FireExit"); // sent while not firing: must not cut the next aim short
    // Half a second passes with the early trigger unused. If it stayed pending, it would end the
    // aim that starts next and the first state check would fail.
    t.Seconds(0.5);
    animator->SetTrigger("Fire");
    t.Seconds(1.0);
    EXPECT_EQ(animator->currentStateName(), "Fire");
    animator->SetTrigger("FireExit");
    t.Seconds(1.0);
    // Speed was not set in this test, so Locomotion is also the state a motionless seeker returns
    // to.
    EXPECT_EQ(animator->currentStateName(), "Locomotion");
}

TEST(Ragdoll, FollowsTheAnimationUntilSwitchedOnThenFallsInOnePiece) {
    test::TestEngine t;
    GameObject* floor = GameObject::Create("Floor");
    // One unit thick and centred at -0.5, so the top of the floor lies at y = 0.
    floor->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
    GameObject* rig = BuildPlayerRig(nullptr);
    rig->transform()->SetPosition({0, 0.02f, 0});
    auto* ragdoll = rig->GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    EXPECT_EQ(ragdoll->bodies().size(), 11u);
    for (const auto& body : ragdoll->bodies()) {
        // While the animation leads, the bodies are kinematic and the colliders off, so physics
        // neither moves the bones nor collides with them.
        EXPECT_TRUE(body->isKinematic());
        EXPECT_EQ(body->gameObject()->layer(), GameLayers::Ragdoll);
    }
    for (const auto& collider : ragdoll->colliders()) EXPECT_FALSE(collider->enabled());
    t.Seconds(1.0);
    EXPECT_NEAR(At(rig->transform(), "Hips").y, 0.97f, 0.05f); // still standing

    // One call has to do three things: free the bodies, enable the colliders and stop the
    // animator, which would otherwise keep writing the bones that physics moves.
    ragdoll->SetRagdollActive(true);
    EXPECT_FALSE(rig->GetComponent<Animator>()->enabled());
    for (const auto& collider : ragdoll->colliders()) EXPECT_TRUE(collider->enabled());
    t.Seconds(3.0);
    Transform* r = rig->transform();
    // The upper limit shows that the body fell, the lower one that it did not sink through the
    // floor.
    EXPECT_LT(At(r, "Hips").y, 0.45f);
    EXPECT_GT(At(r, "Hips").y, 0.0f);
    // Joints hold: every bone stays at its bind distance from its parent, and knees and elbows
    // only fold the way they can.
    for (const char* bone : {"Chest", "Head", "UpperArm.L", "LowerArm.R", "UpperLeg.R", "LowerLeg.L"}) {
        Transform* b = FindBone(r, bone);
        // A rotating joint does not change the distance to the parent, so the length of the bind
        // offset stays valid in whatever pose the body lands. The 8 cm allow for some give in the
        // joints.
        EXPECT_NEAR(Vector3::Distance(b->position(), b->parent()->position()), HumanoidBones::BindPosition(bone).magnitude(),
                    0.08f)
            << bone;
    }
    // Signed fold about the parent's x: positive when the limb swings backwards.
    auto bend = [&](const char* bone) {
        // Compares the limb's down axis with its parent's. A straight limb gives 0 and a shin
        // folded 30 degrees backwards gives 30, so knees must stay above -10 and elbows below 10.
        Transform* b = FindBone(r, bone);
        return Vector3::SignedAngle(b->parent()->rotation() * Vector3::down(), b->rotation() * Vector3::down(),
                                    b->parent()->right());
    };
    for (const char* knee : {"LowerLeg.L", "LowerLeg.R"}) EXPECT_GT(bend(knee), -10.0f) << knee;
    for (const char* elbow : {"LowerArm.L", "LowerArm.R"}) EXPECT_LT(bend(elbow), 10.0f) << elbow;

    ragdoll->SetRagdollActive(false);
    // Switching off must hand the bones back: animator on and bodies kinematic again.
    EXPECT_TRUE(rig->GetComponent<Animator>()->enabled());
    for (const auto& body : ragdoll->bodies()) EXPECT_TRUE(body->isKinematic());
}

// Made physical the way the character does it at its death (bodies, colliders and animator
// switched directly), the body gives way at once instead of standing balanced on its feet.
TEST(Ragdoll, GivesWayAtOnceWhenItsBodiesTurnPhysical) {
    // Goes round SetRagdollActive on purpose, so the collapse may not depend on anything that only
    // that method does.
    test::TestEngine t;
    GameObject* floor = GameObject::Create("Floor");
    floor->AddComponent<BoxCollider>(Vector3(20, 1, 20), Vector3(0, -0.5f, 0));
    GameObject* rig = BuildPlayerRig(nullptr);
    rig->transform()->SetPosition({0, 0.02f, 0});
    auto* ragdoll = rig->GetComponent<Ragdoll>();
    ASSERT_NE(ragdoll, nullptr);
    t.Seconds(1.0);
    // Measured after a second of animation, because the drop is judged against the real standing
    // height rather than the bind pose.
    const float standing = At(rig->transform(), "Hips").y;
    for (const auto& b : ragdoll->bodies()) b->SetIsKinematic(false);
    for (const auto& c : ragdoll->colliders()) c->SetEnabled(true);
    rig->GetComponent<Animator>()->SetEnabled(false);
    t.Seconds(0.25);
    EXPECT_LT(At(rig->transform(), "Hips").y, standing - 0.1f); // falling already (balanced, it stood 0.4 s)
    // Adds to the 0.25 s above, which makes the 0.6 s of the last check.
    t.Seconds(0.35);
    EXPECT_LT(At(rig->transform(), "Hips").y, 0.45f); // down within 0.6 s
}

} // namespace
} // namespace hideout
