/*
 * Turns a parameter value into clip weights by finding the two neighbouring thresholds around it.
 */
#include "platform/anim/BlendTree1D.h"

#include <algorithm>
#include <numeric>

namespace hideout {

std::vector<float> BlendTree1D::Weights(float value) const {
    std::vector<float> weights(children.size(), 0.0f);
    if (children.empty()) return weights;
    std::vector<size_t> order(children.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Only indices are sorted, so the weights stay in the order of the children; equal thresholds
    // keep their insertion order.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return children[a].threshold < children[b].threshold; });
    if (!(value > children[order.front()].threshold)) { // also NaN
        weights[order.front()] = 1.0f;
        return weights;
    }
    for (size_t k = 0; k + 1 < order.size(); ++k) {
        const float lo = children[order[k]].threshold;
        const float hi = children[order[k + 1]].threshold;
        if (value <= hi) {
            // With thresholds 0, 2 and 6, the value 3 gives t = (3 - 2) / (6 - 2) = 0.25, so the
            // weights are 0, 0.75 and 0.25.
            const float t = hi > lo ? (value - lo) / (hi - lo) : 1.0f;
            weights[order[k]] = 1.0f - t;
            weights[order[k + 1]] = t;
            return weights;
        }
    }
    weights[order.back()] = 1.0f;
    return weights;
}

} // namespace hideout
