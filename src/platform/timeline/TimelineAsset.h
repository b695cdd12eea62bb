#pragma once
#include <vector>

#include "platform/camera/VirtualCamera.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

// A world pose at a time of the cutscene.
struct TransformKey {
    double time = 0;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

// Keys in time order; between two keys the pose is interpolated (position linearly, rotation along
// the shorter arc), before the first and after the last it holds.
struct KeyedPath {
    std::vector<TransformKey> keys;
    // The pose at `time`; false when there are no keys.
    bool Sample(double time, Vector3& position, Quaternion& rotation) const;
    double duration() const { return keys.empty() ? 0.0 : keys.back().time; }
};

// Moves an object along its path.
struct ObjectTrack {
    Ref<Transform> target;
    KeyedPath path;
};

// Flies a virtual camera along its path and makes it live while the cutscene plays.
struct CameraTrack {
    Ref<VirtualCamera> camera;
    KeyedPath path;
    int livePriority = 1000;
};

// What a cutscene plays. Its duration is its longest track (or `length` when that is longer).
struct TimelineAsset {
    std::vector<ObjectTrack> objectTracks;
    std::vector<CameraTrack> cameraTracks;
    double length = 0;
    double duration() const;
};

} // namespace hideout
