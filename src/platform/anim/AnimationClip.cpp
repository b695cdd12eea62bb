/*
 * Stores keyframes per bone and samples them by time. Keys are sorted as they are added, which the
 * binary search in sampling depends on, and each rotation key also carries a precomputed arc to
 * its successor. A caller turns a normalized time into clip seconds with ClipTime and passes these
 * to the bone tracks.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

#include "platform/math/Mathf.h"

namespace hideout {

namespace {

// A key with the same time as an existing one goes in after it.
template <class Key>
size_t InsertSorted(std::vector<Key>& keys, const Key& key) {
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(keys.insert(at, key) - keys.begin());
}

// Index of the last key at or before `time` and the blend towards the one after it.
template <class Key>
size_t Locate(const std::vector<Key>& keys, float time, float& t) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float v, const Key& k) { return v < k.time; });
    if (after == keys.begin()) {
        t = 0.0f;
        return 0;
    }
    const size_t i = static_cast<size_t>(after - keys.begin()) - 1;
    if (i + 1 >= keys.size()) {
        t = 0.0f;
        return i;
    }
    const float span = keys[i + 1].time - keys[i].time;
    t = span > 0.0f ? (time - keys[i].time) / span : 0.0f;
    return i;
}

} // namespace

BoneTrack& BoneTrack::AddRotation(float time, const Quaternion& value) {
    const size_t at = InsertSorted(rotations, RotationKey{time, value, {}});
    // An insertion changes only the arcs into and out of the new key. Inserted at index 2 of 4, it
    // refreshes arcs 1 and 2; the last key has no successor and gets none.
    for (size_t i = at > 0 ? at - 1 : 0; i <= at && i + 1 < rotations.size(); ++i)
        rotations[i].toNext = SlerpArc::Of(rotations[i].value, rotations[i + 1].value);
    return *this;
}

BoneTrack& BoneTrack::AddPosition(float time, const Vector3& value) {
    InsertSorted(positions, PositionKey{time, value});
    return *this;
}

Quaternion BoneTrack::SampleRotation(float time) const {
    if (rotations.empty()) return Quaternion::identity();
    float t = 0.0f;
    const size_t i = Locate(rotations, time, t);
    // Locate gives 0 at both ends, where there may be no key after i, so this return also guards
    // the read below.
    if (t <= 0.0f) return rotations[i].value;
    return Quaternion::SlerpUnclamped(rotations[i].value, rotations[i + 1].value, Mathf::Clamp01(t), rotations[i].toNext);
}

Vector3 BoneTrack::SamplePosition(float time) const {
    if (positions.empty()) return Vector3::zero();
    float t = 0.0f;
    const size_t i = Locate(positions, time, t);
    if (t <= 0.0f) return positions[i].value;
    return Vector3::Lerp(positions[i].value, positions[i + 1].value, t);
}

// The reference is good only until another bone is added, since push_back may move the tracks.
BoneTrack& AnimationClip::Track(const std::string& bone) {
    for (auto& track : tracks)
        if (track.bone == bone) return track;
    tracks.push_back(BoneTrack{bone, {}, {}});
    return tracks.back();
}

const BoneTrack* AnimationClip::FindTrack(const std::string& bone) const {
    for (const auto& track : tracks)
        if (track.bone == bone) return &track;
    return nullptr;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    events.push_back(std::move(e));
    return *this;
}

float AnimationClip::ClipTime(float normalizedTime) const {
    if (length <= 0.0f) return 0.0f;
    // In a looping clip of 2 seconds, 1.25 wraps to 0.25 and gives 0.5 seconds; without looping it
    // gives 2.
    if (loop) return Mathf::Repeat(normalizedTime, 1.0f) * length;
    return Mathf::Clamp01(normalizedTime) * length;
}

} // namespace hideout
