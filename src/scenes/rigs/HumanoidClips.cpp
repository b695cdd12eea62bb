/*
 * Builds the humanoid's animation clips in code from a few hand-written key poses. A clip usually
 * starts from a neutral stance, lays the differences of each key over it, and passes the timed
 * frames to MakeClip, which turns them into rotation tracks per bone and, where needed, a position
 * track for the hips. Gaits and swaying clips write one side only and get the other by mirroring;
 * the hiding poses hold one pose with a slow breath. Looping clips repeat their first frame at the
 * end so that the loop closes without a jump. Times are in seconds and angles in degrees.
 */
#include "scenes/rigs/HumanoidClips.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scenes/rigs/HumanoidRig.h"

namespace hideout {

namespace {

// Bone name -> local Euler angles in degrees (z, then x, then y). +x swings a hanging limb
// backwards (and tips the torso forwards), +z swings it towards +x, +y turns clockwise from above.
using Pose = std::map<std::string, Vector3>;

// One key of a clip. An empty `hips` leaves the hips at their bind position.
struct Frame {
    float time;
    Pose pose;
    Vector3 hips; // offset from the hips' bind position
};

// Works on its own copy of `base`, so shared poses such as kStance stay unchanged. An entry in
// `over` replaces all three angles of its bone and is not added to them: {2, 0, -7} overlaid with
// {22, 0, -6} gives {22, 0, -6}. Bones that are only in `over` are added.
Pose Merge(Pose base, const Pose& over) {
    for (const auto& [bone, euler] : over) base[bone] = euler;
    return base;
}

// The same pose for the other side: left and right swap, turns about y and z change sign.
Pose Mirror(const Pose& pose) {
    // The result goes into a new map, because writing into the source would overwrite one side
    // before it had been read.
    Pose out;
    for (const auto& [bone, e] : pose) {
        // Only the last two characters decide the side. "UpperArm.L" with {-20, 0, -105} becomes
        // "UpperArm.R" with {-20, 0, 105}, while "Hips" keeps its name and only its y and z turns
        // change sign.
        std::string name = bone;
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".L") == 0)
            name.replace(name.size() - 2, 2, ".R");
        else if (name.size() > 2 && name.compare(name.size() - 2, 2, ".R") == 0)
            name.replace(name.size() - 2, 2, ".L");
        out[name] = {e.x, -e.y, -e.z};
    }
    return out;
}

// Only the sideways part flips. Height and forward movement are the same on both halves of a
// stride.
Vector3 MirrorOffset(const Vector3& v) { return {-v.x, v.y, v.z}; }

// Every bone named in any frame gets a key in every frame (bind pose where a frame leaves it out).
AnimationClipPtr MakeClip(const std::string& name, float length, bool loop, const std::vector<Frame>& frames) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // Collects the names from all frames first, so that each bone gets exactly one track with a
    // key for every frame time.
    std::set<std::string> bones;
    bool movesHips = false;
    for (const Frame& f : frames) {
        for (const auto& [bone, e] : f.pose) bones.insert(bone);
        // One frame with an offset is enough to ask for a position track. Without any, the clip
        // holds no hips position at all.
        movesHips = movesHips || f.hips.sqrMagnitude() > 0.0f;
    }
    for (const std::string& bone : bones) {
        BoneTrack& track = clip->Track(bone);
        for (const Frame& f : frames) {
            auto it = f.pose.find(bone);
            // A bone missing from this frame is keyed at zero rotation and does not keep its value
            // from the previous frame. To hold a bent limb across frames, name it in each of them.
            track.AddRotation(f.time, Quaternion::Euler(it == f.pose.end() ? Vector3::zero() : it->second));
        }
    }
    if (movesHips) {
        BoneTrack& hips = clip->Track("Hips");
        // The keys hold full positions, not offsets, so the bind position is added. In Jump the
        // first key lies 0.12 below the bind height and the last exactly on it.
        for (const Frame& f : frames) hips.AddPosition(f.time, HumanoidBones::BindPosition("Hips") + f.hips);
    }
    return clip;
}

// The zero entries are needed: naming a bone is what gives it a track. Clips built on this stance
// therefore set all fourteen bones listed here, even those that stay still. Hands and neck are not
// among them and have to be named by the pose that uses them.
const Pose kStance = {
    {"UpperArm.L", {2, 0, -7}}, {"UpperArm.R", {2, 0, 7}}, {"LowerArm.L", {-12, 0, 0}}, {"LowerArm.R", {-12, 0, 0}},
    {"Spine", {0, 0, 0}},       {"Chest", {0, 0, 0}},      {"Head", {0, 0, 0}},         {"UpperLeg.L", {0, 0, 0}},
    {"UpperLeg.R", {0, 0, 0}},  {"LowerLeg.L", {0, 0, 0}}, {"LowerLeg.R", {0, 0, 0}},   {"Foot.L", {0, 0, 0}},
    {"Foot.R", {0, 0, 0}},      {"Hips", {0, 0, 0}},
};

// A looping gait from its left-foot contact and passing frames; the right half is the mirror.
AnimationClipPtr Gait(const std::string& name, float length, const Pose& contact, const Vector3& contactHips, const Pose& passing,
                      const Vector3& passingHips) {
    // The callers give only what differs from the stance. Merging comes before mirroring, so both
    // halves of the stride rest on the same complete pose.
    const Pose c = Merge(kStance, contact), p = Merge(kStance, passing);
    // Walk, at 1.0 s, gets its keys at 0, 0.25, 0.5, 0.75 and 1.0. The second half is the mirrored
    // first half, and the last key repeats the first.
    auto clip = MakeClip(name, length, true,
                         {{0.0f, c, contactHips},
                          {0.25f * length, p, passingHips},
                          {0.5f * length, Mirror(c), MirrorOffset(contactHips)},
                          {0.75f * length, Mirror(p), MirrorOffset(passingHips)},
                          {length, c, contactHips}});
    // The events follow shortly after the two contact keys, left foot first: at 0.02 and 0.52 s in
    // Walk, at 0.014 and 0.364 s in Run. They scale with the length, so they stay on the contacts
    // when a gait is made faster.
    clip->AddEvent(0.02f * length, "OnFootstep");
    clip->AddEvent(0.52f * length, "OnFootstep");
    return clip;
}

// A held pose with a slow breath in the chest.
AnimationClipPtr Held(const std::string& name, const Pose& pose, const Vector3& hips, float breath) {
    // `pose` itself serves as the first and last frame; only this copy, the middle frame at 1.5 s,
    // is changed.
    Pose in = pose;
    // The breath is added to the chest angle the pose already has: a chest at 24 with a breath of
    // 2 goes to 22 and back. The hips rise by 0.004 in the same frame, even when the breath is 0.
    Vector3 chest = in.count("Chest") ? in["Chest"] : Vector3::zero();
    in["Chest"] = chest + Vector3(-breath, 0, 0);
    return MakeClip(name, 3.0f, true, {{0.0f, pose, hips}, {1.5f, in, hips + Vector3(0, 0.004f, 0)}, {3.0f, pose, hips}});
}

// Fire lays this over the stance. The right arm at -86 about x points almost straight ahead, and
// the left reaches across to meet it. The head's 8 degrees about y balance the chest's -8, so the
// face stays on the target.
const Pose kAim = {
    {"UpperArm.R", {-86, -6, 0}}, {"LowerArm.R", {-4, 0, 0}},   {"Hand.R", {0, 0, 0}},     {"UpperArm.L", {-72, 38, 0}},
    {"LowerArm.L", {-48, 0, 0}},  {"Hand.L", {0, 0, 0}},        {"Chest", {0, -8, 0}},     {"Spine", {3, 0, 0}},
    {"Head", {0, 8, 0}},          {"UpperLeg.L", {-10, 0, -5}}, {"UpperLeg.R", {8, 0, 5}}, {"LowerLeg.L", {10, 0, 0}},
    {"LowerLeg.R", {12, 0, 0}},   {"Foot.L", {0, 0, 0}},        {"Foot.R", {-8, 0, 0}},
};

} // namespace

// Three seconds of quiet breathing: halfway through, the chest leans back 2.5 degrees, the arms
// move out from -7 and 7 to -9 and 9, and the hips rise slightly.
AnimationClipPtr HumanoidClips::Idle() {
    return MakeClip("Idle", 3.0f, true,
                    {{0.0f, kStance, {}},
                     {1.5f,
                      Merge(kStance, {{"Chest", {-2.5f, 0, 0}},
                                      {"Spine", {1, 0, 0}},
                                      {"Head", {-2, 3, 0}},
                                      {"UpperArm.L", {1, 0, -9}},
                                      {"UpperArm.R", {1, 0, 9}}}),
                      {0, 0.006f, 0}},
                     {3.0f, kStance, {}}});
}

// At contact the left leg is forward (-26) and the right one back (20), with the arms swinging the
// opposite way. The hips are lowest at contact (-0.035) and highest in passing (0.012), so they
// bob twice per cycle. The hips turn -5 while the chest turns 8, which twists the torso against
// the step.
AnimationClipPtr HumanoidClips::Walk() {
    return Gait("Walk", 1.0f,
                {{"UpperLeg.L", {-26, 0, 0}},
                 {"LowerLeg.L", {6, 0, 0}},
                 {"Foot.L", {-12, 0, 0}},
                 {"UpperLeg.R", {20, 0, 0}},
                 {"LowerLeg.R", {16, 0, 0}},
                 {"Foot.R", {12, 0, 0}},
                 {"UpperArm.L", {22, 0, -6}},
                 {"UpperArm.R", {-22, 0, 6}},
                 {"LowerArm.L", {-10, 0, 0}},
                 {"LowerArm.R", {-28, 0, 0}},
                 {"Hips", {0, -5, 0}},
                 {"Chest", {0, 8, 0}}},
                {0, -0.035f, 0},
                {{"UpperLeg.L", {2, 0, 0}},
                 {"LowerLeg.L", {5, 0, 0}},
                 {"UpperLeg.R", {-12, 0, 0}},
                 {"LowerLeg.R", {48, 0, 0}},
                 {"Foot.R", {10, 0, 0}},
                 {"LowerArm.L", {-15, 0, 0}},
                 {"LowerArm.R", {-15, 0, 0}}},
                {0, 0.012f, 0});
}

// Built like the walk but over 0.7 s and with wider swings. The spine leans 10 degrees forward in
// both poses and the head tips back by 10 to keep looking ahead. In passing, the trailing knee
// folds to 105 so that the foot clears the ground. Chest and hips turns are left out there and
// fall back to the stance's zero.
AnimationClipPtr HumanoidClips::Run() {
    return Gait("Run", 0.7f,
                {{"UpperLeg.L", {-45, 0, 0}},
                 {"LowerLeg.L", {22, 0, 0}},
                 {"Foot.L", {-6, 0, 0}},
                 {"UpperLeg.R", {32, 0, 0}},
                 {"LowerLeg.R", {55, 0, 0}},
                 {"Foot.R", {25, 0, 0}},
                 {"UpperArm.L", {42, 0, -10}},
                 {"UpperArm.R", {-46, 0, 10}},
                 {"LowerArm.L", {-62, 0, 0}},
                 {"LowerArm.R", {-85, 0, 0}},
                 {"Spine", {10, 0, 0}},
                 {"Chest", {4, 9, 0}},
                 {"Head", {-10, 0, 0}},
                 {"Hips", {0, -8, 0}}},
                {0, -0.06f, 0.0f},
                {{"UpperLeg.L", {-8, 0, 0}},
                 {"LowerLeg.L", {30, 0, 0}},
                 {"UpperLeg.R", {-32, 0, 0}},
                 {"LowerLeg.R", {105, 0, 0}},
                 {"Foot.R", {20, 0, 0}},
                 {"UpperArm.L", {0, 0, -10}},
                 {"UpperArm.R", {0, 0, 10}},
                 {"LowerArm.L", {-72, 0, 0}},
                 {"LowerArm.R", {-72, 0, 0}},
                 {"Spine", {10, 0, 0}},
                 {"Head", {-10, 0, 0}}},
                {0, 0.035f, 0});
}

// Covers the take-off only. The hips move between -0.12 and 0.02, so the height of the jump does
// not come from this clip. It does not loop and ends in the tuck, not in the stance.
AnimationClipPtr HumanoidClips::Jump() {
    const Pose crouch = Merge(kStance, {{"UpperLeg.L", {-42, 0, -3}},
                                        {"UpperLeg.R", {-42, 0, 3}},
                                        {"LowerLeg.L", {72, 0, 0}},
                                        {"LowerLeg.R", {72, 0, 0}},
                                        {"Foot.L", {-30, 0, 0}},
                                        {"Foot.R", {-30, 0, 0}},
                                        {"Spine", {18, 0, 0}},
                                        {"UpperArm.L", {35, 0, -12}},
                                        {"UpperArm.R", {35, 0, 12}}});
    // The arms at -150 about x swing forwards and up over the head, while the nearly straight legs
    // and the feet at 25 show the push from the ground.
    const Pose stretch = Merge(kStance, {{"UpperLeg.L", {-6, 0, 0}},
                                         {"UpperLeg.R", {4, 0, 0}},
                                         {"LowerLeg.L", {8, 0, 0}},
                                         {"LowerLeg.R", {10, 0, 0}},
                                         {"Foot.L", {25, 0, 0}},
                                         {"Foot.R", {25, 0, 0}},
                                         {"UpperArm.L", {-150, 0, -15}},
                                         {"UpperArm.R", {-150, 0, 15}},
                                         {"Head", {-10, 0, 0}}});
    // The knees are drawn up unevenly, -40 on the left thigh and -20 on the right, so the body
    // does not look symmetrical in the air.
    const Pose tuck = Merge(kStance, {{"UpperLeg.L", {-40, 0, 0}},
                                      {"UpperLeg.R", {-20, 0, 0}},
                                      {"LowerLeg.L", {65, 0, 0}},
                                      {"LowerLeg.R", {50, 0, 0}},
                                      {"UpperArm.L", {-120, 0, -30}},
                                      {"UpperArm.R", {-120, 0, 30}},
                                      {"LowerArm.L", {-30, 0, 0}},
                                      {"LowerArm.R", {-30, 0, 0}}});
    return MakeClip("Jump", 0.45f, false, {{0.0f, crouch, {0, -0.12f, 0}}, {0.15f, stretch, {0, 0.02f, 0}}, {0.45f, tuck, {}}});
}

// The flailing comes from an uneven pose and its mirror image. The left arm goes from -105 to -118
// while the right goes from 118 to 105, and the bent leg changes sides. A symmetrical pose would
// not move here.
AnimationClipPtr HumanoidClips::FreeFall() {
    const Pose a = Merge(kStance, {{"UpperArm.L", {-20, 0, -105}},
                                   {"UpperArm.R", {-10, 0, 118}},
                                   {"LowerArm.L", {-25, 0, 0}},
                                   {"LowerArm.R", {-15, 0, 0}},
                                   {"UpperLeg.L", {-32, 0, -4}},
                                   {"UpperLeg.R", {-8, 0, 4}},
                                   {"LowerLeg.L", {45, 0, 0}},
                                   {"LowerLeg.R", {22, 0, 0}},
                                   {"Head", {-6, 0, 0}}});
    return MakeClip("FreeFall", 0.8f, true, {{0.0f, a, {}}, {0.4f, Mirror(a), {}}, {0.8f, a, {}}});
}

// Starts at the deepest point, with the hips 0.2 down and no lead-in, and rises to the stance over
// 0.4 s.
AnimationClipPtr HumanoidClips::Land() {
    const Pose impact = Merge(kStance, {{"UpperLeg.L", {-55, 0, -4}},
                                        {"UpperLeg.R", {-55, 0, 4}},
                                        {"LowerLeg.L", {95, 0, 0}},
                                        {"LowerLeg.R", {95, 0, 0}},
                                        {"Foot.L", {-40, 0, 0}},
                                        {"Foot.R", {-40, 0, 0}},
                                        {"Spine", {22, 0, 0}},
                                        {"Head", {-12, 0, 0}},
                                        {"UpperArm.L", {-30, 0, -22}},
                                        {"UpperArm.R", {-30, 0, 22}}});
    auto clip = MakeClip("Land", 0.4f, false, {{0.0f, impact, {0, -0.2f, 0}}, {0.4f, kStance, {}}});
    // Placed close to the start, because the impact is the first frame.
    clip->AddEvent(0.01f, "OnLand");
    return clip;
}

// Indices 2 to 4 have their own pose; any other value, including 0, 1 and negative ones, gives the
// crouch. These poses are not laid over the stance, so a bone they do not list gets no track:
// Pose3, for instance, leaves the lower legs alone.
AnimationClipPtr HumanoidClips::HidePose(int index) {
    switch (index) {
        case 2: // A statue: one arm raised to the sky, a hand on the hip, a step forward.
            // The breath of 0 keeps the chest still, as suits a statue; only the small lift of the
            // hips remains.
            return Held("Pose2",
                        {{"UpperArm.R", {-150, 0, 8}},
                         {"LowerArm.R", {-12, 0, 0}},
                         {"Hand.R", {0, 0, 20}},
                         {"UpperArm.L", {12, 0, -48}},
                         {"LowerArm.L", {-105, 35, 0}},
                         {"Hand.L", {0, 0, -30}},
                         {"UpperLeg.L", {-22, 0, -2}},
                         {"LowerLeg.L", {12, 0, 0}},
                         {"Foot.L", {10, 0, 0}},
                         {"UpperLeg.R", {10, 0, 3}},
                         {"LowerLeg.R", {4, 0, 0}},
                         {"Foot.R", {-12, 0, 0}},
                         {"Chest", {-6, -6, 0}},
                         {"Head", {-18, 10, 0}}},
                        {0, -0.03f, 0}, 0.0f);
        case 3: // Flat against a wall, arms spread, face turned to the side.
            // With 86 degrees about z the arms leave the hanging position and stand out almost
            // level at both sides. The breath takes the chest from -3 to -4.5 at the middle of the
            // clip.
            return Held("Pose3",
                        {{"UpperArm.L", {0, 0, -86}},
                         {"UpperArm.R", {0, 0, 86}},
                         {"LowerArm.L", {0, 0, -4}},
                         {"LowerArm.R", {0, 0, 4}},
                         {"Hand.L", {0, 0, 0}},
                         {"Hand.R", {0, 0, 0}},
                         {"UpperLeg.L", {0, 0, 3}},
                         {"UpperLeg.R", {0, 0, -3}},
                         {"Foot.L", {0, -6, 0}},
                         {"Foot.R", {0, 6, 0}},
                         {"Spine", {-2, 0, 0}},
                         {"Chest", {-3, 0, 0}},
                         {"Head", {0, 78, 0}}},
                        {}, 1.5f);
        case 4: // Lying on the back, arms along the body.
            // Turning the hips by -90 about x lays the whole body on its back. The offset is the
            // wanted height minus kHipsHeight, so hips bound at kHipsHeight come to rest at 0.16,
            // even if that constant changes.
            return Held("Pose4",
                        {{"Hips", {-90, 0, 0}},
                         {"Spine", {3, 0, 0}},
                         {"Chest", {3, 0, 0}},
                         {"Head", {10, 20, 0}},
                         {"UpperArm.L", {0, 0, -14}},
                         {"UpperArm.R", {0, 0, 14}},
                         {"LowerArm.L", {-6, 0, 0}},
                         {"LowerArm.R", {-6, 0, 0}},
                         {"UpperLeg.L", {0, 0, -5}},
                         {"UpperLeg.R", {0, 0, 5}},
                         {"LowerLeg.L", {4, 0, 0}},
                         {"LowerLeg.R", {4, 0, 0}},
                         {"Foot.L", {-10, 0, 0}},
                         {"Foot.R", {-10, 0, 0}}},
                        {0, 0.16f - HumanoidBones::kHipsHeight, 0.0f}, 2.5f);
        default: // Crouched in a ball, arms round the knees.
            // Spine 38, chest 24, neck 10 and head 18 add up to a curl of 90 degrees along the
            // back. The offset works as in the lying pose and puts the hips at a height of 0.4.
            return Held("Pose1",
                        {{"UpperLeg.L", {-100, 0, -6}},
                         {"UpperLeg.R", {-100, 0, 6}},
                         {"LowerLeg.L", {132, 0, 0}},
                         {"LowerLeg.R", {132, 0, 0}},
                         {"Foot.L", {-30, 0, 0}},
                         {"Foot.R", {-30, 0, 0}},
                         {"Spine", {38, 0, 0}},
                         {"Chest", {24, 0, 0}},
                         {"Neck", {10, 0, 0}},
                         {"Head", {18, 0, 0}},
                         {"UpperArm.L", {-58, 0, -4}},
                         {"UpperArm.R", {-58, 0, 4}},
                         {"LowerArm.L", {-82, 18, 0}},
                         {"LowerArm.R", {-82, -18, 0}}},
                        {0, 0.4f - HumanoidBones::kHipsHeight, -0.02f}, 2.0f);
    }
}

// Hop and dip are laid over `up`, not over the stance, so the raised head and chest carry through
// the whole clip.
AnimationClipPtr HumanoidClips::Victory() {
    const Pose up = Merge(kStance, {{"UpperArm.L", {-10, 0, -150}},
                                    {"UpperArm.R", {-10, 0, 150}},
                                    {"LowerArm.L", {-10, 0, 0}},
                                    {"LowerArm.R", {-10, 0, 0}},
                                    {"Head", {-12, 0, 0}},
                                    {"Chest", {-6, 0, 0}}});
    const Pose hop = Merge(up, {{"UpperArm.L", {-10, 0, -168}},
                                {"UpperArm.R", {-10, 0, 168}},
                                {"UpperLeg.L", {-22, 0, 0}},
                                {"UpperLeg.R", {-22, 0, 0}},
                                {"LowerLeg.L", {35, 0, 0}},
                                {"LowerLeg.R", {35, 0, 0}},
                                {"Foot.L", {20, 0, 0}},
                                {"Foot.R", {20, 0, 0}}});
    const Pose dip = Merge(up, {{"UpperLeg.L", {-18, 0, 0}},
                                {"UpperLeg.R", {-18, 0, 0}},
                                {"LowerLeg.L", {30, 0, 0}},
                                {"LowerLeg.R", {30, 0, 0}},
                                {"Foot.L", {-12, 0, 0}},
                                {"Foot.R", {-12, 0, 0}},
                                {"UpperArm.L", {-10, 0, -138}},
                                {"UpperArm.R", {-10, 0, 138}}});
    // The arms follow the body: 150 at rest, 168 in the hop with the hips 0.12 up, 138 in the dip
    // with the hips 0.05 down. The last two keys are the same pose, which gives a rest of a
    // quarter second before the next hop.
    return MakeClip("Victory", 1.0f, true,
                    {{0.0f, up, {}}, {0.25f, hop, {0, 0.12f, 0}}, {0.5f, dip, {0, -0.05f, 0}}, {0.75f, up, {}}, {1.0f, up, {}}});
}

// A single shot that does not loop. The right arm jumps from -88 to -102 within 0.06 s, sinks back
// by 0.3 s and then holds the aim. The left arm stays in the stance.
AnimationClipPtr HumanoidClips::Shoot() {
    const Pose aim =
        Merge(kStance, {{"UpperArm.R", {-88, -4, 0}}, {"LowerArm.R", {-2, 0, 0}}, {"Head", {0, 4, 0}}, {"Chest", {0, -6, 0}}});
    const Pose kick = Merge(aim, {{"UpperArm.R", {-102, -4, 0}}, {"LowerArm.R", {-12, 0, 0}}, {"Chest", {-3, -6, 0}}});
    return MakeClip("Shoot", 0.5f, false, {{0.0f, aim, {}}, {0.06f, kick, {}}, {0.3f, aim, {}}, {0.5f, aim, {}}});
}

// This pose is not laid over the stance, so spine, chest and hips get no track. The arms are
// symmetrical and look the same when mirrored; the movement comes from the legs, whose thighs
// trade -10 and 6 each second.
AnimationClipPtr HumanoidClips::Placement() {
    const Pose a = {{"UpperArm.L", {-8, 0, -34}}, {"UpperArm.R", {-8, 0, 34}},  {"LowerArm.L", {-24, 0, 0}},
                    {"LowerArm.R", {-24, 0, 0}},  {"UpperLeg.L", {-10, 0, -4}}, {"UpperLeg.R", {6, 0, 4}},
                    {"LowerLeg.L", {18, 0, 0}},   {"LowerLeg.R", {12, 0, 0}},   {"Foot.L", {35, 0, 0}},
                    {"Foot.R", {35, 0, 0}},       {"Head", {10, 0, 0}}};
    return MakeClip("Placement", 2.0f, true, {{0.0f, a, {}}, {1.0f, Mirror(a), {}}, {2.0f, a, {}}});
}

// The head turns to -12 at 1.2 s and to 14 at 2.6 s, and the uneven spacing of the keys keeps the
// scan from looking mechanical. The right forearm stays raised at -42 in all frames.
AnimationClipPtr HumanoidClips::SeekerIdle() {
    const Pose ready = Merge(kStance, {{"UpperArm.R", {-10, 0, 9}},
                                       {"LowerArm.R", {-42, 0, 0}},
                                       {"Hand.R", {0, 0, 0}},
                                       {"UpperLeg.L", {0, 0, -4}},
                                       {"UpperLeg.R", {0, 0, 4}}});
    const Pose breathe = Merge(ready, {{"Chest", {-2, 0, 0}}, {"Head", {0, -12, 0}}});
    const Pose look = Merge(ready, {{"Head", {0, 14, 0}}});
    return MakeClip("SeekerIdle", 4.0f, true,
                    {{0.0f, ready, {}}, {1.2f, breathe, {0, 0.005f, 0}}, {2.6f, look, {}}, {4.0f, ready, {}}});
}

AnimationClipPtr HumanoidClips::Fire() {
    const Pose aim = Merge(kStance, kAim);
    // Since a merge replaces all three angles, the kick has to repeat the turns of the aim, such
    // as -8 for the chest and 8 for the head. Leaving them out would swing the upper body to the
    // front at each shot.
    const Pose kick =
        Merge(aim, {{"UpperArm.R", {-96, -6, 0}}, {"UpperArm.L", {-80, 38, 0}}, {"Chest", {-3, -8, 0}}, {"Head", {-3, 8, 0}}});
    // Loops, unlike Shoot, so the recoil repeats every 0.5 s for as long as the clip plays. The
    // hips stay 0.03 low in all frames and are pushed back by 0.02 only in the kick.
    return MakeClip("Fire", 0.5f, true,
                    {{0.0f, aim, {0, -0.03f, 0}},
                     {0.05f, kick, {0, -0.03f, -0.02f}},
                     {0.2f, aim, {0, -0.03f, 0}},
                     {0.5f, aim, {0, -0.03f, 0}}});
}

} // namespace hideout
