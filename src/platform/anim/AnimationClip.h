#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

// A call named in a clip at a time; clipWeight is filled when it fires (the blend weight, 0..1,
// of the clip that fired it).
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    float clipWeight = 0.0f;
};

struct RotationKey {
    float time = 0.0f;
    Quaternion value;
    SlerpArc toNext; // towards the next key, measured when keys are added
};

struct PositionKey {
    float time = 0.0f;
    Vector3 value;
};

// Keys of one bone: local rotations (slerped) and optionally local positions (lerped), by time.
// Before the first key the first value holds, after the last the last.
struct BoneTrack {
    std::string bone; // a name found under the animator's object, a '/' path, or "" for the object itself
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;

    // Keep the keys in time order.
    BoneTrack& AddRotation(float time, const Quaternion& value);
    BoneTrack& AddPosition(float time, const Vector3& value);
    Quaternion SampleRotation(float time) const;
    Vector3 SamplePosition(float time) const;
};

class AnimationClip {
public:
    AnimationClip() = default;
    AnimationClip(std::string clipName, float seconds, bool looping)
        : name(std::move(clipName)), length(seconds), loop(looping) {}

    std::string name;
    float length = 1.0f; // seconds
    bool loop = false;
    std::vector<BoneTrack> tracks;
    std::vector<AnimationEvent> events;

    // The track of a bone, added when missing.
    BoneTrack& Track(const std::string& bone);
    const BoneTrack* FindTrack(const std::string& bone) const;
    AnimationClip& AddEvent(float time, std::string functionName);
    // Clip seconds at a normalized time: wrapped when looping, held at the end otherwise.
    float ClipTime(float normalizedTime) const;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

} // namespace hideout
