#pragma once
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace hideout {

class Transform;

// The local poses of a transform and its parents up to `stop`, to notice changes cheaply.
// Transforms are compared by address only, never dereferenced from here.
class TransformChain {
public:
    enum class Change { None, Pose, Structure };
    void Record(const Transform* from, const Transform* stop);
    Change Compare(const Transform* from, const Transform* stop) const;

private:
    struct Link {
        const Transform* t = nullptr;
        Vector3 p;
        Quaternion r;
        Vector3 s;
    };
    bool Matches(const Link& l, const Transform* t) const;
    // The first link lives inline: most chains have just one.
    Link first_;
    std::vector<Link> rest_;
    size_t count_ = 0;
};

} // namespace hideout
