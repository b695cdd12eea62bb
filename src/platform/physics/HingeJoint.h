#pragma once
#include "platform/physics/Joint.h"

namespace hideout {

struct JointLimits {
    float min = 0.0f; // degrees
    float max = 0.0f;
};

// Rotation about `axis` only, within `limits` when `useLimits`.
class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;
};

} // namespace hideout
