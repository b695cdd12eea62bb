/*
 * Turns a blend value into one weight per child by interpolating linearly between the two children
 * whose thresholds enclose it; outside the threshold range, the nearest end child takes the full
 * weight.
 */
#include "platform/anim/BlendTree1D.h"

#include <algorithm>
#include <numeric>

namespace hideout {

std::vector<float> BlendTree1D::Weights(float value) const {
    std::vector<float> weights;
    Weights(value, weights);
    return weights;
}

void BlendTree1D::Weights(float value, std::vector<float>& weights) const {
    // A reused buffer may hold old weights; assign overwrites them all.
    weights.assign(children.size(), 0.0f);
    if (children.empty()) return;
    auto below = [](const Child& a, const Child& b) { return a.threshold < b.threshold; };
    // Children in threshold order: as added, usually; sorted here otherwise.
    const bool inOrder = std::is_sorted(children.begin(), children.end(), below);
    // Sorts indices rather than children, so weights keep the order of `children`.
    std::vector<size_t> order;
    if (!inOrder) {
        order.resize(children.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return below(children[a], children[b]); });
    }
    auto at = [&](size_t k) { return inOrder ? k : order[k]; };
    if (!(value > children[at(0)].threshold)) { // also NaN
        weights[at(0)] = 1.0f;
        return;
    }
    for (size_t k = 0; k + 1 < children.size(); ++k) {
        const float lo = children[at(k)].threshold;
        const float hi = children[at(k + 1)].threshold;
        if (value <= hi) {
            // With thresholds 1 and 3, value 1.5 gives t = 0.25, hence weights 0.75 and 0.25.
            const float t = hi > lo ? (value - lo) / (hi - lo) : 1.0f;
            weights[at(k)] = 1.0f - t;
            weights[at(k + 1)] = t;
            return;
        }
    }
    // Above the highest threshold nothing is extrapolated.
    weights[at(children.size() - 1)] = 1.0f;
}

} // namespace hideout
