#pragma once
#include "platform/physics/Joint.h"

namespace hideout {

// Ball-and-socket joint with a twist about `axis` and swings about `swingAxis` and the axis
// normal to both (degrees).
class CharacterJoint final : public Joint {
public:
    Vector3 swingAxis = Vector3(0.0f, 1.0f, 0.0f);
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f; // about swingAxis
    float swing2Limit = 40.0f; // about the third axis
};

} // namespace hideout
