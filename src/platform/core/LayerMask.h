#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hideout {

// 32 layers, each with an optional name; a mask has one bit per layer.
struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kEverything = 0xffffffffu;

    uint32_t value = 0;

    bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0; }

    static int NameToLayer(std::string_view name); // -1 when unknown
    static std::string LayerToName(int layer);     // "" when unnamed or out of range
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static bool SetLayerName(int layer, std::string name); // false when out of range
    static void ResetNames();                              // the built-in names only
};

} // namespace hideout
