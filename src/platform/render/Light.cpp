/*
 * Keeps the enabled lights in one list, joined and left through the enable callbacks, and picks
 * the main directional light from it.
 */
#include "platform/render/Light.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace hideout {

namespace {
// Built on first use, so it exists whichever code asks first.
std::vector<Light*>& Registry() {
    static std::vector<Light*> all;
    return all;
}
} // namespace

const std::vector<Light*>& Light::All() { return Registry(); }

void Light::OnEnable() { Registry().push_back(this); }

void Light::OnDisable() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::MainDirectional() {
    Light* best = nullptr;
    // Starting below zero lets a light of power 0 be chosen; on a tie the earlier one in the list
    // stays.
    float bestPower = -1.0f;
    for (Light* l : Registry()) {
        if (l->type != LightType::Directional || !l->isActiveAndEnabled()) continue;
        const float power = l->intensity * l->color.maxColorComponent();
        if (power > bestPower) {
            best = l;
            bestPower = power;
        }
    }
    return best;
}

} // namespace hideout
