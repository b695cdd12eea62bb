/*
 * Samples keyed poses and works out how long a timeline lasts. The search relies on keys being
 * sorted by time; nothing here sorts them.
 */
#include "platform/timeline/TimelineAsset.h"

#include <algorithm>

namespace hideout {

bool KeyedPath::Sample(double time, Vector3& position, Quaternion& rotation) const {
    if (keys.empty()) return false;
    if (time <= keys.front().time) {
        position = keys.front().position;
        rotation = keys.front().rotation;
        return true;
    }
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const TransformKey& k) { return t < k.time; });
    // Past the front test, `next` can't be the first key, so the key before it exists.
    if (next == keys.end()) {
        position = keys.back().position;
        rotation = keys.back().rotation;
        return true;
    }
    const TransformKey& b = *next;
    const TransformKey& a = *(next - 1);
    const double span = b.time - a.time;
    // With keys at 1 and 3, time 1.5 gives u = 0.25. At the shared time of two later keys the
    // search lands after both, so the pose jumps to the second.
    const float u = span > 0 ? static_cast<float>((time - a.time) / span) : 1.0f;
    position = Vector3::Lerp(a.position, b.position, u);
    rotation = Quaternion::Slerp(a.rotation, b.rotation, u);
    return true;
}

double TimelineAsset::duration() const {
    // With length 4 and tracks ending at 3 and 6, the result is 6.
    double d = length;
    for (const auto& t : objectTracks) d = std::max(d, t.path.duration());
    for (const auto& t : cameraTracks) d = std::max(d, t.path.duration());
    return d;
}

} // namespace hideout
