/*
 * Keeps one process-wide table of layer names and translates between names, layer numbers and bit
 * masks. The table starts with the built-in names and can be changed or reset while running.
 */
#include "platform/core/LayerMask.h"

#include <array>

namespace hideout {
namespace {

std::array<std::string, LayerMask::kLayerCount> BuiltInNames() {
    std::array<std::string, LayerMask::kLayerCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
    static auto names = BuiltInNames();
    return names;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this check an empty name would match layer 3.
    if (name.empty()) return -1;
    for (int i = 0; i < kLayerCount; ++i)
        if (Names()[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return {};
    return Names()[layer];
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit; "Default" and "Water" give 1 | 16 = 17.
    for (auto n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return false;
    Names()[layer] = std::move(name);
    return true;
}

void LayerMask::ResetNames() { Names() = BuiltInNames(); }

} // namespace hideout
