#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace hideout {

// Clips blended by one float parameter (idle/walk/run by speed). Between two neighbouring
// thresholds the two clips share the weight linearly; outside the range the end clip has it all.
struct BlendTree1D {
    struct Child {
        AnimationClipPtr clip;
        float threshold = 0.0f;
    };
    std::string parameter;
    std::vector<Child> children;

    BlendTree1D& Add(AnimationClipPtr clip, float threshold) {
        children.push_back({std::move(clip), threshold});
        return *this;
    }
    // One weight per child (in the order of `children`), summing to 1.
    std::vector<float> Weights(float value) const;
    // The same into `weights`, which keeps its room from call to call.
    void Weights(float value, std::vector<float>& weights) const;
};

} // namespace hideout
